// The payer options of a substitute CT-e: each selection keeps its flag column, its key and
// paper-document columns and the look of its fields in step, and the release refuses an option
// whose data was not typed.
#include "test_editor_fixture.h"

#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

// The two paper-document helpers have to agree: papelPreenchido writes exactly these seven columns
// and papelVazio expects null in each of them. A column added to one list alone would either go
// unchecked or be checked without having held anything.
const char* const kPapel[] = {"CTESUB_CNPJ", "CTESUB_MODELO_DOCUMENTO", "CTESUB_SERIE", "CTESUB_SUBSERIE",
                              "CTESUB_NUMERO_DOCUMENTO", "CTESUB_VALOR_DOCUMENTO", "CTESUB_DATA_EMISSAO"};
// Both keys have 44 characters but different digits, so a key that ends up in the other option's
// column fails the comparison.
const QString kChaveCte = QString(44, QLatin1Char('1'));
const QString kChaveNfe = QString(44, QLatin1Char('2'));

// Each test starts from one CT-e with TIPO_CTE 3 and no option chosen; the tests that need a
// stored option add it by SQL before the editor opens.
class Substituto : public Editor {
protected:
    static constexpr qint64 kId = 9001;

    void SetUp() override
    {
        Editor::SetUp();
        cte(kId, {{"TIPO_CTE", 3}});
    }

    // Writes to the dataset's fields directly instead of typing in the controls, so the record
    // must be open for editing and the paper option already selected: moving to another option
    // clears these columns. The document value is deliberately 0.0, which has to count as filled
    // in when the CT-e is released.
    void papelPreenchido()
    {
        const Values valores{{"CTESUB_CNPJ", "11222333000181"}, {"CTESUB_MODELO_DOCUMENTO", "01"},
                             {"CTESUB_SERIE", "1"}, {"CTESUB_SUBSERIE", "2"}, {"CTESUB_NUMERO_DOCUMENTO", 55},
                             {"CTESUB_VALOR_DOCUMENTO", 0.0}, {"CTESUB_DATA_EMISSAO", hoje}};
        for (const auto& [coluna, v] : valores)
            console->MainTable->FieldByName(coluna).SetValue(v);
    }

    // The arguments follow the order of the checks: the payer's two kinds first, then CT-e key,
    // NF-e key and paper data. A null column reads as 0 here, so an unset flag and a cleared one
    // look the same.
    void flags(int contribuinte, int naoContribuinte, int cte, int nfe, int papel)
    {
        EXPECT_EQ(valor("CTESUB_CONTRIBUINTE").toInt(), contribuinte);
        EXPECT_EQ(valor("CTESUB_NAO_CONTRIBUINTE").toInt(), naoContribuinte);
        EXPECT_EQ(valor("CTESUB_CHV_CTE_EMITIDO_TOMADOR").toInt(), cte);
        EXPECT_EQ(valor("CTESUB_CHV_NFE_EMITIDO_TOMADOR").toInt(), nfe);
        EXPECT_EQ(valor("CTESUB_INF_NFE_CTE_TOMADOR").toInt(), papel);
    }

    // Asks for null, not for an empty or zero value: a CTESUB_VALOR_DOCUMENTO left at 0 would
    // fail.
    void papelVazio()
    {
        for (const char* coluna : kPapel)
            EXPECT_TRUE(valor(coluna).isNull()) << coluna;
    }
};

TEST_F(Substituto, ATaxpayerWithoutADocumentOptionGetsTheCteKeyOption)
{
    altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
        // Only the kind of payer is clicked; the CT-e key option has to come selected with it,
        // flag included, which gives 1, 0, 1, 0, 0 below.
        e.rdbTomadorContribuinte->click();
        EXPECT_TRUE(e.rdbChaveAcessoCteTomador->isChecked());
        EXPECT_TRUE(e.grpTomadorContribuinte->isEnabled());
        EXPECT_TRUE(e.dbeChaveAcessoCteEmitidoTomador->isEnabled());
        EXPECT_FALSE(e.dbeChaveAcessoCteEmitidoTomador->isReadOnly());
        EXPECT_TRUE(e.dbeChaveAcessoNfeEmitidoTomador->isReadOnly());
        EXPECT_FALSE(e.grpTomadorNaoContribuinte->isEnabled());
        flags(1, 0, 1, 0, 0);
        descarta(f);
    });
}

TEST_F(Substituto, MovingBetweenDocumentOptionsClearsWhatIsLeft)
{
    altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
        e.rdbTomadorContribuinte->click();
        e.rdbChaveAcessoNfeTomador->click();
        define("CTESUB_CH_ACESSO_NFE", kChaveNfe);
        // The NF-e key was stored while its own option was selected, so the null checked next can
        // only come from this move.
        e.rdbChaveAcessoCteTomador->click();
        EXPECT_TRUE(valor("CTESUB_CH_ACESSO_NFE").isNull());
        flags(1, 0, 1, 0, 0);

        e.rdbInfNfeCteTomador->click();
        papelPreenchido();
        EXPECT_FALSE(e.dbeCTESUBSUBSERIE->isReadOnly());
        // Leaving the paper option has to empty its seven columns as well as disable its group.
        e.rdbChaveAcessoCteTomador->click();
        papelVazio();
        EXPECT_FALSE(e.grpInformacaoSubstuicaoTomador->isEnabled());
        descarta(f);
    });
}

TEST_F(Substituto, ANonTaxpayerClearsEveryDocumentOptionAndItsData)
{
    altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
        e.rdbTomadorContribuinte->click();
        define("CTESUB_CH_ACESSO_CTE", kChaveCte);
        e.rdbInfNfeCteTomador->click();
        papelPreenchido();
        e.rdbTomadorNaoContribuinte->click();
        // No document option may stay selected for a non-taxpayer, not even the paper one that was
        // chosen last.
        for (auto* opcao : {e.rdbChaveAcessoCteTomador, e.rdbChaveAcessoNfeTomador, e.rdbInfNfeCteTomador})
            EXPECT_FALSE(opcao->isChecked()) << opcao->objectName().toStdString();
        EXPECT_FALSE(e.rdbTomadorContribuinte->isChecked());
        flags(0, 1, 0, 0, 0);
        EXPECT_TRUE(valor("CTESUB_CH_ACESSO_CTE").isNull());
        papelVazio();
        EXPECT_TRUE(e.grpTomadorNaoContribuinte->isEnabled());
        EXPECT_FALSE(e.dbeChaveAcessoCteAnulacao->isReadOnly());

        // The same rule the other way round: the annulment key belongs to the non-taxpayer, so
        // going back to taxpayer clears it and locks its field.
        define("CTESUB_CH_ACESSO_ANULACAO", kChaveCte);
        e.rdbTomadorContribuinte->click();
        EXPECT_TRUE(valor("CTESUB_CH_ACESSO_ANULACAO").isNull());
        EXPECT_TRUE(e.dbeChaveAcessoCteAnulacao->isReadOnly());
        descarta(f);
    });
}

TEST_F(Substituto, ShowingACteWritesNoColumn)
{
    // The option is stored before the editor opens, so what the editor shows comes from the row
    // and not from a click. If opening applied the CT-e default that a click on the taxpayer
    // option brings, the NF-e key would be cleared as in a move between options.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET CTESUB_CONTRIBUINTE = 1, CTESUB_CHV_NFE_EMITIDO_TOMADOR = 1, "
                           "CTESUB_CH_ACESSO_NFE = :nfe WHERE ID_CTE = :id"),
            {{"nfe", kChaveNfe}, {"id", kId}});
    altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
        EXPECT_TRUE(e.rdbTomadorContribuinte->isChecked());
        EXPECT_TRUE(e.rdbChaveAcessoNfeTomador->isChecked());
        EXPECT_FALSE(e.dbeChaveAcessoNfeEmitidoTomador->isReadOnly());
        EXPECT_EQ(valor("CTESUB_CH_ACESSO_NFE").toString(), kChaveNfe);
        // Leaves by the plain exit instead of descarta, because showing the CT-e must leave no
        // change to discard.
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Substituto, TheIssuersCnpjNeedsFourteenDigits)
{
    struct Caso {
        QString texto;
        bool aceito;
    };
    // Punctuation does not count. An empty text passes, 11.222.333/0001 has 12 digits and is
    // refused, the full number has 14 and passes. The last text has 15 digits and is expected to
    // pass too, so these cases refuse only a number that is too short.
    const Caso casos[] = {{QString(), true},
                          {QStringLiteral("11.222.333/0001"), false},
                          {QStringLiteral("11.222.333/0001-81"), true},
                          {QStringLiteral("112223330001811"), true}};
    const QString aviso = QStringLiteral("É necessário informar um CNPJ válido com 14 digitos! Por favor verifique!");
    altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
        e.rdbTomadorContribuinte->click();
        e.rdbInfNfeCteTomador->click();
        for (const Caso& c : casos) {
            // Column and control are both set because the exit handler is called directly, without
            // a real focus change. An empty text goes in as null.
            define("CTESUB_CNPJ", c.texto.isEmpty() ? QVariant() : QVariant(c.texto));
            e.dbeCNPJEmitente->setText(c.texto);
            // The reply has to be scripted before the handler runs, since the message appears
            // during the call.
            if (!c.aceito)
                script.acknowledge(aviso);
            bool aceito = true;
            try {
                e.dbeCNPJEmitenteExit(e.dbeCNPJEmitente);
            } catch (const ui::Abort&) {
                aceito = false;
            }
            EXPECT_EQ(aceito, c.aceito) << c.texto.toStdString();
            // The typed text was put in the column above, so a null after a refusal shows that the
            // handler cleared it: null for the empty and the 12-digit text, a value for the other
            // two.
            EXPECT_EQ(valor("CTESUB_CNPJ").isNull(), c.texto.isEmpty() || !c.aceito) << c.texto.toStdString();
        }
        descarta(f);
    });
}

TEST_F(Substituto, TheReleaseRefusesAnOptionWhoseDataIsMissing)
{
    const QString semCte = QStringLiteral("Atenção! Foi marcada a opção de Chave de CTe substituto Emitido pelo Tomador "
                                          "e o mesmo não foi preenchido! Por Favor verifique!");
    const QString semNfe = QStringLiteral("Atenção! Foi marcada a opção de Chave de NFe Emitido pelo Tomador e o "
                                          "mesmo não foi preenchido! Por Favor verifique!");
    const QString semPapel = QStringLiteral("Atenção! Foi marcada a opção de Informações NF ou CT emitido pelo "
                                            "Tomador as informações não foram preenchidas! Por Favor verifique!");
    // An empty mensagem means the release is accepted, and an empty foco means the focus is not
    // checked.
    struct Caso {
        const char* nome;
        std::function<void(TF_CteDetalhe&)> prepara;
        QString mensagem;
        // The field the refusal leaves the focus in.
        std::function<QWidget*(const TF_CteDetalhe&)> foco;
    };
    const std::vector<Caso> casos = {
        {"no option", [](TF_CteDetalhe&) {}, {}, {}},
        {"CT-e key missing", [](TF_CteDetalhe& e) { e.rdbTomadorContribuinte->click(); }, semCte,
         [](const TF_CteDetalhe& e) { return e.dbeChaveAcessoCteEmitidoTomador; }},
        {"CT-e key typed",
         [this](TF_CteDetalhe& e) {
             e.rdbTomadorContribuinte->click();
             define("CTESUB_CH_ACESSO_CTE", kChaveCte);
         },
         {}, {}},
        {"NF-e key missing",
         [](TF_CteDetalhe& e) {
             e.rdbTomadorContribuinte->click();
             e.rdbChaveAcessoNfeTomador->click();
         },
         semNfe, [](const TF_CteDetalhe& e) { return e.dbeChaveAcessoNfeEmitidoTomador; }},
        {"paper data without sub-series, value 0",
         [this](TF_CteDetalhe& e) {
             e.rdbTomadorContribuinte->click();
             e.rdbInfNfeCteTomador->click();
             papelPreenchido();
             // Everything is filled in first and one column emptied afterwards, so that column
             // alone decides. The sub-series may be missing and the value may be 0.
             define("CTESUB_SUBSERIE", QVariant());
         },
         {}, {}},
        {"paper data without date",
         [this](TF_CteDetalhe& e) {
             e.rdbTomadorContribuinte->click();
             e.rdbInfNfeCteTomador->click();
             papelPreenchido();
             // Unlike the sub-series, the issue date is required, and the refusal leaves the focus
             // in its field.
             define("CTESUB_DATA_EMISSAO", QVariant());
         },
         semPapel, [](const TF_CteDetalhe& e) { return e.dbeCTESUBDATAEMISSAO; }},
        {"non-taxpayer without annulment key", [](TF_CteDetalhe& e) { e.rdbTomadorNaoContribuinte->click(); }, {}, {}},
    };
    for (const Caso& c : casos) {
        abreConsole();
        altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
            c.prepara(e);
            // The tabs are turned from the outermost to the innermost, so that the field a refusal
            // sends the focus to is on a page being shown.
            escolhe(e.pcPrincipal, e.tbsDados);
            escolhe(e.pcDados, e.tbsCteNormal);
            escolhe(e.pcCteNormal, e.tbsCteSubstituicao);
            if (!c.mensagem.isEmpty())
                script.acknowledge(c.mensagem);
            bool aceito = true;
            try {
                e.validaCTeSubstituto();
            } catch (const ui::Abort&) {
                aceito = false;
            }
            EXPECT_EQ(aceito, c.mensagem.isEmpty()) << c.nome;
            if (c.foco) {
                // Lets pending focus events run before the active control is read.
                QCoreApplication::processEvents();
                EXPECT_EQ(e.ActiveControl(), c.foco(e)) << c.nome;
            }
            // The case "no option" touches nothing and leaves by the plain exit; a case that
            // clicked an option has a changed record to discard.
            if (RegistroAlterado(console->MainTable))
                descarta(f);
            else
                f.click(QStringLiteral("B_Sair"));
        });
    }
}

TEST_F(Substituto, InBrowseTheOptionsOnlyChangeTheLookOfTheFields)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET CTESUB_CONTRIBUINTE = 1, CTESUB_CHV_CTE_EMITIDO_TOMADOR = 1, "
                           "CTESUB_CH_ACESSO_CTE = :cte WHERE ID_CTE = :id"),
            {{"cte", kChaveCte}, {"id", kId}});
    altera(kId, [&](FormDriver& f, TF_CteDetalhe& e) {
        // Cancelling takes the dataset out of editing while the editor stays open. The ASSERT
        // below leaves only this lambda if it fails, not the whole test.
        console->MainTable->Cancel();
        ASSERT_EQ(console->MainTable->State(), db::DatasetState::Browse);
        e.rdbTomadorNaoContribuinte->click();
        EXPECT_TRUE(e.grpTomadorNaoContribuinte->isEnabled());
        EXPECT_FALSE(e.grpTomadorContribuinte->isEnabled());
        EXPECT_TRUE(e.dbeChaveAcessoCteEmitidoTomador->isReadOnly());
        // The screen now shows a non-taxpayer, yet the columns keep the stored taxpayer flag 1,
        // the other flag 0 and the CT-e key: outside editing a click must not write or clear data.
        EXPECT_EQ(valor("CTESUB_CH_ACESSO_CTE").toString(), kChaveCte);
        EXPECT_EQ(valor("CTESUB_CONTRIBUINTE").toInt(), 1);
        EXPECT_EQ(valor("CTESUB_NAO_CONTRIBUINTE").toInt(), 0);
        EXPECT_TRUE(script.messages().isEmpty());
        f.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::cte_test
