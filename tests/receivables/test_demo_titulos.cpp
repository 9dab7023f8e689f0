// The title editor's actions on a copy of the demo installation as scripts/run makes it: the
// title waiting to be sent for approval, the Itaú title whose substitute can be made, and the
// Bradesco account whose nosso-número range is ending.
#include "receivables/U_FaixaNossoNumero.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/U_MensagemNossoNumero.h"

#include "dbside/Database.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva {
namespace {

// A copy of the demo database, its clock at ten in the morning of the server's day.
class TitulosDemonstracao : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
    // folder. The order matters: the folder holds the database file, the connection supplies the
    // server's date for the clock, and the global searches come last, once connection, user and
    // clock are in place.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
        base->setSessionUser(QStringLiteral("DEMO"));
        // TRUNC drops the time of day, and 10 * 3600 = 36000 seconds are added to midnight, so the
        // scripted clock reads 10:00 on the day the database calls today. Taking the day from the
        // database keeps dates from both sides comparable.
        script.setNow(db::Query::scalar(*base, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime().addSecs(10 * 3600));
        CriaPesquisasGlobais();
    }

    void TearDown() override { LiberaPesquisasGlobais(); }

    // The list searched with every status box checked.
    static void listaTudo(TF_Titulo_Receber_Novo& lista)
    {
        // The boxes must be set before the click that runs the search, or settled and overdue
        // titles could be missing from the rows that the tests locate.
        lista.cbLiquidados->setChecked(true);
        lista.cbVencidos->setChecked(true);
        lista.B_Pesquisa->Click();
    }

    test::ScriptedInteraction script;
    QTemporaryDir pasta;
    // Members are destroyed in reverse order, so the connection closes first and the temporary
    // folder with the database file is removed after it. Declaring base before pasta would turn
    // that round.
    std::unique_ptr<db::Connection> base;
};

TEST_F(TitulosDemonstracao, TheDemoWaitsForApprovalOffersASubstituteAndWarnsOfTheRangesEnd)
{
    {
        TF_Titulo_Receber_Novo lista;
        listaTudo(lista);
        ASSERT_TRUE(lista.Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("1001-1")));
        // The handler is registered before the click because B_Altera opens the editor modally:
        // the click does not return until the editor closes, so the checks have to run from
        // inside. The handler must also leave through B_Sair, or the modal loop would not end.
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](test::FormDriver& t) {
            auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            EXPECT_TRUE(e.B_EnviarAprovacao->isVisible());
            EXPECT_EQ(e.B_EnviarAprovacao->Caption(), QStringLiteral("Enviar Aprovação"));
            EXPECT_FALSE(e.dbeValor->ReadOnly()) << "a pending title changes";
            t.click(QStringLiteral("B_Sair"));
        });
        ui::guarded([&] { lista.B_Altera->Click(); });

        ASSERT_TRUE(lista.Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("9109/1")));
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](test::FormDriver& t) {
            auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            e.PageControl1->setActivePage(e.tsBoleto);
            ui::notify(e.PageControl1->OnChange, e.PageControl1);
            EXPECT_EQ(e.grdBoleto->RowCount(), 1) << "an earlier run made its boleto";
            script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"), [&](test::FormDriver& d) {
                EXPECT_EQ(d.form().windowTitle(), QStringLiteral("Título a Receber Detalhe - Boleto Substituto"));
                // The substitute's number is derived from 9109/1: the slash becomes a dash and the
                // instalment goes from 1 to 2, giving 9109-2.
                EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edtTitulo")).text(), QStringLiteral("9109-2"));
                d.type(QStringLiteral("edtContaContabil"), QStringLiteral("3101"));
                d.focus(QStringLiteral("edtTitulo"));
                // Queued ahead of the click that raises it; the text stops before the key, which
                // depends on the database.
                script.acknowledge(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave "));
                d.click(QStringLiteral("B_Gravar"));
                d.click(QStringLiteral("B_Sair"));
            });
            t.click(QStringLiteral("btSubstituir"));
            t.click(QStringLiteral("B_Sair"));
        });
        ui::guarded([&] { lista.B_Altera->Click(); });
        EXPECT_TRUE(script.scriptDone());
    }
    QString aviso;
    script.onModal(QStringLiteral("F_MensagemNossoNumero"), [&](test::FormDriver& m) {
        aviso = dynamic_cast<TF_MensagemNossoNumero&>(m.form()).lblMensagem->Caption();
        m.click(QStringLiteral("B_Sair"));
    });
    // False together with a message means the range is near its end but still has numbers; a range
    // used up would answer true.
    EXPECT_FALSE(VerificaFaixaNossoNumero(237, 1037));
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("A faixa de nosso-número atual da conta corrente "))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral(" está acabando!!"))) << aviso.toStdString();
}

// The settlement demo's conversion: LQ-44600 of the timber merchant became two promissory notes.
// The list names the client as payee, and the note's editor shows the client, its approval date
// and the conversion's amounts.
TEST_F(TitulosDemonstracao, TheConvertedNoteShowsItsClientItsApprovalDateAndTheConversionsAmounts)
{
    {
        TF_Titulo_Receber_Novo lista;
        listaTudo(lista);
        ASSERT_TRUE(lista.Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("44601")));
        ui::TDBGrid& grade = *lista.DBGrid1;
        // RecNo counts from 1 and grid rows from 0, so the record just located is at row RecNo() -
        // 1; record 1 is row 0.
        EXPECT_EQ(grade.CellText(lista.Q_Titulo_Receber->RecNo() - 1, grade.ColumnByField(QStringLiteral("DESCRICAO_TITULO"))->Index()),
                  QStringLiteral("MADEIREIRA SERRA ALTA LTDA"));
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](test::FormDriver& t) {
            auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            EXPECT_EQ(e.dbeCliente->text(), QStringLiteral("44002"));
            EXPECT_EQ(e.dbtCliente->text(), QStringLiteral("MADEIREIRA SERRA ALTA LTDA"));
            EXPECT_EQ(e.lbCNPJ->Caption(), QStringLiteral("98.765.432/0001-10"));
            EXPECT_EQ(e.dbtUsuarioAprovacao->text(), QStringLiteral("DEMO"));
            EXPECT_EQ(e.dbtDataAprovacao->text(), QStringLiteral("01/08/2026")) << "created then, never sent for approval";
            e.PageControl1->setActivePage(e.tsConversao);
            ui::notify(e.PageControl1->OnChange, e.PageControl1);
            // Collects the VALOR column row by row and appends the footer, so the list is one
            // longer than the grid. One origin title gives 1.000,00 plus the total 1.000,00; two
            // notes give 600,00 and 400,00 plus their total 1.000,00.
            const auto valores = [](const ui::TDBGrid& g) {
                QStringList v;
                const int coluna = g.ColumnByField(QStringLiteral("VALOR"))->Index();
                for (int l = 0; l < g.RowCount(); ++l)
                    v << g.CellText(l, coluna);
                return v << g.FooterText(coluna);
            };
            EXPECT_EQ(valores(*e.grdConversaoOrigem), (QStringList{QStringLiteral("1.000,00"), QStringLiteral("1.000,00")}));
            EXPECT_EQ(valores(*e.grdConversaoDestino),
                      (QStringList{QStringLiteral("600,00"), QStringLiteral("400,00"), QStringLiteral("1.000,00")}));
            t.click(QStringLiteral("B_Sair"));
        });
        ui::notify(grade.OnDblClick, &grade);
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva

namespace zorva {
namespace {

// Every demo title linked to a CT-e is the title the CT-e's generation would give it: its
// number, its value to receive and its payer's client; and generating the CT-e's titles again
// (what the "Cobrança" page does) adds nothing and changes nothing.
TEST_F(TitulosDemonstracao, EveryDemoTitleMatchesItsCteAndGenerationKeepsIt)
{
    // Columns 3 and 4 are formatted by the database to two decimals and compared as text, which
    // avoids comparing doubles. NVL falls back to the total when the CT-e has no value to receive.
    // TOMADOR_PAPEL picks whose entity pays, for example 3 takes DESTINATARIO_ID_ENTIDADE, and MIN
    // settles on the lowest client code where an entity has several.
    db::Query ligados(*base, QStringLiteral(
        "SELECT C.ID_CTE, C.NUMERO_DOCUMENTO, T.NUMERO_TITULO, TO_CHAR(T.VALOR, 'FM99990.00'),"
        "       TO_CHAR(NVL(C.VALOR_PRESTACAO_SERV_RECEBER, C.VALOR_PRESTACAO_SERVICO_TOTAL), 'FM99990.00'),"
        "       T.CODIGO_CLIENTE,"
        "       (SELECT MIN(K.CODIGO_CLIENTE) FROM ZORVA_FIN.CLIENTE K WHERE K.ID_ENTIDADE ="
        "          DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE,"
        "                 2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, 4, C.TOMADOR_ID_ENTIDADE))"
        "  FROM ZORVA_FIS.CTE_TITULO_RECEBER L"
        "  JOIN ZORVA_FIS.CTE C ON C.ID_CTE = L.ID_CTE"
        "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = L.SEQUENCIAL_TITULO_RECEBER"
        " ORDER BY C.ID_CTE"));
    ligados.exec();
    QList<qint64> ctes;
    while (ligados.next()) {
        SCOPED_TRACE(ligados.value(2).toString().toStdString());
        ctes << ligados.value(0).toLongLong();
        // The dash is part of the prefix so that a longer number cannot pass: for CT-e 12, 12-1
        // matches and 123-1 does not.
        EXPECT_TRUE(ligados.value(2).toString().startsWith(ligados.value(1).toString() + u'-')) << "numbered after its CT-e";
        EXPECT_EQ(ligados.value(3).toString(), ligados.value(4).toString()) << "worth the CT-e's value to receive";
        EXPECT_EQ(ligados.value(5).toLongLong(), ligados.value(6).toLongLong()) << "of the CT-e's payer";
    }
    ligados = db::Query(*base);
    // Without this the loop above would pass on an empty result, having compared nothing.
    ASSERT_FALSE(ctes.isEmpty()) << "the demo has titles of CT-es";
    // The title's key is part of each line, so a title deleted and made again with equal content
    // would still show as a change. The fixed order by CT-e and key lets the two lists be compared
    // directly.
    const auto titulos = [&] {
        db::Query q(*base, QStringLiteral("SELECT L.ID_CTE, T.SEQUENCIAL_TITULO_RECEBER, TO_CHAR(T.VALOR, 'FM99990.00'), T.CODIGO_CLIENTE"
                                          "  FROM ZORVA_FIS.CTE_TITULO_RECEBER L JOIN ZORVA_FIN.TITULO_RECEBER T"
                                          "    ON T.SEQUENCIAL_TITULO_RECEBER = L.SEQUENCIAL_TITULO_RECEBER ORDER BY 1, 2"));
        q.exec();
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString() + u'|' + q.value(3).toString();
        return linhas;
    };
    const QStringList antes = titulos();
    // A CT-e linked to several titles is in the list once per title and so is generated again that
    // many times, which must change nothing either.
    for (const qint64 id : ctes)
        db::Query::run(*base, QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.GERAR_TITULOS(:id); END;"), {{QStringLiteral("id"), id}});
    EXPECT_EQ(titulos(), antes);
}

} // namespace
} // namespace zorva
