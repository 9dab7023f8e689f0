// The trip page of the manager screen: the closed CT-es of the trips handed over under key 14
// (those a trip generated and those its orders name, of the trip issuer only), in their order and
// formats with the check column; the empty-list warning; the MDF-e tab following the trip in view;
// and, beside a loading list, the trip and MDF-e tabs following the list in view and the switch
// to the trip page.
#include "TelaEDocFixture.h"

#include "dbside/demo/DemoNFe.h"
#include "dbside/demo/DemoRows.h"
#include "interaction/GridColumns.h"
#include "platform/db/Field.h"

#include <QRegularExpression>
#include <QTabBar>

namespace zorva::edoc_test {
namespace {

using dbside::insertRow;

class TelaViagem : public TelaEDocFixture {
protected:
    void viagem(int id, const QVariant& emitente = dbside::kDemoEmitente)
    {
        insertRow(db, "ZORVA_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", id}, {"ID_EMITENTE", emitente}});
    }
    void naViagem(qint64 cte, const QVariant& viagem, int fechado = 1)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ID_CTE_VIAGEM = :v, FECHADO = :f WHERE ID_CTE = :id"),
                {{"v", viagem}, {"f", fechado}, {"id", cte}});
    }
    void mdfeDoCte(int id, qint64 cte)
    {
        insertRow(db, "ZORVA_FIS.MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", id},
                                         {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"}});
        insertRow(db, "ZORVA_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", id}, {"ID_MDFE", id}, {"MODELO_TIPO", 1}, {"ID_CTE", cte}});
    }

    static QStringList colunaGrade(ui::TcxGrid& grade, const char* campo)
    {
        QStringList r;
        for (int i = 0; i < grade.RowCount(); ++i)
            r << grade.Row(i).DisplayText(QString::fromLatin1(campo));
        return r;
    }
    static QStringList ids(const QList<qint64>& lista)
    {
        QStringList r;
        for (qint64 id : lista)
            r << QString::number(id);
        return r;
    }

    // Chooses a page by its tab, as a click does.
    static void escolhe(ui::TPageControl* controle, ui::TTabSheet* pagina)
    {
        auto* abas = controle->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        for (int i = 0; i < abas->count(); ++i) {
            if (abas->tabText(i) == pagina->Caption()) {
                abas->setCurrentIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no tab shows " << pagina->objectName().toStdString();
    }

    void abrirViagens(const QList<int>& viagens, const std::function<void(test::FormDriver&)>& usar)
    {
        LimpaClausulaIn(14);
        for (int v : viagens)
            GravaClausulaIn(14, v);
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        tela->gerenciarViagem();
    }
};

TEST_F(TelaViagem, ListsTheClosedCTesOfTheTripsIssuerInSeriesOrderWithTheirFormats)
{
    const QList<qint64> c = emDigitacao(4);
    ASSERT_EQ(c.size(), 4);
    viagem(500);
    naViagem(c[0], 500);
    naViagem(c[1], 500);
    naViagem(c[2], QVariant()); // named by an order of the trip, on no trip itself
    insertRow(db, "ZORVA_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_PEDIDO", 1}, {"ID_CTE_VIAGEM", 500}, {"ID_CTE", c[2]}});
    naViagem(c[3], 500, 0); // not closed
    // Another issuer's CT-e on the same trip is not the trip's to send.
    const qint64 outroEmitente =
        db.scalar(QStringLiteral("SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE EMITENTE_ID_ENTIDADE <> :e"),
                  {{"e", dbside::kDemoEmitente}})
            .toLongLong();
    naViagem(outroEmitente, 500);
    // A higher series comes after every number of a lower one; the first CT-e is authorised.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SERIE = 9, SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", c[0]}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET VALOR_TOTAL_CARGA = 1234.5 WHERE ID_CTE = :id"), {{"id", c[1]}});

    bool mostrou = false;
    abrirViagens({500}, [&](test::FormDriver&) {
        mostrou = true;
        EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("TabSheetViagem")});
        EXPECT_EQ(tela->PageControl1->ActivePage(), tela->TabSheetViagem);
        EXPECT_EQ(tela->LblDanfeDacte->Caption(), QStringLiteral("DACTE"));
        EXPECT_FALSE(tela->Panel4->isHidden());
        ui::TcxGrid& grade = *tela->cxGridDBTViagem;
        EXPECT_EQ(colunaGrade(grade, "ID_CTE"), ids({c[1], c[2], c[0]}));
        EXPECT_EQ(colunaGrade(grade, "SEL"), (QStringList{"1", "1", "0"}));
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("VALOR_TOTAL_CARGA")), QStringLiteral("1.234,50"));
        // The service total as the CT-e's components make it, in the same format.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d\\d$"))
                        .match(grade.Row(0).DisplayText(QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL")))
                        .hasMatch())
            << grade.Row(0).DisplayText(QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL")).toStdString();
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("ID_CTE_VIAGEM")), QStringLiteral("500"));

        // The check column is the one the user edits; the selection buttons act on this page.
        grade.ToggleCheck(2, 0);
        EXPECT_EQ(colunaGrade(grade, "SEL"), (QStringList{"1", "1", "1"}));
        tela->b_InverterSelecao->Click();
        EXPECT_EQ(colunaGrade(grade, "SEL"), (QStringList{"0", "0", "0"}));
        tela->b_SelecionarTodos->Click();
        EXPECT_EQ(colunaGrade(grade, "SEL"), (QStringList{"1", "1", "1"}));
        tela->b_DesmarcarTodos->Click();
        EXPECT_EQ(colunaGrade(grade, "SEL"), (QStringList{"0", "0", "0"}));
    });
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(TelaViagem, TheCommandsActOnTheTicksOfTheTripGrid)
{
    const QList<qint64> c = emDigitacao(2);
    ASSERT_EQ(c.size(), 2);
    viagem(500);
    naViagem(c[0], 500);
    naViagem(c[1], 500);
    abrirViagens({500}, [&](test::FormDriver& f) {
        ui::TcxGrid& grade = *tela->cxGridDBTViagem;
        tela->b_DesmarcarTodos->Click();
        for (int i = 0; i < grade.RowCount(); ++i)
            if (grade.Row(i).DisplayText(QStringLiteral("ID_CTE")) == QString::number(c[1]))
                grade.ToggleCheck(i, 0);
        db::Dataset& selecao = *tela->selecionarCTe();
        QStringList escolhidos;
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            escolhidos << selecao.FieldByName(QStringLiteral("ID_CTE")).AsString();
        EXPECT_EQ(escolhidos, ids({c[1]}));
        f.click(QStringLiteral("btnEnvia"));
    });
    // Only the ticked CT-e of the trip went to the manager.
    EXPECT_EQ(coluna(c[1], "SITUACAO"), QStringLiteral("A"));
    EXPECT_NE(coluna(c[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(interacao.scriptDone());
}

// What the user sees of the page: its own buttons whole beside the grid, nothing of the page
// under the grid, and each column as wide as its title and texts (an endorsement protocol as the
// insurer gives it, the state, the addressee's name).
TEST_F(TelaViagem, ThePageShowsItsButtonsBesideTheGridAndEachColumnWhole)
{
    const QList<qint64> c = emDigitacao(1);
    ASSERT_EQ(c.size(), 1);
    viagem(500);
    naViagem(c[0], 500);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET NUMERO_AVERBACAO = '0654321000000001', SITUACAO_AVERBACAO = 'A' "
                           "WHERE ID_CTE = :id AND RESPONSAVEL_SEGURO = 4"),
            {{"id", c[0]}});
    abrirViagens({500}, [&](test::FormDriver& f) {
        ui::TcxGrid& grade = *tela->cxGridDBTViagem;
        ASSERT_EQ(grade.RowCount(), 1);
        ASSERT_EQ(grade.Row(0).DisplayText(QStringLiteral("NUMERO_AVERBACAO")), QStringLiteral("0654321000000001"));
        const QWidget& pagina = *tela->TabSheetViagem;
        for (const char* nome : {"btnDesfazerFaturamentoCTe", "btnObservacoesViagem"}) {
            const auto& botao = f.find<ui::TSpeedButton>(QString::fromLatin1(nome));
            EXPECT_TRUE(botao.isVisible()) << nome;
            EXPECT_GE(botao.width(), botao.sizeHint().width()) << nome << " is read whole";
        }
        for (const QWidget* w : pagina.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w == &grade || !w->isVisible())
                continue;
            EXPECT_FALSE(w->geometry().intersects(grade.geometry())) << w->objectName().toStdString() << " lies under the grid";
            EXPECT_TRUE(pagina.rect().contains(w->geometry())) << w->objectName().toStdString() << " lies inside the page";
        }
        const QStringList cortadas = test::cutColumns(grade);
        EXPECT_TRUE(cortadas.isEmpty()) << "cut: " << cortadas.join(QStringLiteral(" | ")).toStdString();
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(TelaViagem, ATripWithoutClosedCTesOfItsIssuerIsWarnedAndNotShown)
{
    const QList<qint64> c = emDigitacao(2);
    ASSERT_EQ(c.size(), 2);
    viagem(500);
    naViagem(c[0], 500, 0);
    viagem(501, 101); // an issuer none of its CT-es has
    naViagem(c[1], 501);
    interacao.acknowledge(QStringLiteral("Nenhum documento eletrônico a ser gerenciado"));
    GravaClausulaIn(14, 500);
    GravaClausulaIn(14, 501);
    tela = std::make_unique<TF_eDoc>();
    tela->gerenciarViagem();
    // The warning was the whole script: the screen was never shown.
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(manager.requests().isEmpty());
}

TEST_F(TelaViagem, TheMDFeTabFollowsTheTripInView)
{
    const QList<qint64> c = emDigitacao(2);
    ASSERT_EQ(c.size(), 2);
    viagem(500);
    viagem(501);
    naViagem(c[0], 500);
    naViagem(c[1], 501);
    mdfeDoCte(701, c[0]);
    bool mostrou = false;
    abrirViagens({500, 501}, [&](test::FormDriver&) {
        mostrou = true;
        // The first row's trip carries an MDF-e.
        EXPECT_EQ(abasVisiveis(), (QStringList{"TabSheetMDFe", "TabSheetViagem"}));
        db::Dataset& lista = *tela->Q_Viagem;
        ASSERT_TRUE(lista.Locate(QStringLiteral("ID_CTE"), c[1]));
        EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("TabSheetViagem")});
        ASSERT_TRUE(lista.Locate(QStringLiteral("ID_CTE"), c[0]));
        EXPECT_EQ(abasVisiveis(), (QStringList{"TabSheetMDFe", "TabSheetViagem"}));
        EXPECT_EQ(tela->Q_MDFe->FieldByName(QStringLiteral("NUMERO_MDFE")).AsString(), QStringLiteral("701"));
    });
    EXPECT_TRUE(mostrou);
}

// Loading list 1 (demo) holds invoice 1001 on outgoing note 1, which travelled on trip 300;
// loading list 2 holds invoice 1010 and has an MDF-e of its own.
class RomaneioComViagem : public TelaViagem {
protected:
    RomaneioComViagem()
    {
        dbside::loadNFeDemoData(db);
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
        insertRow(db, "ZORVA_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 300}});
        insertRow(db, "ZORVA_FIS.CTE", {{"ID_CTE", 9001}, {"CODIGO_EMPRESA", 1}, {"ID_CTE_VIAGEM", 300},
                                        {"SEQUENCIAL_NOTA_SAIDA", 1}, {"NUMERO_DOCUMENTO", 777}, {"FECHADO", 1},
                                        {"SITUACAO", "D"}, {"ESPECIE", "CTe"}});
        insertRow(db, "ZORVA_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_PEDIDO", 1}, {"ID_CTE_VIAGEM", 300}, {"ID_CTE", 9001}});
        insertRow(db, "ZORVA_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 2}, {"CODIGO_EMPRESA", 1}});
        insertRow(db, "ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", 60}, {"ID_NOTA_FISCAL", 1010}, {"SEQUENCIAL_ROMANEIO", 2}});
        insertRow(db, "ZORVA_FIS.MDFE", {{"ID_MDFE", 801}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", 81},
                                         {"SEQUENCIAL_ROMANEIO", 2}, {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"}});
    }
};

TEST_F(RomaneioComViagem, ScrollingTheLoadingListsOffersTheirTabsAndTheTripPageSetsItsButtons)
{
    LimpaClausulaIn(14);
    GravaClausulaIn(14, 1);
    GravaClausulaIn(14, 2);
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    bool mostrou = false;
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        mostrou = true;
        db::Dataset& lista = *tela->Q_Romaneio;
        ASSERT_TRUE(lista.Locate(QStringLiteral("sequencial_romaneio"), 2));
        EXPECT_EQ(abasVisiveis(), (QStringList{"TabSheetMDFe", "TabSheetRomaneio"}));
        EXPECT_EQ(tela->Q_MDFe->FieldByName(QStringLiteral("NUMERO_MDFE")).AsString(), QStringLiteral("81"));
        ASSERT_TRUE(lista.Locate(QStringLiteral("sequencial_romaneio"), 1));
        EXPECT_EQ(abasVisiveis(), (QStringList{"TabSheetRomaneio", "TabSheetViagem"}));
        EXPECT_EQ(tela->v_sequencial_romaneio_viagem, 1);

        EXPECT_FALSE(tela->btnComprovante->isHidden());
        escolhe(tela->PageControl1, tela->TabSheetViagem);
        EXPECT_EQ(tela->PageControl1->ActivePage(), tela->TabSheetViagem);
        EXPECT_EQ(colunaGrade(*tela->cxGridDBTViagem, "NUMERO_DOCUMENTO"), QStringList{QStringLiteral("777")});
        for (ui::TSpeedButton* b : {tela->btnComprovante, tela->btnTermoCompromisso, tela->btnEncerra, tela->BtnCertificados})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        for (ui::TSpeedButton* b : {tela->btnDocumentos, tela->btnPreview, tela->btnExporta, tela->btnInutiliza})
            EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_EQ(tela->LblDanfeDacte->Caption(), QStringLiteral("DACTE"));
        f.close();
    });
    tela->gerenciarRomaneio();
    EXPECT_TRUE(mostrou);
}

} // namespace
} // namespace zorva::edoc_test
