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
    void ExportacaoManual(TF_DevolucaoMercadoriaAssistente&) override { chamadas << QStringLiteral("ExportacaoManual"); }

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

} // namespace zorva::devolucao_test
