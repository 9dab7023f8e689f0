// Leaving a new CT-e that a row dialog stored before the user saved it: the editor asks, and No
// leaves nothing behind.
#include "test_editor_fixture.h"

namespace zorva::cte_test {
namespace {

class Abandono : public Editor {
protected:
    // A new CT-e with one cargo row, which stores the CT-e first; `sai` then leaves the editor.
    qint64 novoComCarga(const std::function<void(FormDriver&)>& sai)
    {
        qint64 id = 0;
        novo([&](FormDriver& f, TF_CteDetalhe& e) {
            id = valor("ID_CTE").toLongLong();
            f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
            f.focus(QStringLiteral("dbeLocalEmissaoCidade"));
            e.pcDados->setActivePage(e.tbsCteNormal);
            script.onModal(QStringLiteral("F_CteDetalheCarga"), [&](FormDriver& carga) {
                carga.type(QStringLiteral("edtUnidadeMedida"), QStringLiteral("1"));
                carga.type(QStringLiteral("edtQuantidade"), QStringLiteral("12500"));
                carga.click(QStringLiteral("B_Grava"));
            });
            f.click(QStringLiteral("btnInserirCarga"));
            EXPECT_EQ(linhas(id), 2) << "the CT-e and its cargo row are stored";
            sai(f);
        });
        return id;
    }

    int linhas(qint64 id)
    {
        return db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = :id"), {{"id", id}})
               + db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA"), QStringLiteral("ID_CTE = :id"), {{"id", id}});
    }
};

TEST_F(Abandono, NoLeavesNothingBehindYesKeepsTheCteAndCancelStays)
{
    const qint64 descartado = novoComCarga([&](FormDriver& f) {
        script.answer(ui::mrCancel, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.pressKey(Qt::Key_Escape);
        EXPECT_TRUE(f.isOpen()) << "Cancel stays";
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(linhas(descartado), 0);

    const qint64 mantido = novoComCarga([&](FormDriver& f) {
        script.answer(ui::mrYes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(linhas(mantido), 2);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Abandono, ACteTheUserSavedIsLeftWithoutAQuestion)
{
    const qint64 id = novoComCarga([&](FormDriver& f) { f.click(QStringLiteral("B_Grava")); });
    EXPECT_EQ(linhas(id), 2);
    altera(id, [&](FormDriver& f, TF_CteDetalhe&) { f.click(QStringLiteral("B_Sair")); });
    EXPECT_EQ(linhas(id), 2);
}

} // namespace
} // namespace zorva::cte_test
