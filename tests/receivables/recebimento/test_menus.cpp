// The popup commands of the open-title tab and the client look-up of the "Cliente" criterion.
#include "Recebimento.h"

#include "shell/C_PesquisaGlobal.h"
#include "platform/ui/Menus.h"

namespace zorva::test {
namespace {

class Menus : public Recebimento {
protected:
    Menus() { CriaPesquisasGlobais(); }
    ~Menus() override { LiberaPesquisasGlobais(); }
};

TEST_F(Menus, InsereTitulosAddsTheTypedKeyAndKeepsTheFocusThere)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.type(QStringLiteral("Edit1"), QString::number(kAberto));
        f.click(QStringLiteral("InsereTitulos1"));
        EXPECT_EQ(chavesListadas(tela), QStringList{QString::number(kAberto)});
        EXPECT_TRUE(tela.Edit1->text().isEmpty());
        EXPECT_TRUE(tela.Edit1->hasFocus());
    });
}

TEST_F(Menus, ExecutaConsultaRunsTheSearchOfTheActiveTab)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Período"));
        tela.DateEdit1->setDate(QDate(2026, 11, 1));
        tela.DateEdit2->setDate(QDate(2026, 12, 31));
        f.click(QStringLiteral("ExecutaConsulta1"));
        // The list has no order of its own (a period reads the titles by their due date).
        QStringList chaves = chavesListadas(tela);
        chaves.sort();
        EXPECT_EQ(chaves, (QStringList{QString::number(kAberto), QString::number(kOutroCliente)}));
    });
}

TEST_F(Menus, TheClientLookupFillsCodeAndName)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Cliente"));
        script.onModal(QStringLiteral("F_PesquisaGlobal2"), [](FormDriver& p) {
            auto& grade = p.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
            QStringList linhas;
            for (int i = 0; i < grade.RowCount(); ++i)
                linhas << grade.CellText(i, 0) + u'|' + grade.CellText(i, 1);
            EXPECT_TRUE(linhas.contains(QStringLiteral("MERCADO BOM PRECO|10"))) << linhas.join(u',').toStdString();
            grade.DataSource()->DataSet()->Locate(QStringLiteral("Código"), 10);
            p.click(QStringLiteral("B_OK"));
        });
        f.focus(QStringLiteral("Edit2"));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(tela.Edit2->text(), QStringLiteral("10"));
        EXPECT_EQ(tela.Label2->Caption(), QStringLiteral("MERCADO BOM PRECO"));
    });
}

} // namespace
} // namespace zorva::test
