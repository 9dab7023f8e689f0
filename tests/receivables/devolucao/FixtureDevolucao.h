#pragma once
// A goods return of the returned order 46001 (client 46010, agent 46020, invoice 46060) with
// three returned products, the host's screen faked over the work table, and the payable-title
// screen replaced by a fake that records what it was given.
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"

#include "cte/ServicoTela.h"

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

// The payable-title screen of the payables: records the return fields it was given into
// `vistas` and reports `titulo` as the title the user saved (null: left without saving).
class TituloPagarFake : public TelaTituloPagar {
public:
    TituloPagarFake(QStringList& vistas, const QVariant& titulo) : vistas_(vistas), titulo_(titulo) {}
    QVariant InsereTitulo() override
    {
        vistas_ << QStringLiteral("TituloPagar(%1,%2,%3,%4)")
                       .arg(utiliza_devolucao)
                       .arg(v_EmpresaDevolucao.toString(), v_ClienteDevolucao.toString())
                       .arg(v_ValorDevolucao);
        return titulo_;
    }

private:
    QStringList& vistas_;
    const QVariant& titulo_;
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

    // Clicks a button of the wizard; the screen a hand-over button opens is closed at once and
    // what it was given is recorded in `vistas`.
    void clica(FormDriver& f, const QString& botao);
    QString passagensVistas() const { return vistas.join(QLatin1Char(' ')); }

    test::TestDatabase db;
    test::ScriptedInteraction script;
    std::unique_ptr<TelaFake> tela;
    QStringList vistas;
    // The payable title the fake reports as saved.
    QVariant tituloPagar;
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
        const std::tuple<int, const char*, const char*, double> produtos[] = {
            {46051, "4651", "LINGUIÇA TOSCANA KG", 1.02}, {46052, "4652", "BANDEJA DE FRANGO", 1.05},
            {46053, "4653", "KIT CHURRASCO", 3.2}};
        for (const auto& [produto, codigo, descricao, pesoBruto] : produtos) {
            db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", produto}, {"CODIGO_PRODUTO", codigo}, {"DESCRICAO", descricao},
                                            {"PESO_LIQUIDO", 1}, {"PESO_BRUTO", pesoBruto}});
            db.insert("ZORVA_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 46028}, {"SEQUENCIAL_PRODUTO", produto},
                                               {"PRECO_MINIMO", 10}, {"VALOR_TABELA", 30}});
        }
        db.exec("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_PEDIDO = NUMERO_PEDIDO");
        // The return registered before its order is typed.
        db.insert("ZORVA_VEN.DEVOLUCAO_PEDIDO", {{"ID_DEVOLUCAO_PEDIDO", 46099}, {"SEQUENCIAL_PEDIDO", 46001},
                                                 {"TIPO_DEVOLUCAO", "R"}});
        tela->v_IdDevolucaoPedido = 46099;
        assistente = std::make_unique<TF_DevolucaoMercadoriaAssistente>(*tela);
    }
    // Clicks `botao` with a write of `falhas` armed to fail: the failure is shown, nothing is left
    // written and the typed order is still there for the retry.
    void falhaAoClicar(FormDriver& f, test::FaultInjector& falhas, const QString& botao)
    {
        const test::Snapshot antes = estado();
        script.acknowledge(test::FaultInjector::message());
        f.click(botao);
        EXPECT_TRUE(falhas.fired());
        falhas.clear();
        EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
        EXPECT_EQ(assistente->Q_Pedido->FieldByName("CODIGO_CLIENTE").AsInteger(), 46010);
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
        preencheCabecalho(p);
        return p;
    }
    // The header of the order typed for the demo client and agent.
    static void preencheCabecalho(db::Dataset& p)
    {
        const Values campos = {{"CODIGO_CLIENTE", 46010}, {"CODIGO_ENTIDADE_CLIENTE", 46010}, {"CODIGO_REPRESENTANTE", 46020},
                               {"CODIGO_ENTIDADE_REPRESENTANTE", 46020}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 46030},
                               {"NUMERO_TABELA", 7}, {"CODIGO_CONDICAO_PAGAMENTO", 5}, {"ID_ESPECIE_COBRANCA", 46029}};
        for (const auto& [nome, v] : campos)
            p.FieldByName(nome).SetValue(v);
    }
    using Values = test::Values;

    std::unique_ptr<TF_DevolucaoMercadoriaAssistente> assistente;
};

} // namespace zorva::devolucao_test
