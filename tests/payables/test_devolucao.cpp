// The payable title of a goods return: the hidden list and the editor in returns mode, saving
// inside the wizard's transaction.
#include "FixturePagar.h"

#include "payables/TituloPagarDevolucao.h"
#include "platform/db/TransactionGuard.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

class DevolucaoTitulo : public FixturePagar {
protected:
    // The editor as the wizard shows it: filled from the return, then the user's number and
    // due dates, then "&Grava".
    void gravaNoEditor()
    {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
            auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
            EXPECT_EQ(editor.DBEdit20->text(), QStringLiteral("2"));
            EXPECT_EQ(editor.DBEdit2->text(), QStringLiteral("10"));
            EXPECT_EQ(editor.DBText4->Caption(), QStringLiteral("FORNECEDOR ALFA"));
            EXPECT_EQ(editor.DBEdit7->text(), QStringLiteral("350,40"));
            EXPECT_FALSE(editor.B_Novo->isEnabled());
            EXPECT_FALSE(editor.Novo1->isEnabled());
            EXPECT_FALSE(editor.b_parcela->isEnabled());
            f.type(QStringLiteral("DBEdit1"), QStringLiteral("DEV-1"));
            f.type(QStringLiteral("DBDateEdit2"), hoje(30).toString(QStringLiteral("dd/MM/yyyy")));
            f.type(QStringLiteral("DBDateEdit3"), hoje(30).toString(QStringLiteral("dd/MM/yyyy")));
            f.click(QStringLiteral("B_Grava"));
        });
    }
};

TEST_F(DevolucaoTitulo, TheReturnGetsAPayableTitleForItsClientValueAndDate)
{
    QVariant chave;
    {
        db::TransactionGuard devolucao(db.connection());
        gravaNoEditor();
        chave = CriaTituloPagarDevolucao(2, double(kFornecedor), 350.4);
        devolucao.commit();
    }
    ASSERT_FALSE(chave.isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                       QStringLiteral("SEQUENCIAL_TITULO_PAGAR = :chave AND CODIGO_EMPRESA = 2 AND CODIGO_FORNECEDOR = 10"
                                      " AND VALOR = 350.4 AND NUMERO_TITULO = 'DEV-1' AND DATA_EMISSAO = TRUNC(SYSDATE)"),
                       {{"chave", chave}}),
              1);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DevolucaoTitulo, TheWizardsCancelTakesTheTitleBack)
{
    QVariant chave;
    {
        db::TransactionGuard devolucao(db.connection());
        gravaNoEditor();
        chave = CriaTituloPagarDevolucao(2, double(kFornecedor), 350.4);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")), 1);
    }
    EXPECT_FALSE(chave.isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")), 0);
}

TEST_F(DevolucaoTitulo, LeavingTheEditorWithoutSavingGivesNoTitle)
{
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.close();
    });
    const QVariant chave = CriaTituloPagarDevolucao(2, double(kFornecedor), 350.4);
    EXPECT_TRUE(chave.isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")), 0);
    EXPECT_EQ(script.prompts().back().buttons, ui::mbYes | ui::mbNo) << "returns mode asks Yes or No only";
}

} // namespace
} // namespace zorva::pagar_test
