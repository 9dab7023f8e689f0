/*
 * Checks the dialog for the invoices of a CT-e: what a save writes, what can stop it, which fields
 * the company's parameters show, and how the pickup place is filled or emptied. The fixture hangs
 * two callbacks on contexto, one counting the refreshes of the document pages and one that can
 * refuse the sender. The postal-code tests add a fake service, which F_CEP and the dialog query in
 * place of a real one. Actions for a modal form are queued first and run when NovoRegistro,
 * AlteraRegistro or a button opens that form.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheDocumento.h"
#include "shell/IQVDCep.h"
#include "shell/U_CEP.h"
#include "fakes/FakeCep.h"
#include "fakes/FakeSoap.h"

namespace zorva::cte_test {

namespace {

const fakes::FakeCepEntry kPaulista{"3550308", "01310100", "AVENIDA PAULISTA", "SP", "SAO PAULO", "BELA VISTA"};
const fakes::FakeCepEntry kXV{"4106902", "80020310", "RUA XV DE NOVEMBRO", "PR", "CURITIBA", "CENTRO"};

// The editor's F_CEP, asking the fake postal-code service.
class ServicoCep {
public:
    ServicoCep()
    {
        // The fake service gets its entries and the environment its variables before TF_CEP is
        // constructed, so the form finds them however early it reads them.
        RegistraIQVDCep();
        servico.add(kPaulista);
        servico.add(kXV);
        qputenv("ZORVA_CEP_SERVER", servico.baseUrl().toUtf8());
        qputenv("ZORVA_CEP_AUTH_HASH", "hash-da-instalacao");
        qputenv("ZORVA_CEP_INFO", "modulo-cte");
        F_CEP = new TF_CEP;
    }
    ~ServicoCep()
    {
        // The global is set to null before the form is freed, so nothing that runs during its
        // destruction can reach it through F_CEP. The member servico is destroyed after this body,
        // so the service is still there while the form goes away.
        std::exchange(F_CEP, nullptr)->Free();
        // The environment belongs to the whole process; without this, later tests would inherit
        // the settings of a service that no longer exists.
        for (const char* nome : {"ZORVA_CEP_SERVER", "ZORVA_CEP_AUTH_HASH", "ZORVA_CEP_INFO"})
            qunsetenv(nome);
    }
    fakes::FakeCep servico;
};

// A stored invoice of the CT-e with a pickup place of its own.
const Values kNotaComRetirada{
    {"ID_CTE_DOCUMENTO", 40},        {"ID_CTE", 100},
    {"MODELO_DOCUMENTO", "01"},      {"SERIE", "1"},
    {"NUMERO", "881"},               {"VALOR_TOTAL", 900},
    {"DATA_PREVISAO_ENTREGA", QDateTime(QDate(2024, 5, 20), QTime())},
    {"RETIRADA_DIFERENTE", 1},       {"RETIRADA_CNPJ", "11222333000181"},
    {"RETIRADA_RAZAO_SOCIAL", "ARMAZEM SUL"}, {"RETIRADA_ENDERECO", "RUA A"},
    {"RETIRADA_NUMERO", "10"},       {"RETIRADA_BAIRRO", "CENTRO"},
    {"RETIRADA_CIDADE", "CURITIBA"}, {"RETIRADA_UF", "PR"},
    {"RETIRADA_CIDADE_COD_IBGE", 4106902}, {"RETIRADA_CEP", "80020-310"},
};

// SetUp leaves the list closed here. Each test opens it with grupo.abre() or notaComRetirada(), so
// that stored rows can be inserted first and the first refresh of the pages can be counted.
class DialogoDocumento : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        // Both callbacks are in place before the dialog receives contexto. They capture the
        // fixture, which owns the dialog and so outlives it.
        contexto.configuraAbasDocumentos = [this] { ++abas; };
        contexto.validaRemetenteDocumento = [this] {
            // The flag is read at each call, so a test can lift the refusal while the dialog is
            // still open. Abort is thrown after the message and stops the save.
            if (recusaRemetente) {
                ui::MessageDlg(QStringLiteral("NF informada difere do Remetente!"), ui::mtWarning, ui::mbOK);
                throw ui::Abort();
            }
        };
        dialogo = std::make_unique<TF_CteDetalheDocumento>(contexto, grupo.fonte);
    }

    // Inserts before opening, as an open list would not show the new row.
    void notaComRetirada()
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), kNotaComRetirada);
        grupo.abre();
    }

    // Reads the stored rows, unlike valor(), which reads the current row of the list with its
    // unsaved changes.
    QStringList notas(const char* colunas)
    {
        return gravados(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QLatin1String(colunas), QStringLiteral("ID_CTE_DOCUMENTO"));
    }

    QString valor(const char* campo) { return grupo.consulta.FieldByName(QLatin1String(campo)).AsString(); }

    // The result is dereferenced without a check, so w must be a widget that has a ui::TControl
    // behind it.
    ui::TControl& controle(QWidget* w) { return *ui::controlOf(w); }

    int abas = 0;
    bool recusaRemetente = false;
    GrupoCte grupo{&TF_CteDetalheDocumento::ConfiguraConsulta};
    std::unique_ptr<TF_CteDetalheDocumento> dialogo;
};

TEST_F(DialogoDocumento, ANewInvoiceTakesTheSendersModelAndNoPickupPlace)
{
    grupo.abre();
    script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
        // The model comes before the series in the row but is already filled, so typing starts at
        // the series.
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtSerie);
        f.type(QStringLiteral("edtSerie"), QStringLiteral("2"));
        f.type(QStringLiteral("edtNumero"), QStringLiteral("4471"));
        f.type(QStringLiteral("edtTotalNota"), QStringLiteral("1250,4"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    // The 1 after the CT-e's 100 is the model, which was not typed. The last column is 0 and not
    // null, although the pickup box was not touched.
    EXPECT_EQ(notas("ID_CTE, MODELO_DOCUMENTO, SERIE, NUMERO, VALOR_TOTAL, RETIRADA_DIFERENTE"),
              QStringList({"100|1|2|4471|1250,4|0"}));
}

TEST_F(DialogoDocumento, AChangedInvoiceKeepsTheDeliveryForecastItDoesNotWrite)
{
    notaComRetirada();
    script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
        redigita(f, QStringLiteral("edtNumero"), QStringLiteral("882"));
        // Empties the forecast in the row but not in the table. The update leaves this column out,
        // so the stored 20/05/2024 must survive while the number changes to 882.
        grupo.consulta.FieldByName(QStringLiteral("DATA_PREVISAO_ENTREGA")).Clear();
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    EXPECT_EQ(notas("NUMERO, DATA_PREVISAO_ENTREGA"), QStringList({"882|20/05/2024"}));
}

TEST_F(DialogoDocumento, TheSenderCheckRunsBeforeTheSaveAndTheDocumentPagesFollowTheList)
{
    grupo.abre();
    // Opening the list already counts as one refresh. From here the refused save adds nothing, the
    // accepted one makes 2 and the deletion makes 3.
    EXPECT_EQ(abas, 1);
    recusaRemetente = true;
    script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
        f.type(QStringLiteral("edtNumero"), QStringLiteral("7"));
        script.acknowledge(QStringLiteral("NF informada difere do Remetente!"));
        f.click(QStringLiteral("B_Grava"));
        // A refusal leaves the dialog open with nothing stored and the pages not refreshed, so the
        // same entry can be saved with the second click.
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO")), 0);
        EXPECT_EQ(abas, 1);
        recusaRemetente = false;
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_EQ(notas("NUMERO"), QStringList({"7"}));
    EXPECT_EQ(abas, 2);

    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    dialogo->ExcluiRegistro(grupo.consulta, true, 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO")), 0);
    EXPECT_EQ(abas, 3);
}

TEST_F(DialogoDocumento, TheIssuersCnpjAndRegistrationShowOnlyWhereTheCompanyValidatesAndRequiresThem)
{
    struct Caso {
        QVariant valida;
        QVariant obrigatorio;
        bool exibe;
    };
    // Both parameters must be 1 for the fields to show; one of them alone is not enough, and null
    // counts as not set.
    const Caso casos[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {QVariant(), QVariant(), false}};
    grupo.abre();
    for (const Caso& caso : casos) {
        // Replaces the parameters on each turn, so that the company has one row with the values of
        // the case.
        db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.PARAMETROS"));
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"VALIDA_DADOS_DOC_FISCAL", caso.valida},
                                                           {"OBRIGATORIO_DADOS_DOC_FISCAL", caso.obrigatorio}});
        script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
            // In Qt, isVisible() is true only while the parent window is shown too, so this must
            // be asked inside the open dialog.
            for (const char* nome : {"edtCnpj", "edtInscricaoEstadual"})
                EXPECT_EQ(f.find<QWidget>(QLatin1String(nome)).isVisible(), caso.exibe) << nome;
            EXPECT_EQ(dialogo->lblCnpj->isVisible(), caso.exibe);
            EXPECT_EQ(dialogo->lblInscricaoEstadual->isVisible(), caso.exibe);
            f.click(QStringLiteral("B_Sair"));
        });
        // The actions above run inside NovoRegistro, so this answer is still in time for the
        // question that B_Sair raises.
        script.answer(ui::mrNo, kDadosAlterados);
        dialogo->NovoRegistro(grupo.consulta);
    }
    EXPECT_TRUE(script.scriptDone());
}

// Clearing the box acts on the stored row: the pickup fields turn read-only and the save empties
// them.
TEST_F(DialogoDocumento, ClearingThePickupBoxEmptiesTheAddressButKeepsTheCepAndCityCode)
{
    notaComRetirada();
    script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
        EXPECT_TRUE(dialogo->ckbRetiradaDiferente->Checked());
        EXPECT_FALSE(controle(dialogo->edtRetiradaEndereco).ReadOnly());
        EXPECT_EQ(controle(dialogo->edtRetiradaEndereco).Color(), ui::clWindow);
        EXPECT_TRUE(dialogo->btnPesquisaCep->isEnabled());
        f.click(QStringLiteral("ckbRetiradaDiferente"));
        // The casts give the braced list a single element type, without which the loop could not
        // deduce it.
        for (QWidget* campo : {static_cast<QWidget*>(dialogo->edtRetiradaCnpj), static_cast<QWidget*>(dialogo->edtRetiradaCep),
                               static_cast<QWidget*>(dialogo->edtRetiradaNumero)}) {
            EXPECT_TRUE(controle(campo).ReadOnly()) << campo->objectName().toStdString();
            EXPECT_EQ(controle(campo).Color(), ui::clMenu) << campo->objectName().toStdString();
        }
        EXPECT_FALSE(dialogo->btnPesquisaCep->isEnabled());
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    // Of the ten columns the box gives 0, the seven from the CNPJ to the state come back empty,
    // and the CEP and the city code keep their values.
    EXPECT_EQ(notas("RETIRADA_DIFERENTE, RETIRADA_CNPJ, RETIRADA_RAZAO_SOCIAL, RETIRADA_ENDERECO, RETIRADA_NUMERO, "
                    "RETIRADA_BAIRRO, RETIRADA_CIDADE, RETIRADA_UF, RETIRADA_CEP, RETIRADA_CIDADE_COD_IBGE"),
              QStringList({"0||||||||80020-310|4106902"}));
}

// The stored invoice has the pickup box marked, which opens the other address fields for typing.
// City and state stay read-only even then, as they are filled from the CEP.
TEST_F(DialogoDocumento, CityAndStateOfThePickupPlaceAreNeverTyped)
{
    notaComRetirada();
    script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
        for (QWidget* campo : {static_cast<QWidget*>(dialogo->edtRetiradaCidade), static_cast<QWidget*>(dialogo->cbbRetiradaUf)}) {
            EXPECT_TRUE(controle(campo).ReadOnly());
            EXPECT_EQ(controle(campo).Color(), ui::clMenu);
        }
        EXPECT_EQ(dialogo->cbbRetiradaUf->count(), 27);
        // Nothing was changed, so no question about unsaved data is queued for this exit.
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    EXPECT_TRUE(script.scriptDone());
}

class DialogoDocumentoCep : public DialogoDocumento {
protected:
    // Opens a new invoice with the pickup box marked and runs `passos` on it; the dialog is left
    // without saving.
    void comRetirada(const std::function<void(FormDriver&)>& passos)
    {
        grupo.abre();
        script.onModal(QStringLiteral("F_CteDetalheDocumento"), [&](FormDriver& f) {
            f.click(QStringLiteral("ckbRetiradaDiferente"));
            passos(f);
            // Queued after the steps, so that it comes behind the messages the steps themselves
            // expect.
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(grupo.consulta);
    }

    // As a member it is constructed before SetUp runs, so the service and F_CEP exist by the time
    // the dialog is built.
    ServicoCep cep;
};

TEST_F(DialogoDocumentoCep, LeavingTheCepFillsThePickupAddressOrKeepsTheFocusWithTheError)
{
    struct Caso {
        const char* digitado;
        // Without a value the fake answers from its own entries; with one, that answer is returned
        // whatever the CEP is.
        std::optional<fakes::FakeAnswer> resposta;
        QString erro;
        const char* endereco; // street, district, city, state, city code
    };
    // The first CEP is known to the fake and the second is not. The third is known, but the call
    // itself fails, which must give a different message and fill nothing.
    const Caso casos[] = {
        {"01310100", {}, {}, "AVENIDA PAULISTA|BELA VISTA|SAO PAULO|SP|3550308"},
        {"99999999", {}, QStringLiteral("CEP não encontrado!"), "||||"},
        {"01310100", fakes::soapFault("soap:Server", "fora do ar"), QStringLiteral("Falha na Comunicação!"), "||||"},
    };
    for (const Caso& caso : casos) {
        if (caso.resposta)
            cep.servico.answerWith(*caso.resposta);
        comRetirada([&](FormDriver& f) {
            redigita(f, QStringLiteral("edtRetiradaCep"), QLatin1String(caso.digitado));
            if (!caso.erro.isEmpty())
                script.acknowledge(caso.erro);
            // Leaving the CEP starts the query. The field chosen here is not where the focus
            // should end: it goes on to the number after a success and back to the CEP after an
            // error.
            f.focus(QStringLiteral("edtRetiradaRazaoSocial"));
            script.advance(0);
            const QStringList endereco{valor("RETIRADA_ENDERECO"), valor("RETIRADA_BAIRRO"), valor("RETIRADA_CIDADE"),
                                       valor("RETIRADA_UF"), valor("RETIRADA_CIDADE_COD_IBGE")};
            // Read from the list's row, not from the table, since the dialog is left without
            // saving. Five empty values join to "||||".
            EXPECT_EQ(endereco.join(u'|'), caso.endereco) << caso.digitado;
            QWidget* foco = caso.erro.isEmpty() ? dialogo->edtRetiradaNumero : dialogo->edtRetiradaCep;
            EXPECT_EQ(f.form().ActiveControl(), foco) << caso.digitado;
            if (!caso.erro.isEmpty()) {
                EXPECT_EQ(tipoDaMensagem(caso.erro), ui::mtError);
                // The CEP is checked again whenever it is left: an empty one lets the dialog go.
                grupo.consulta.FieldByName(QStringLiteral("RETIRADA_CEP")).Clear();
            }
        });
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoDocumentoCep, LeavingAnEmptyCepAsksNothing)
{
    comRetirada([&](FormDriver& f) {
        f.focus(QStringLiteral("edtRetiradaCep"));
        f.focus(QStringLiteral("edtRetiradaEndereco"));
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtRetiradaEndereco);
    });
    // The fake records its calls, so an empty list proves that no query was sent, not merely that
    // no message appeared.
    EXPECT_TRUE(cep.servico.calls().isEmpty());
}

TEST_F(DialogoDocumentoCep, TheCepSearchFillsThePickupAddressAndACancelledOneChangesNothing)
{
    comRetirada([&](FormDriver& f) {
        // Queued from within the actions of the outer dialog, because F_CEP opens on top of it at
        // the click that follows.
        script.onModal(QStringLiteral("F_CEP"), [](FormDriver& c) { c.click(QStringLiteral("B_Cancela")); });
        f.click(QStringLiteral("btnPesquisaCep"));
        EXPECT_EQ(valor("RETIRADA_CEP"), "");
        script.onModal(QStringLiteral("F_CEP"), [](FormDriver& c) {
            // Typed in lower case on purpose: the search must still find the entry of PR, the only
            // one of the two in that state.
            c.type(QStringLiteral("edtUf"), QStringLiteral("pr"));
            c.click(QStringLiteral("B_Localiza"));
            c.click(QStringLiteral("B_OK"));
        });
        f.click(QStringLiteral("btnPesquisaCep"));
        // The fake holds the CEP as 80020310, while the row receives it with the hyphen.
        EXPECT_EQ(QStringList({valor("RETIRADA_CEP"), valor("RETIRADA_ENDERECO"), valor("RETIRADA_CIDADE"),
                               valor("RETIRADA_CIDADE_COD_IBGE")}),
                  QStringList({"80020-310", "RUA XV DE NOVEMBRO", "CURITIBA", "4106902"}));
        // The search gives no house number, so the focus goes to the field that is still to be
        // typed.
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtRetiradaNumero);
    });
    EXPECT_TRUE(script.messages().filter(QStringLiteral("Falha")).isEmpty());
}

} // namespace

} // namespace zorva::cte_test
