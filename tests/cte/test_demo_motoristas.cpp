// The demo's drivers, as a user meets them in the editor: the look-up offers them and a typed
// code is taken.
#include "test_editor_fixture.h"

#include "shell/C_PesquisaGlobal5.h"

namespace zorva::cte_test {
namespace {

TEST_F(Editor, TheDemoDriversCanBeLookedUpAndTyped)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        // The pages are opened from the outside in, down to the drivers' page, before its insert
        // button is clicked.
        e.pcPrincipal->setActivePage(e.tbsTransporte);
        e.pcTransporte->setActivePage(e.tbsTransporteGeral);
        e.pcTransporteGeral->setActivePage(e.tbsMotorista);
        QStringList oferecidos;
        // A modal form holds up the click that opens it, so what to do inside is set up
        // beforehand. The look-up's steps are nested here because it opens from the driver's form.
        script.onModal(QStringLiteral("F_CteDetalheMotorista"), [&](FormDriver& motorista) {
            script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& pesquisa) {
                db::Dataset& consulta = *F_PesquisaGlobal5->Query;
                for (consulta.First(); !consulta.Eof(); consulta.Next())
                    oferecidos << consulta.Fields(0).AsString();
                // Cancelling picks nothing, so the code saved later can come only from the typing
                // below.
                pesquisa.click(QStringLiteral("B_Cancela"));
            });
            motorista.click(QStringLiteral("btnPesquisaMotorista"));
            motorista.type(QStringLiteral("dbeMotorista"), QStringLiteral("502"));
            // Moving on makes the code field lose the focus, as it would for a user pressing Tab.
            motorista.focus(QStringLiteral("dbeNome"));
            motorista.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("btnInserirMotorista"));
        EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("501"), QStringLiteral("502")}));
        f.click(QStringLiteral("B_Sair"));
    });
    // Name and CPF were never typed, so finding them in the row shows that they were filled from
    // code 502.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME || ' ' || CPF FROM ZORVA_FIS.CTE_MOTORISTA WHERE ID_CTE = 9001 "
                                       "AND CODIGO_MOTORISTA = 502"))
                  .toString(),
              QStringLiteral("CARLOS PEREIRA 456.789.123-64"));
}

} // namespace
} // namespace zorva::cte_test
