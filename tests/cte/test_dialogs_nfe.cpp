// The NF-e row dialog over the editor's NF-e list: a new key takes the CT-e's defaults and is
// written at once; keys that are not 44 characters long or already on the CT-e, or that the
// sender check refuses, are not written.
#include "test_dialogs_nfe_fixture.h"

#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

// Drives the modal row dialog through scripted input and checks the outcome in the messages shown,
// the open list and the CTE_DOCUMENTO table. The dialog tests first queue a script for the form
// and the answers to its prompts, then call NovoRegistro or AlteraRegistro, during which that
// script runs. The fixture ties together the list, its update statements, the CT-e row and a
// sender check that reports through chavesVerificadas. The last test needs no form, since it calls
// the functions that cut model and number out of a key.
const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");
const QString kTamanho =
    QStringLiteral("ATENÇÃO: A Chave de Acesso deve conter 44 caracteres numéricos. Por favor verifique!");

class DialogoNFe : public NFeDoCte {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it opens CT-e 100, the row campoCte() reads. That
        // reader looks at cte when it is called, so a later abreCte takes effect without
        // configuring the list again.
        NFeDoCte::SetUp();
        ConfiguraConsultaDocumentosNFe(lista, atualizacao, {campoCte(), [this] { validaRemetente(); }});
        reabreLista();
        dialogo = std::make_unique<TF_CteDetalheDocumentoNFe>(lista);
    }

    // The dialog was built on lista, so it is destroyed while the list is still alive.
    void TearDown() override { dialogo.reset(); }

    // Runs the query again, so that rows inserted directly in the database reach the list and a
    // test can compare stored values instead of those left in memory.
    void reabreLista()
    {
        lista.Close();
        lista.ParamByName(QStringLiteral("ID_CTE")).SetValue(100);
        lista.Open();
    }

    // Plays the sender check handed to the list. The key is recorded before any refusal, so
    // chavesVerificadas also holds refused keys; the exception then stops the save after the
    // warning has been shown.
    void validaRemetente()
    {
        chavesVerificadas << lista.FieldByName(QStringLiteral("NFE_CHAVE_ACESSO")).AsString();
        if (remetenteRecusa) {
            ui::MessageDlg(QStringLiteral("Operação não permitida!"), ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
    }

    // Types the key (and the PIN) into a new row and saves it; the refusal's message is
    // acknowledged and the dialog left without saving.
    void novaChaveRecusada(const QString& chave, const QString& mensagem)
    {
        // Registered before NovoRegistro because the script has to be waiting when the form opens.
        // The captured references stay valid, as the script runs inside that call.
        script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
            f.type(QStringLiteral("DBEChaveAcesso"), chave);
            script.acknowledge(mensagem);
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(f.isOpen()) << chave.toStdString();
            // A refusal must leave the row in Insert state with the typed key still unsaved, which
            // is why leaving the dialog asks the question answered with No.
            EXPECT_EQ(lista.State(), db::DatasetState::Insert);
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(lista);
    }

    db::Dataset lista;
    db::UpdateSql atualizacao;
    std::unique_ptr<TF_CteDetalheDocumentoNFe> dialogo;
    QStringList chavesVerificadas;
    bool remetenteRecusa = false;
};

TEST_F(DialogoNFe, ANewKeyIsWrittenWithTheCtesDefaultsAndItsInvoiceNumber)
{
    const QString chave = ChaveNFe(123456);
    script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
        EXPECT_EQ(dialogo->ActiveControl(), dialogo->DBEChaveAcesso);
        f.type(QStringLiteral("DBEChaveAcesso"), chave);
        f.type(QStringLiteral("DBEPin"), QStringLiteral("987"));
        f.type(QStringLiteral("DBEInscricaoEstadual"), QStringLiteral("isento"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista);

    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(chavesVerificadas, QStringList{chave});
    // Nothing saves after the dialog closes, so a row found here was written by B_Grava itself.
    // The typed "isento" is stored in capitals.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
                       QStringLiteral("ID_CTE_DOCUMENTO = 1 AND ID_CTE = 100 AND NFE_CHAVE_ACESSO = :CHAVE AND "
                                      "NFE_PIN = '987' AND MODELO_DOCUMENTO = '55' AND INSCRICAO_ESTADUAL = 'ISENTO'"),
                       {{"CHAVE", chave}}),
              1);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("NUMERO_NOTA_NFE")).AsString(), QStringLiteral("000123456"));
    reabreLista();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("NUMERO_NOTA_NFE")).AsString(), QStringLiteral("000123456"));
}

TEST_F(DialogoNFe, WithoutTheSendersModelTheRowTakesTheModelInsideTheKey)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET REMETENTE_MODELO_DOCUMENTO = NULL"));
    // SetUp has already read the row, so it is read again to make the null model visible to
    // campoCte(). The key carries 57 because the usual 55 could not be told from a default.
    abreCte(100);
    const QString chave = ChaveNFe(7, QStringLiteral("57"));
    script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
        f.type(QStringLiteral("DBEChaveAcesso"), chave);
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MODELO_DOCUMENTO FROM ZORVA_FIS.CTE_DOCUMENTO")), QVariant("57"));
}

TEST_F(DialogoNFe, KeysThatAreNotFortyFourCharactersLongAreRefusedBeforeAnyOtherCheck)
{
    const QString chave = ChaveNFe(1);
    // The two variants with a blank are 44 characters long as typed but are refused like the one
    // of 43: a blank at either end does not count towards the length.
    for (const QString& curta : {chave.left(43), chave.left(43) + QLatin1Char(' '), QStringLiteral(" ") + chave.left(43)})
        novaChaveRecusada(curta, kTamanho);
    EXPECT_EQ(tipoDaMensagem(kTamanho), ui::mtInformation);
    EXPECT_TRUE(chavesVerificadas.isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO")), 0);
}

TEST_F(DialogoNFe, FortyFourCharactersWithLettersPassTheLengthRule)
{
    // Three letters plus the remaining 41 digits keep the length at 44.
    const QString chave = QStringLiteral("NFE") + ChaveNFe(1).mid(3);
    script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
        f.type(QStringLiteral("DBEChaveAcesso"), chave);
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista);
    EXPECT_EQ(chavesDoCte(100), QStringList{chave});
}

TEST_F(DialogoNFe, AKeyAlreadyOnTheCteIsRefusedButOnAnotherCteItIsNot)
{
    const QString chave = ChaveNFe(1);
    // CT-e 200 holds the key first, so the save on CT-e 100 shows that the search for duplicates
    // stays within one CT-e. The second attempt then meets the row just written.
    insereCte(200, {});
    insereNFe(50, 200, chave);
    script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
        f.type(QStringLiteral("DBEChaveAcesso"), chave);
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista);
    ASSERT_EQ(chavesDoCte(100), QStringList{chave});

    const QString vinculada = QStringLiteral("Atenção! A NFe chave ") + chave
                              + QStringLiteral(" informada ja esta vinculada ao CTe. Por favor, verifique.");
    novaChaveRecusada(chave, vinculada);
    EXPECT_EQ(tipoDaMensagem(vinculada), ui::mtError);
    EXPECT_EQ(chavesDoCte(100), QStringList{chave});
}

TEST_F(DialogoNFe, ChangingOnlyThePinOfAStoredKeySaves)
{
    const QString chave = ChaveNFe(1);
    // The stored row carries the key itself, so the duplicate check must leave out the row being
    // edited, or no stored NF-e could be changed.
    insereNFe(50, 100, chave);
    reabreLista();
    script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
        f.type(QStringLiteral("DBEPin"), QStringLiteral("42"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(lista);
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NFE_PIN FROM ZORVA_FIS.CTE_DOCUMENTO WHERE ID_CTE_DOCUMENTO = 50")),
              QVariant("42"));
}

TEST_F(DialogoNFe, TheSenderCheckCanRefuseTheKey)
{
    remetenteRecusa = true;
    novaChaveRecusada(ChaveNFe(1), QStringLiteral("Operação não permitida!"));
    EXPECT_EQ(chavesVerificadas, QStringList{ChaveNFe(1)});
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO")), 0);
}

TEST_F(DialogoNFe, ThePinTakesDigitsOnly)
{
    script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& f) {
        f.type(QStringLiteral("DBEPin"), QStringLiteral("1a2-3 4.5"));
        EXPECT_EQ(dialogo->DBEPin->text(), QStringLiteral("12345"));
        // Backspace has to pass the digit filter too, or a typed PIN could not be corrected.
        f.pressKey(Qt::Key_Backspace);
        EXPECT_EQ(dialogo->DBEPin->text(), QStringLiteral("1234"));
        script.answer(ui::mrNo, kDadosAlterados);
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(lista);
}

// The model takes characters 21 and 22 of the key and the number 26 to 34. Two leading blanks make
// the model read characters 19 and 20 instead, the end of the CNPJ 11222333000181, hence 81. A
// text too short to reach the model gives an empty result.
TEST(ChaveAcesso, ModelAndNumberInsideTheKey)
{
    const QString chave = ChaveNFe(987654321, QStringLiteral("57"));
    EXPECT_EQ(modeloDocumentoChaveAcesso(chave), QStringLiteral("57"));
    EXPECT_EQ(NumeroNotaChaveAcesso(chave), QStringLiteral("987654321"));
    // read as typed: leading blanks shift the positions
    EXPECT_EQ(modeloDocumentoChaveAcesso(QStringLiteral("  ") + chave), QStringLiteral("81"));
    EXPECT_EQ(modeloDocumentoChaveAcesso(QStringLiteral("   ")), QString());
    EXPECT_EQ(modeloDocumentoChaveAcesso(QString()), QString());
}

} // namespace
} // namespace zorva::cte_test
