// A CT-e's receivable title as the clerk makes it: "Inclui Cobrança" on the CT-e editor opens the
// title editor on a new title of the payer, the clerk types account, due date and value and
// saves; "Altera Cobrança" opens it again.
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

TEST_F(Titulos, TheListIsRegisteredAsTheCteEditorsReceivablesList)
{
    EXPECT_TRUE(ServicoTela<ListaTitulosReceber>::Registrada());
    const auto lista = ServicoTela<ListaTitulosReceber>::Cria(nullptr);
    EXPECT_EQ(lista->Q_Titulo_Receber().objectName(), QStringLiteral("Q_Titulo_Receber"));
}

TEST_F(Titulos, InsertingATitleStoresItForThePayerWithItsLinkAndChangingItKeepsOneLink)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbeNumero->text(), QStringLiteral("9001-1"));
        EXPECT_EQ(e.rgOrigem->Value(), QStringLiteral("D"));
        digitaTitulo(t);
        EXPECT_EQ(e.dbeVencimento->text(), data(diaUtil(30))) << "the due date follows the first due date";
        t.click(QStringLiteral("B_Grava"));
        EXPECT_FALSE(t.isOpen());
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO = '9001-1'")), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_CLIENTE").toInt(), 201);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_EMPRESA").toInt(), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_EMPRESA_LOCAL").toInt(), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR").toDouble(), 1234.56);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MANUAL").toInt(), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "DATA_VENCIMENTO").toDateTime(), diaUtil(30));
    EXPECT_EQ(links(9001), 1);

    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbeValor->text(), QStringLiteral("1.234,56")) << "shown as money";
        t.type(QStringLiteral("dbeMulta"), QStringLiteral("12,5"));
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MULTA").toDouble(), 12.5);
    EXPECT_EQ(links(9001), 1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

// In a company that has titles typed by hand approved, such a title is stored pending, so that it
// opens again with its value and dates free to change (in any other state it opens locked until it
// comes back to pending); elsewhere it is stored as approved, ready for its boleto.
TEST_F(Titulos, ATitleTypedByHandIsStoredPendingWhereTheCompanyApprovesThem)
{
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET ALTERAR_TITULO = '1' WHERE USERNAME = USER"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    cte(9002, {{"TOMADOR_PAPEL", 3}});
    const auto digitaESalva = [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
        digitaTitulo(t);
        t.click(QStringLiteral("B_Grava"));
    };
    incluiCobranca(9002, digitaESalva);
    EXPECT_TRUE(doTitulo(QStringLiteral("9002-1"), "SITUACAO_APROVACAO").isNull()) << "no approval: approved";

    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 1 WHERE CODIGO_EMPRESA = 1"));
    incluiCobranca(9001, digitaESalva);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "SITUACAO_APROVACAO").toString(), QStringLiteral("P"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbtSituacaoAprovacao->text(), QStringLiteral("Pendente"));
        EXPECT_FALSE(e.dbeValor->ReadOnly());
        EXPECT_FALSE(e.dbeVencimentoOriginal->ReadOnly());
        EXPECT_TRUE(e.B_EnviarAprovacao->isVisible());
        substitui(t, QStringLiteral("dbeValor"), QStringLiteral("2000"));
        t.click(QStringLiteral("B_Grava"));
        EXPECT_FALSE(t.isOpen());
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR").toDouble(), 2000.0);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// The title the CT-e's package generates when the "Cobrança" page is first shown opens in the
// editor and saves without a refusal and without any change.
TEST_F(Titulos, AGeneratedTitleOpensAndSavesUnchanged)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    componente(9001, 800);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        f.click(QStringLiteral("B_Sair"));
    });
    ASSERT_EQ(links(9001), 1) << "the page generated the title";
    const test::Snapshot antes = test::snapshot(db.connection());
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbeValor->text(), QStringLiteral("800,00"));
        t.click(QStringLiteral("B_Grava"));
        EXPECT_FALSE(t.isOpen());
    });
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
    EXPECT_EQ(test::diff(antes, test::snapshot(db.connection())), "");
}

// The clerk's road on the demo installation as scripts/run makes it: a CT-e of today in typing,
// its title added and saved.
TEST_F(Titulos, OnADemoCteTheTitleFollowsTheCtesTitlesInNumber)
{
    const qint64 id = db.scalar(QStringLiteral(
                                    "SELECT MIN(C.ID_CTE) FROM ZORVA_FIS.CTE C WHERE C.CODIGO_EMPRESA = 1 AND NVL(C.SITUACAO, 'D') = 'D'"
                                    "   AND TRUNC(C.DATA_EMISSAO) = TRUNC(SYSDATE)"
                                    ))
                          .toLongLong();
    ASSERT_GT(id, 0) << "the demo has a CT-e of today in typing";
    // Today's typed CT-es of the demo are closed; the clerk reopens one for the title.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = :id"), {{"id", id}});
    const QString numero = db.scalar(QStringLiteral("SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"), {{"id", id}}).toString();
    int antes = 0;
    altera(id, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        antes = links(id);
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
            auto& editor = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            EXPECT_EQ(editor.dbeNumero->text(), numero + u'-' + QString::number(antes + 1));
            digitaTitulo(t, QStringLiteral("350"));
            t.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("btInsereCobranca"));
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), antes + 1) << "the CT-e's titles are read again";
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(links(id), antes + 1);
    EXPECT_EQ(doTitulo(numero + u'-' + QString::number(antes + 1), "VALOR").toDouble(), 350.0);
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// "Exclui Cobrança" on a title that has a history of its own: the database refuses the delete,
// the clerk is told why, and the title, its link and its history stay as they were.
struct HistoricoTitulo {
    const char* nome;
    const char* tabela;
    std::function<Values(qint64 titulo)> linha;
};

void PrintTo(const HistoricoTitulo& caso, std::ostream* os)
{
    *os << caso.nome;
}

class ExclusaoCobranca : public Titulos, public ::testing::WithParamInterface<HistoricoTitulo> {};

TEST_P(ExclusaoCobranca, ATitleWithAHistoryIsNotDeletedAndTheClerkIsToldWhy)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    db.insert(QLatin1String(GetParam().tabela), GetParam().linha(titulo));
    const auto doTitulo = [&](const char* tabela) {
        return db.count(QLatin1String(tabela), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :k"), {{"k", titulo}});
    };
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir este Título a receber?"));
        script.acknowledge(QStringLiteral("não pode ser excluído"));
        f.click(QStringLiteral("btExcluiCobranca"));
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 1) << "the title is still listed";
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(doTitulo("ZORVA_FIN.TITULO_RECEBER"), 1);
    EXPECT_EQ(doTitulo("ZORVA_FIS.CTE_TITULO_RECEBER"), 1) << "the link is not deleted alone";
    EXPECT_EQ(doTitulo(GetParam().tabela), 1);
    EXPECT_EQ(script.messages().filter(QStringLiteral("não pode ser excluído")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Titulos, ExclusaoCobranca,
    ::testing::Values(
        HistoricoTitulo{"Received", "ZORVA_FIN.RECEBIMENTO_TITULO",
                        [](qint64 t) {
                            return Values{{"SEQUENCIAL_RECEBIMENTO", 990001}, {"SEQUENCIAL_TITULO_RECEBER", t},
                                          {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 100.0}};
                        }},
        HistoricoTitulo{"ReceivedByCheque", "ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE",
                        [](qint64 t) {
                            return Values{{"SEQUENCIAL_RECEBIMENTO_CHEQUE", 990001}, {"SEQUENCIAL_TITULO_RECEBER", t}};
                        }},
        HistoricoTitulo{"ReceivedByConversion", "ZORVA_FIN.RECEBIMENTO_FATURA",
                        [](qint64 t) {
                            return Values{{"ID_RECEBIMENTO_FATURA", 990001}, {"SEQUENCIAL_TITULO_RECEBER", t}};
                        }},
        HistoricoTitulo{"WithAnInstruction", "ZORVA_FIN.INSTRUCAO_TITULO",
                        [](qint64 t) {
                            return Values{{"SEQUENCIAL_INSTRUCAO_RECEBER", 990001}, {"SEQUENCIAL_TITULO_RECEBER", t},
                                          {"CODIGO_INSTRUCAO_COBRANCA", 1}};
                        }},
        HistoricoTitulo{"WithABoleto", "ZORVA_FIN.TITULO_RECEBER_BOLETO",
                        [](qint64 t) {
                            return Values{{"ID_TITULO_RECEBER_BOLETO", 990001}, {"SEQUENCIAL_TITULO_RECEBER", t},
                                          {"VALOR_BOLETO", 500.0}};
                        }}),
    test::CaseName());

// Without a history the same click deletes the title and its link, answered Yes; No keeps both.
TEST_F(Titulos, ExcluiCobrancaDeletesATitleWithoutAHistoryOnlyWhenAnsweredYes)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        script.answer(ui::mrNo, QStringLiteral("Deseja excluir este Título a receber?"));
        f.click(QStringLiteral("btExcluiCobranca"));
        EXPECT_EQ(links(9001), 1);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir este Título a receber?"));
        f.click(QStringLiteral("btExcluiCobranca"));
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 0);
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(links(9001), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :k"),
                       {{"k", titulo}}),
              0);
    EXPECT_TRUE(script.messages().filter(QStringLiteral("não pode ser excluído")).isEmpty());
}

} // namespace
} // namespace zorva::receivables_test
