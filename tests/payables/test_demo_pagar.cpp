// The demo installation's payables, opened as a user would open them (no control of this module
// reaches them: the goods-return wizard does).
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoPagar.h"
#include "interaction/FormDriver.h"
#include "interaction/PreviewTexts.h"
#include "interaction/ScriptedInteraction.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"
#include "shell/C_PesquisaGlobal.h"

#include <QItemSelectionModel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zorva::pagar_test {
namespace {

class DemoPagar : public ::testing::Test {
protected:
    DemoPagar()
    {
        script.setNow(QDateTime::currentDateTime());
        CriaPesquisasGlobais();
        db.loadDemoData();
        dbside::loadCteDemoData(db);
        dbside::loadPagarDemoData(db);
    }
    ~DemoPagar() override
    {
        lista.reset();
        LiberaPesquisasGlobais();
    }
    QStringList numeros() const
    {
        QStringList resultado;
        for (int i = 0; i < lista->DBGrid1->RowCount(); ++i)
            resultado << lista->DBGrid1->Row(i).Value(QStringLiteral("NUMERO_TITULO")).toString();
        return resultado;
    }
    test::ScriptedInteraction script;
    test::TestDatabase db;
    std::unique_ptr<TF_Titulo_Pagar> lista;
};

TEST_F(DemoPagar, TheListShowsTheUsersCompaniesTitlesAndTheEditorOpensOnThem)
{
    lista = std::make_unique<TF_Titulo_Pagar>();
    lista->Show();
    EXPECT_EQ(numeros(), QStringList({"FP-5001", "PC-1003", "NF-3001", "CV-7001", "PC-1001", "PC-1004", "IM-9201", "CT-4001", "NF-3001/2",
                                       "PR-2001", "NF-3001/3"}))
        << "the open titles not yet due, by due date";
    lista->CheckBox2->setChecked(true);
    lista->CheckBox3->setChecked(true);
    lista->B_Pesquisa->Click();
    EXPECT_EQ(lista->DBGrid1->RowCount(), 15) << "every title but the one of the company the user may not see";
    EXPECT_FALSE(numeros().contains(QStringLiteral("HD-9001")));

    ASSERT_TRUE(lista->Q_TituloPagar->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("PC-1003")));
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [](test::FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        EXPECT_EQ(editor.DBText4->Caption(), QStringLiteral("DISTRIBUIDORA DE PEÇAS ALFA LTDA"));
        EXPECT_FALSE(editor.DBEdit7->isEnabled()) << "an approved title is only viewed";
        f.close();
    });
    lista->B_Altera->Click();

    ASSERT_TRUE(lista->Q_TituloPagar->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("PC-1001")));
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [](test::FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        EXPECT_EQ(editor.DBGridCusto->RowCount(), 2);
        EXPECT_EQ(editor.DBGridOcorrencia->RowCount(), 5);
        EXPECT_EQ(editor.grdAnexos->RowCount(), 1);
        f.type(QStringLiteral("DBEdit14"), QStringLiteral("25"));
        f.click(QStringLiteral("B_Grava"));
    });
    lista->B_Altera->Click();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("NUMERO_TITULO = 'PC-1001' AND DESPESAS = 25")), 1);
    EXPECT_TRUE(script.scriptDone());
}

// The receipt of a title the demo company paid is signed in the company's city.
TEST_F(DemoPagar, AReceiptOfTheDemoCompanyIsDatedInItsCity)
{
    lista = std::make_unique<TF_Titulo_Pagar>();
    lista->Show();
    lista->CheckBox2->setChecked(true);
    lista->CheckBox3->setChecked(true);
    lista->B_Pesquisa->Click();
    ASSERT_TRUE(lista->Q_TituloPagar->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("AD-6001")));
    const int linha = lista->Q_TituloPagar->RecNo() - 1;
    lista->DBGrid1->selectionModel()->select(lista->DBGrid1->model()->index(linha, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QStringList textos;
    test::readPreviewTexts(script, textos);
    lista->B_ReciboClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
    const QRegularExpression local(QStringLiteral("^CHAPECO, \\d\\d de [A-ZÇ]+ de \\d{4}$"));
    EXPECT_EQ(textos.filter(local).size(), 1) << textos.join('|').toStdString();
}

} // namespace
} // namespace zorva::pagar_test
