#pragma once
// A goods return of the returned order 46001 (client 46010, agent 46020, invoice 46060) with
// three returned products, the host's screen faked over the work table, and the hand-overs
// replaced by a fake that records what each was given.
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente.h"

#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva::devolucao_test {

using test::FormDriver;

// The host's goods-return screen: its returned items are the rows of the work table.
class TelaFake : public TelaDevolucaoMercadoria {
public:
    TelaFake();
    db::Dataset& Q_WorkItemPedido() override { return itens; }
    void RemoveItem() override;
    QVariant Parametro(const QString& campo) override { return parametros.value(campo.toLower()); }

    db::Dataset itens;
    QVariantMap parametros;
    int removidos = 0;
};

// Records each hand-over; the payable title it reports is `tituloPagar`.
class PassagensFake : public PassagensDevolucao {
public:
    void Instrucao(TF_DevolucaoMercadoriaAssistente&, const QVariant& pedido, const QVariant& instrucao, bool integral) override
    {
        chamadas << QStringLiteral("Instrucao(%1,%2,%3)").arg(pedido.toString(), instrucao.toString(), integral ? "I" : "P");
    }
    void BaixaTitulo(TF_DevolucaoMercadoriaAssistente&, bool integral) override
    {
        chamadas << QStringLiteral("BaixaTitulo(%1)").arg(integral ? "I" : "P");
    }
    void TituloReceber(TF_DevolucaoMercadoriaAssistente&) override { chamadas << QStringLiteral("TituloReceber"); }
    QVariant TituloPagar(TF_DevolucaoMercadoriaAssistente&) override
    {
        chamadas << QStringLiteral("TituloPagar");
        return tituloPagar;
    }
    void ExportacaoProdutos(TF_DevolucaoMercadoriaAssistente&) override { chamadas << QStringLiteral("ExportacaoProdutos"); }

    QStringList chamadas;
    QVariant tituloPagar;
};

class Devolucao : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows every return case needs.
    void insereBase();
    void insereItens();
    // Runs the wizard with the driver acting on it.
    bool executa(const std::function<void(FormDriver&)>& conduz);
    // Types the reason and confirms it with Enter.
    static void informaMotivo(FormDriver& f, const QString& codigo = QStringLiteral("46040"));
    // Registers the return answering the confirmation (and the outcome's message).
    void registra(FormDriver& f);
    static QString pagina(FormDriver& f);
    test::Snapshot estado() { return test::snapshot(db, {QStringLiteral("ZORVA_VEN.TEMP_ITEM_PEDIDO")}); }

    test::TestDatabase db;
    test::ScriptedInteraction script;
    std::unique_ptr<TelaFake> tela;
    PassagensFake* passagens = nullptr;
};

// The order rows of the demo client 46010 and agent 46020: region, situation, payment
// condition 5, price table 7, species 46029, category 46030.
class Pedido : public Devolucao {
protected:
    void SetUp() override
    {
        Devolucao::SetUp();
        db.insert("ZORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", 46010}, {"CODIGO_ENTIDADE", 46010}, {"NOME", "MERCADO BOM PREÇO LTDA"},
                                         {"FANTASIA", "BOM PREÇO"}});
        db.insert("ZORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", 46020}, {"CODIGO_ENTIDADE", 46020}, {"NOME", "JOÃO AGENTE"},
                                         {"FANTASIA", "JOÃO"}});
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 46010}, {"ID_ENTIDADE", 46010}, {"SEQUENCIAL_REGIAO_VENDA", 46025},
                                        {"SEQUENCIAL_SITUACAO_CLIENTE", 46026}});
        db.insert("ZORVA_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 46020}, {"ID_ENTIDADE", 46020}, {"VENDA_PADRAO", 2}});
        db.insert("ZORVA_FIN.CLIENTE_REPRESENTANTE", {{"CODIGO_CLIENTE", 46010}, {"CODIGO_REPRESENTANTE", 46020}});
        db.insert("ZORVA_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"NOME", "OESTE"}});
        db.insert("ZORVA_FIN.SITUACAO_CLIENTE", {{"SEQUENCIAL_SITUACAO_CLIENTE", 46026}, {"DESCRICAO", "NORMAL"}});
        db.insert("ZORVA_VEN.CONDICAO_PAGAMENTO", {{"SEQUENCIAL_CONDICAO_PAGAMENTO", 46027}, {"CODIGO_CONDICAO_PAGAMENTO", 5},
                                                   {"DESCRICAO", "30 DIAS"}});
        db.insert("ZORVA_FIN.CONDICAO_SITUACAO", {{"SEQUENCIAL_SITUACAO_CLIENTE", 46026}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", 46027}});
        db.insert("ZORVA_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 46028}, {"NUMERO_TABELA", 7}, {"DESCRICAO", "TABELA 7"},
                                             {"CODIGO_EMPRESA", 1}});
        db.insert("ZORVA_VEN.TABELA_PRECO_REPRESENTANTE", {{"SEQUENCIAL_TABELA_PRECO", 46028}, {"CODIGO_REPRESENTANTE", 46020}});
        db.insert("ZORVA_FIN.ESPECIE_COBRANCA", {{"CODIGO_ESPECIE", 46029}, {"DESCRICAO", "BOLETO"}, {"TIPO", "CO"}});
        db.insert("ZORVA_FIN.ESPECIE_COBRANCA_REPRES", {{"ID_ESPECIE_COBRANCA", 46029}, {"CODIGO_REPRESENTANTE", 46020}});
        db.insert("ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46030}, {"CODIGO_REPRESENTANTE", 46020}});
        db.insert("ZORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"FILTRO_CATEGORIA_PEDIDO", 0}});
        db.exec("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_PEDIDO = NUMERO_PEDIDO");
        assistente = std::make_unique<TF_DevolucaoMercadoriaAssistente>(*tela);
    }
    void TearDown() override
    {
        assistente.reset();
        Devolucao::TearDown();
    }

    // A new order as the entry fills it for the demo client and agent.
    db::Dataset& novoPedido()
    {
        assistente->AbrePedido(46001);
        db::Dataset& p = *assistente->Q_Pedido;
        p.Append();
        const Values campos = {{"CODIGO_CLIENTE", 46010}, {"CODIGO_ENTIDADE_CLIENTE", 46010}, {"CODIGO_REPRESENTANTE", 46020},
                               {"CODIGO_ENTIDADE_REPRESENTANTE", 46020}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 46030},
                               {"NUMERO_TABELA", 7}, {"CODIGO_CONDICAO_PAGAMENTO", 5}, {"ID_ESPECIE_COBRANCA", 46029}};
        for (const auto& [nome, v] : campos)
            p.FieldByName(nome).SetValue(v);
        return p;
    }
    using Values = test::Values;

    std::unique_ptr<TF_DevolucaoMercadoriaAssistente> assistente;
};

} // namespace zorva::devolucao_test
