// The register of carrier routes and its detail dialog: what a route needs before it is saved,
// the active and inactive lists, the city fields, and the new route the CT-e editor asks for.
#include "cte/U_RotaTransportadora.h"
#include "cte/U_RotaTransportadoraDetalhe.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"

#include <gtest/gtest.h>

namespace zorva::cte_test {
namespace {

using test::FormDriver;

const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// Holds three cities and two routes, one active and one inactive, with the register form created
// on demand by mostra. City ids (1 to 3) differ from city codes (100 to 300), so a test can tell
// whether a field holds the code the user types or the id the route stores.
class RotasTransportadora : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        cidade(1, 100, "CAMPO GRANDE");
        cidade(2, 200, "DOURADOS");
        cidade(3, 300, "CORUMBA");
        // Route 901 is the only active one and 902 the only inactive one, so either list of the
        // register starts with exactly one row. Both ids lie well above 1, the id the tests expect
        // for a new route.
        rota(901, "CAPITAL - DOURADOS", 1, 2, 230, 1);
        rota(902, "ANTIGA", 1, 3, 420, 0);
    }

    void TearDown() override
    {
        // The form is destroyed before the global searches are released, while everything it may
        // use still exists. Left to the member's own destructor, it would outlive them.
        registro.reset();
        LiberaPesquisasGlobais();
    }

    void cidade(qint64 id, qint64 codigo, const char* nome)
    {
        db.insert(QStringLiteral("ZORVA_FIN.CIDADE"),
                  {{"ID_CIDADE", id}, {"CODIGO", codigo}, {"DESCRICAO", nome}, {"UF", "MS"}});
    }

    void rota(qint64 id, const char* descricao, qint64 origem, qint64 destino, double km, int ativo)
    {
        db.insert(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA"),
                  {{"ID_ROTA_TRANSPORTADORA", id}, {"DESCRICAO", descricao}, {"ID_CIDADE_ORIGEM", origem},
                   {"ID_CIDADE_DESTINO", destino}, {"KM", km}, {"ATIVO", ativo}});
    }

    TF_RotaTransportadora& mostra()
    {
        // The fixture owns the form: the reference returned is good until TearDown or a second
        // call, which replaces the form. lista reads through the same pointer, so a test calls
        // mostra first.
        registro = std::make_unique<TF_RotaTransportadora>();
        registro->Show();
        return *registro;
    }

    // The routes of the register's grid, by id.
    QList<qint64> lista() const
    {
        QList<qint64> ids;
        for (int i = 0; i < registro->cxGridRota->RowCount(); ++i)
            ids << registro->cxGridRota->Row(i).Value(QStringLiteral("ID_ROTA_TRANSPORTADORA")).toLongLong();
        return ids;
    }

    // Fills the detail dialog as the user does.
    static void preenche(FormDriver& f, const QString& origem, const QString& destino, const QString& descricao,
                         const QString& km)
    {
        f.type(QStringLiteral("DBECidadeOrigem"), origem);
        f.type(QStringLiteral("DBECidadeDestino"), destino);
        f.type(QStringLiteral("DBEDescricao"), descricao);
        f.type(QStringLiteral("DBEKm"), km);
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    std::unique_ptr<TF_RotaTransportadora> registro;
};

TEST_F(RotasTransportadora, TheListShowsActiveOrInactiveRoutesWithTheirCities)
{
    TF_RotaTransportadora& tela = mostra();
    // The register opens on the first option, which is the active list. Columns 2 and 3 show the
    // origin and destination as name and state, not as the ids stored in the route.
    EXPECT_EQ(tela.rdgAtivo->ItemIndex(), 0);
    EXPECT_EQ(lista(), QList<qint64>{901});
    EXPECT_EQ(tela.cxGridRota->CellText(0, 2), QStringLiteral("CAMPO GRANDE/MS"));
    EXPECT_EQ(tela.cxGridRota->CellText(0, 3), QStringLiteral("DOURADOS/MS"));
    EXPECT_FALSE(tela.B_Filtro->isVisible());

    FormDriver f(tela);
    // Going to the inactive routes and back shows that each choice reads the list again, rather
    // than filtering it once.
    f.choose(QStringLiteral("rdgAtivo"), QStringLiteral("Inativas"));
    EXPECT_EQ(lista(), QList<qint64>{902});
    f.choose(QStringLiteral("rdgAtivo"), QStringLiteral("Ativas"));
    EXPECT_EQ(lista(), QList<qint64>{901});
}

TEST_F(RotasTransportadora, ANewRouteIsSavedWithItsCitiesIdsAndTheListReadAgain)
{
    TF_RotaTransportadora& tela = mostra();
    // The dialog is modal and runs inside the click on B_Novo, so its handler has to be registered
    // before that click.
    script.onModal(QStringLiteral("F_RotaTransportadoraDetalhe"), [&](FormDriver& f) {
        auto& detalhe = static_cast<TF_RotaTransportadoraDetalhe&>(f.form());
        EXPECT_TRUE(detalhe.chkAtivo->Checked());
        EXPECT_EQ(detalhe.DBECodigo->text(), QStringLiteral("1"));
        // The values are chosen to change on their way to the table: codes 200 and 300 become city
        // ids 2 and 3, the lower-case description is stored in capitals, and 1234,5 with a decimal
        // comma becomes 1234.5.
        preenche(f, QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("dourados - corumba"),
                 QStringLiteral("1234,5"));
        EXPECT_EQ(detalhe.DBTCidadeOrigem->Caption(), QStringLiteral("DOURADOS/MS"));
        EXPECT_EQ(detalhe.DBTCidadeDestino->Caption(), QStringLiteral("CORUMBA/MS"));
        f.click(QStringLiteral("B_Grava"));
    });
    tela.B_Novo->Click();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA"),
                       QStringLiteral("ID_ROTA_TRANSPORTADORA = 1 AND DESCRICAO = 'DOURADOS - CORUMBA' AND "
                                      "ID_CIDADE_ORIGEM = 2 AND ID_CIDADE_DESTINO = 3 AND KM = 1234.5 AND ATIVO = 1")),
              1);
    // The new route 1 appears without the test reopening the register, so saving must have
    // refreshed the grid.
    EXPECT_EQ(lista(), QList<qint64>({1, 901}));
    // The grid rounds the distance to whole kilometres and puts a point between the thousands:
    // 1234.5 shows as 1.235, while the table keeps the decimal.
    EXPECT_EQ(tela.cxGridRota->CellText(0, 4), QStringLiteral("1.235"));
}

TEST_F(RotasTransportadora, ARouteMissingAPartIsRefused)
{
    // One set of typed values for the dialog and the warning that saving it must give.
    struct Caso {
        const char* origem;
        const char* destino;
        const char* descricao;
        const char* km;
        QString mensagem;
    };
    // Each row spoils a single field, so the message can come from that field alone. A city code
    // of 0 counts as not filled in, like an empty one, whereas 999 is a filled code that matches
    // no city and gets a different message. A distance of 0 is likewise treated as missing.
    const Caso casos[] = {
        {"100", "200", "", "10", QStringLiteral("ATENÇÃO! É necessário preencher a Descrição. Por favor verifique.")},
        {"", "200", "ROTA", "10", QStringLiteral("ATENÇÃO! É necessário preencher a Cidade Origem. Por favor verifique.")},
        {"0", "200", "ROTA", "10", QStringLiteral("ATENÇÃO! É necessário preencher a Cidade Origem. Por favor verifique.")},
        {"999", "200", "ROTA", "10", QStringLiteral("ATENÇÃO! Cidade Origem não localizada. Por favor verifique.")},
        {"100", "", "ROTA", "10", QStringLiteral("ATENÇÃO! É necessário preencher a Cidade Destino. Por favor verifique.")},
        {"100", "999", "ROTA", "10", QStringLiteral("ATENÇÃO! Cidade Destino não localizada. Por favor verifique.")},
        {"100", "200", "ROTA", "0", QStringLiteral("ATENÇÃO! É necessário preencher a Distância (Km). Por favor verifique.")},
        {"100", "200", "ROTA", "", QStringLiteral("ATENÇÃO! É necessário preencher a Distância (Km). Por favor verifique.")},
    };
    TF_RotaTransportadora& tela = mostra();
    for (const Caso& caso : casos) {
        script.onModal(QStringLiteral("F_RotaTransportadoraDetalhe"), [&](FormDriver& f) {
            auto& detalhe = static_cast<TF_RotaTransportadoraDetalhe&>(f.form());
            preenche(f, QLatin1String(caso.origem), QLatin1String(caso.destino), QLatin1String(caso.descricao),
                     QLatin1String(caso.km));
            // The text is wrapped before comparing, since == on two char pointers would compare
            // addresses. An unknown code must leave the caption beside the field empty.
            if (QLatin1String(caso.origem) == QLatin1String("999")) {
                EXPECT_EQ(detalhe.DBTCidadeOrigem->Caption(), QString());
            }
            // The acknowledgement is queued before the click because the warning appears while the
            // click is still running.
            script.acknowledge(caso.mensagem);
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(f.isOpen()) << caso.mensagem.toStdString();
            // The refused route is still unsaved, so leaving asks whether to save it. Answering no
            // closes the dialog and keeps the case from storing anything.
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        tela.B_Novo->Click();
        // The last prompt is the question about saving on the way out, so the refusal is the one
        // before it.
        EXPECT_EQ(script.prompts()[script.prompts().size() - 2].type, ui::mtWarning);
    }
    // Just the two routes from SetUp remain after all the refused cases.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA")), 2);
}

TEST_F(RotasTransportadora, ARouteMadeInactiveLeavesTheActiveList)
{
    TF_RotaTransportadora& tela = mostra();
    // Route 901 is the sole row of the active list, so it is the one B_Altera opens.
    script.onModal(QStringLiteral("F_RotaTransportadoraDetalhe"), [&](FormDriver& f) {
        auto& detalhe = static_cast<TF_RotaTransportadoraDetalhe&>(f.form());
        EXPECT_EQ(detalhe.DBTCidadeDestino->Caption(), QStringLiteral("DOURADOS/MS"));
        EXPECT_TRUE(detalhe.chkAtivo->Checked());
        f.click(QStringLiteral("chkAtivo"));
        f.click(QStringLiteral("B_Grava"));
    });
    FormDriver(tela).click(QStringLiteral("B_Altera"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ATIVO FROM ZORVA_FIS.ROTA_TRANSPORTADORA WHERE ID_ROTA_TRANSPORTADORA = 901")),
              QVariant(0));
    // The register still shows active routes, so once 901 is inactive the list is left with
    // nothing to show.
    EXPECT_TRUE(lista().isEmpty());
}

TEST_F(RotasTransportadora, TheCityLookupWritesTheCodeAndShowsTheCity)
{
    TF_RotaTransportadora& tela = mostra();
    script.onModal(QStringLiteral("F_RotaTransportadoraDetalhe"), [&](FormDriver& f) {
        auto& detalhe = static_cast<TF_RotaTransportadoraDetalhe&>(f.form());
        // This handler is registered from within the detail dialog's handler, because the search
        // window opens on top of that dialog when F3 is pressed in the city field.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("CORUM"));
            pesquisa.pressKey(Qt::Key_F3);
        });
        f.focus(QStringLiteral("DBECidadeDestino"));
        f.pressKey(Qt::Key_F3);
        // The field receives the city's code, 300, not its id, 3: it is the same value the user
        // would have typed. The focus also comes back to the field the search started from.
        EXPECT_EQ(detalhe.DBECidadeDestino->Field()->AsInteger(), 300);
        EXPECT_EQ(detalhe.DBTCidadeDestino->Caption(), QStringLiteral("CORUMBA/MS"));
        EXPECT_EQ(detalhe.ActiveControl(), detalhe.DBECidadeDestino);
        // an emptied code clears the city beside it
        ui::activateWindow(&detalhe);
        detalhe.DBECidadeDestino->selectAll();
        f.pressKey(Qt::Key_Backspace);
        // The caption is checked after the focus has moved on, so the city field has been left
        // with its code empty.
        f.focus(QStringLiteral("DBEKm"));
        EXPECT_EQ(detalhe.DBTCidadeDestino->Caption(), QString());
        // The emptied city counts as a change, so leaving asks about saving. The answer no leaves
        // route 901 as it was.
        script.answer(ui::mrNo, kDadosAlterados);
        f.click(QStringLiteral("B_Sair"));
    });
    tela.B_Altera->Click();
}

TEST_F(RotasTransportadora, DeletingAsksFirst)
{
    TF_RotaTransportadora& tela = mostra();
    // The refusal comes first, while both routes exist, so the same selected row can then be
    // deleted with a yes.
    script.answer(ui::mrNo, QStringLiteral("Deseja excluir registro?"));
    tela.B_Exclui->Click();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA")), 2);
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    tela.B_Exclui->Click();
    // The row left over is the inactive 902, which the active list does not show. With no row to
    // work on, B_Altera is disabled.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA")), 1);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_FALSE(tela.B_Altera->isEnabled());
}

TEST_F(RotasTransportadora, TheCteEditorGetsTheNewActiveRouteOnly)
{
    struct Caso {
        const char* nome;
        bool grava;
        bool ativa;
        QVariant rota;
    };
    // A route saved as inactive is stored but not handed back, so the caller gets null just as it
    // does after a cancel.
    const Caso casos[] = {
        {"saved", true, true, 1},
        {"cancelled", false, true, QVariant()},
        {"saved inactive", true, false, QVariant()},
    };
    for (const Caso& caso : casos) {
        script.onModal(QStringLiteral("F_RotaTransportadoraDetalhe"), [&](FormDriver& f) {
            preenche(f, QStringLiteral("100"), QStringLiteral("300"), QStringLiteral("NOVA"), QStringLiteral("500"));
            if (!caso.ativa)
                f.click(QStringLiteral("chkAtivo"));
            if (caso.grava) {
                f.click(QStringLiteral("B_Grava"));
                // Saving closes the dialog, so the steps for leaving without saving below must not
                // run.
                return;
            }
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        // The call is static and opens the detail dialog by itself, so this test never calls
        // mostra and registro stays null.
        const QVariant rota = TF_RotaTransportadora::IncluirNovaRota();
        EXPECT_EQ(rota.toLongLong(), caso.rota.toLongLong()) << caso.nome;
        // A null QVariant converts to 0, so comparing numbers alone would not tell null from a
        // route 0. The null state is compared as well.
        EXPECT_EQ(rota.isNull(), caso.rota.isNull()) << caso.nome;
    }
    // Two routes come from SetUp and two from the saved cases, the inactive one included; the
    // cancelled case adds none.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA")), 4);
}

} // namespace
} // namespace zorva::cte_test
