// Closing the typing of a CT-e: the totals the database computes read back, the receivable
// titles generated on the billing page, and the release button with each of its refusals.
#include "test_editor_fixture.h"

namespace zorva::cte_test {
namespace {

class Liberacao : public Editor {
protected:
    // The client's available credit becomes exactly `disponivel`, whatever it owes.
    void creditoDisponivel(qint64 cliente, double disponivel)
    {
        db.exec(
            QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET LIMITE_CREDITO = :d + NVL((SELECT SUM(VALOR) "
                           "FROM ZORVA_FIN.TITULO_RECEBER WHERE CODIGO_CLIENTE = :c AND DATA_LIQUIDACAO IS NULL), 0) "
                           "WHERE CODIGO_CLIENTE = :c"),
            {{"d", disponivel}, {"c", cliente}});
    }
};

TEST_F(Liberacao, ReleasingClosesTheStoredCteAndLocksTheEditor)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        f.click(QStringLiteral("b_Fechar"));
        EXPECT_EQ(gravado(9001, "FECHADO").toInt(), 1);
        EXPECT_EQ(e.b_Fechar->Caption(), QStringLiteral("Retornar Digitação"));
        EXPECT_FALSE(e.edtRota->isEnabled());
        EXPECT_EQ(console->MainTable->State(), db::DatasetState::Edit);
        EXPECT_EQ(valor("ID_CTE").toLongLong(), 9001);
        EXPECT_EQ(console->Q_Observacoes->State(), db::DatasetState::Edit);
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Liberacao, EachCheckRefusesTheReleaseWithItsMessage)
{
    const QString transmitido = QStringLiteral("Atenção! Operação não permitida, o CTe já foi transmitido!");
    struct Caso {
        const char* nome;
        Values colunas;
        QString mensagem;
        std::function<void()> prepara = {};
    };
    const Caso casos[] = {
        {"no emission place, no route",
            {{"ID_CIDADE_LOCAL_EMISSAO", QVariant()}, {"ID_ROTA_TRANSPORTADORA", QVariant()}},
            QStringLiteral(
                "ATENÇÃO! É necessário informar o \"Local de Emissão\" na aba Dados -> Geral, por favor verifique.")},
        {"no end place", {{"ID_CIDADE_FIM_PRESTACAO", QVariant()}},
            QStringLiteral(
                "ATENÇÃO! É necessário informar o \"Local Final da Prestação\" na aba Dados -> Geral, por favor "
                "verifique.")},
        {"no route", {{"ID_ROTA_TRANSPORTADORA", QVariant()}},
            QStringLiteral("ATENÇÃO! É necessário informar a Rota, por favor verifique.")},
        {"cancelled, open", {{"SITUACAO", "C"}},
            QStringLiteral("Atenção! Operação não permitida, o CTe está cancelado!")},
        {"cancelled, closed", {{"SITUACAO", "C"}, {"FECHADO", 1}}, transmitido},
        {"in processing", {{"SITUACAO", "P"}, {"FECHADO", 1}}, transmitido},
        {"from a trip", {{"ORIGEM", "V"}},
            QStringLiteral("Atenção! Operação não permitida, CTe gerado automaticamente através de uma viagem!")},
        {"subcontracted without expenses", {{"ID_CATEGORIA_CTE", 2}},
            QStringLiteral(
                "Atenção! A Categoria é de Sub-Contratação e não foram informadas Despesas com Sub-Contratação! "
                "Por favor, verifique.")},
        {"payer not a client", {{"TOMADOR_PAPEL", 4}, {"TOMADOR_ID_ENTIDADE", 100}},
            QStringLiteral("ATENÇÃO! O Tomador deverá ser um Cliente. Por favor verifique.")},
        {"credit exceeded by a cent", {},
            QStringLiteral(
                "ATENÇÃO! O Valor do Pedido Ultrapassou em (R$ 0,01) o limite de Crédito do Cliente. Por favor "
                "verifique."),
            [this] { creditoDisponivel(200, 100.00); }},
    };
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        cte(id, caso.colunas);
        componente(id, 100.01);
        if (caso.prepara)
            caso.prepara();
        const QVariant fechado = gravado(id, "FECHADO");
        altera(id, [&](FormDriver& f, TF_CteDetalhe&) {
            script.acknowledge(caso.mensagem);
            f.click(QStringLiteral("b_Fechar"));
            EXPECT_TRUE(f.isOpen());
            f.click(QStringLiteral("B_Sair"));
        });
        EXPECT_EQ(gravado(id++, "FECHADO"), fechado);
    }
}

TEST_F(Liberacao, ASubcontractedCteWithoutExpensesShowsTheExpensesPage)
{
    cte(9001, {{"ID_CATEGORIA_CTE", 2}});
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        script.acknowledge(QStringLiteral("Atenção! A Categoria é de Sub-Contratação"));
        f.click(QStringLiteral("b_Fechar"));
        EXPECT_EQ(e.pcPrincipal->ActivePage(), e.tbsTransporte);
        EXPECT_EQ(e.pcTransporte->ActivePage(), e.tbsDespesaSubContratacao);
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Liberacao, AnAvailableCreditEqualToTheServiceValuePasses)
{
    cte(9001);
    componente(9001, 100.00);
    creditoDisponivel(200, 100.00);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe&) {
        f.click(QStringLiteral("b_Fechar"));
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(gravado(9001, "FECHADO").toInt(), 1);
}

TEST_F(Liberacao, AServiceAddedInItsDialogComesBackWithTheTotalsAndTaxesTheDatabaseComputed)
{
    cte(9001);
    componente(9001, 200.00);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsServicosImpostos);
        script.onModal(QStringLiteral("F_CteDetalheServico"), [](FormDriver& servico) {
            servico.type(QStringLiteral("edtTipoDespesa"), QStringLiteral("9001"));
            servico.type(QStringLiteral("edtValor"), QStringLiteral("800"));
            servico.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("btnInserirServicos"));
        EXPECT_DOUBLE_EQ(valor("VALOR_PRESTACAO_SERVICO_TOTAL").toDouble(), 1000.00);
        EXPECT_DOUBLE_EQ(valor("ICMS_BASE_CALCULO").toDouble(), 1000.00);
        EXPECT_DOUBLE_EQ(valor("ICMS_VALOR").toDouble(), 120.00);
        EXPECT_DOUBLE_EQ(valor("VALOR_PIS").toDouble(), 16.50);
        EXPECT_EQ(e.grdServicos->RowCount(), 2);
        descarta(f);
    });
}

TEST_F(Liberacao, AChangeOfPageReadsTheTotalsBackButAComplementKeepsItsTypedServiceValue)
{
    struct Caso {
        int finalidade;
        double total;
        bool alterado; // the value typed is still there when the editor closes
    };
    const Caso casos[] = {{0, 500.00, false}, {1, 650.00, true}};
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.finalidade);
        cte(id,
            {{"TIPO_CTE", caso.finalidade}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 500.00}, {"ICMS_BASE_CALCULO", 500.00}});
        componente(id, 500.00);
        const double icms = gravado(id, "ICMS_VALOR").toDouble();
        ASSERT_DOUBLE_EQ(icms, 60.00);
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            define("VALOR_PRESTACAO_SERVICO_TOTAL", 650.00);
            define("ICMS_VALOR", 0.0);
            escolhe(e.pcPrincipal, e.tbsTransporte);
            EXPECT_DOUBLE_EQ(valor("VALOR_PRESTACAO_SERVICO_TOTAL").toDouble(), caso.total);
            EXPECT_DOUBLE_EQ(valor("ICMS_VALOR").toDouble(), icms);
            if (caso.alterado)
                script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
            f.click(QStringLiteral("B_Sair"));
        });
    }
}

TEST_F(Liberacao, TheBillingPageGeneratesTitlesOnlyForACteWithAValue)
{
    const auto titulos = [this](qint64 id) {
        return db.count(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"), QStringLiteral("ID_CTE = :id"), {{"id", id}});
    };
    cte(9001);
    const QVariant saida = gravado(9001, "DATA_SAIDA");
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        define("DATA_SAIDA", hoje.addDays(1));
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        EXPECT_EQ(titulos(9001), 0);
        EXPECT_EQ(gravado(9001, "DATA_SAIDA"), saida) << "nothing saved";
        descarta(f);
    });

    cte(9002);
    componente(9002, 800.00);
    altera(9002, [&](FormDriver& f, TF_CteDetalhe& e) {
        define("DATA_SAIDA", hoje.addDays(1));
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        EXPECT_EQ(gravado(9002, "DATA_SAIDA").toDateTime(), hoje.addDays(1)) << "saved before the titles";
        EXPECT_EQ(titulos(9002), 1);
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 1);
        EXPECT_EQ(console->MainTable->State(), db::DatasetState::Edit);
        f.click(QStringLiteral("B_Sair"));
    });
}

// A new CT-e that its first row stored is the user's once he releases it: leaving the editor asks
// nothing (a "No" there would have removed the released CT-e).
TEST_F(Liberacao, ANewCteReleasedAfterItsFirstRowIsLeftWithoutTheQuestionAndStays)
{
    qint64 id = 0;
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        id = valor("ID_CTE").toLongLong();
        digitaCteDeChapecoACuritiba(f, e);
        incluiCarga(script, f, e);
        f.click(QStringLiteral("b_Fechar"));
        EXPECT_EQ(e.b_Fechar->Caption(), QStringLiteral("Retornar Digitação"));
        f.click(QStringLiteral("B_Sair"));
        EXPECT_FALSE(f.isOpen());
    });
    ASSERT_NE(id, 0);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(gravado(id, "FECHADO").toInt(), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA"), QStringLiteral("ID_CTE = :id"), {{"id", id}}), 1);
}

} // namespace
} // namespace zorva::cte_test
