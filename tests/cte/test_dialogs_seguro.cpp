/*
 * Tests the insurance of a CT-e: which rows its dialog saves as authorised, which it saves
 * unauthorised with a warning, which it refuses, and how a user authorises a stored row later.
 * Tests queue their answers and dialog handlers in script, call NovoRegistro, AlteraRegistro or
 * AutorizaSeguro, then read the table back as text. The first fixture supplies contracts, a
 * dataset group and the dialog built on it; the second adds a login and an issuer's row that still
 * needs authorising.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheSeguro.h"
#include "dbside/routines/Credentials.h"
#include "shell/U_Login.h"

namespace zorva::cte_test {

namespace {

const QString kContrato = QStringLiteral("Atenção! Não existe nenhum Contrato de Seguro vigente para esta Seguradora! "
                                         "Verifique o cadastro de Transportadora!");
const QString kSemSeguradora = QStringLiteral("É Necessário Informar a Seguradora!");
const QString kLimite = QStringLiteral("Atenção! O valor da carga ultrapassou o limite de garantia do seguro "
                                       "100.000,00! Para manifestar este CTe o seguro deverá ser autorizado pelo "
                                       "responsável. ");

// Carrier 910 is the issuer (entity 10): a contract with insurer 7 valid for a month, limit
// 100000.00, and one with insurer 8 that expired yesterday. Insurer 9 has no contract at all.
class DialogoSeguro : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        // Contract dates are counted from the database's own current day at midnight, not from the
        // machine's clock, so the one that ended yesterday is expired by the database's calendar.
        const QDateTime hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
        for (const auto& [id, nome] : {std::pair{7, "PORTO SUL SEGUROS"}, {8, "VENCIDA SEGUROS"}, {9, "AVULSA SEGUROS"}})
            db.insert(QStringLiteral("ZORVA_FIS.SEGURADORA"), {{"ID_SEGURADORA", id}, {"NOME", nome}});
        db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"), {{"SEQUENCIAL_TRANSPORTADORA", 910}, {"ID_ENTIDADE", 10}});
        contrato(1, 7, hoje.addDays(30));
        contrato(2, 8, hoje.addDays(-1));
        // The group is opened before the dialog is built on its data source.
        grupo.abre();
        dialogo = std::make_unique<TF_CteDetalheSeguro>(contexto, grupo.fonte);
    }

    void contrato(int id, int seguradora, const QDateTime& validade)
    {
        // The two limits differ so that a test shows which one counts: a cargo of 100000.00 passes
        // without a warning, although it is far above the 5000 in VALOR_LIMITE_FRACIONADO.
        db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA_SEGURO"),
                  {{"ID_TRANSPORTADORA_SEGURO", id}, {"SEQUENCIAL_TRANSPORTADORA", 910}, {"ID_SEGURADORA", seguradora},
                   {"DATA_VALIDADE", validade}, {"VALOR_LIMITE_APOLICE", 100000.00}, {"VALOR_LIMITE_FRACIONADO", 5000}});
    }

    void valorCarga(double valor)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET VALOR_TOTAL_CARGA = :v WHERE ID_CTE = 100"), {{"v", valor}});
        // The CT-e is opened again after the update, so that the open record carries the new cargo
        // value and not the one read earlier.
        abreCte(100);
    }

    // A stored insurance of the CT-e.
    void seguroGravado(int responsavel, int autorizado, int seguradora = 7)
    {
        // The id is fixed at 50, so a test that calls this in a loop deletes the stored row first.
        // The insurer's name is fixed too and fits the default insurer 7. A user is recorded only
        // when the row is authorised.
        db.insert(QStringLiteral("ZORVA_FIS.CTE_SEGURO"),
                  {{"ID_CTE_SEGURO", 50}, {"ID_CTE", 100}, {"RESPONSAVEL_SEGURO", responsavel},
                   {"ID_SEGURADORA", seguradora}, {"NOME_SEGURADORA", "PORTO SUL SEGUROS"}, {"ORIGEM_AVERBACAO", "M"},
                   {"AUTORIZADO", autorizado}, {"USUARIO_AUTORIZACAO", autorizado ? "SUPERVISOR" : ""}});
        // The row went straight into the table, so the group is opened again to bring it into the
        // dataset the dialog edits.
        grupo.abre();
    }

    // A new insurance: the responsible chosen (none: left as the new row has it) and the insurer
    // typed, then saved; a refusal is acknowledged and the dialog left without saving.
    void novo(const char* responsavel, const char* seguradora, const QString& aviso = {}, bool recusa = false)
    {
        // The handler may capture the parameters by reference because the dialog opens and closes
        // inside NovoRegistro, before this method returns.
        script.onModal(QStringLiteral("F_CteDetalheSeguro"), [&](FormDriver& f) {
            if (*responsavel)
                f.choose(QStringLiteral("lcbResponsavelSeguro"), QString::fromUtf8(responsavel));
            if (*seguradora)
                f.type(QStringLiteral("edtSeguradora"), QLatin1String(seguradora));
            // The acknowledgement is queued ahead of the click that raises the message. An aviso
            // without recusa means that the dialog warns but saves all the same, as it does when
            // the cargo exceeds the policy limit.
            if (!aviso.isEmpty())
                script.acknowledge(aviso);
            f.click(QStringLiteral("B_Grava"));
            if (!recusa)
                return;
            EXPECT_TRUE(f.isOpen());
            // After a refusal the new row is still pending, so leaving asks about saving; the
            // answer no discards it.
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(grupo.consulta);
    }

    QStringList seguros()
    {
        // Gives one text per stored row with the columns in this order, separated by bars. An
        // issuer's row with insurer 7, authorised, reads 4|7|PORTO SUL SEGUROS|1|M.
        return gravados(QStringLiteral("ZORVA_FIS.CTE_SEGURO"),
                        QStringLiteral("RESPONSAVEL_SEGURO, ID_SEGURADORA, NOME_SEGURADORA, AUTORIZADO, ORIGEM_AVERBACAO"),
                        QStringLiteral("ID_CTE_SEGURO"));
    }

    // Reads the current row of the open dataset rather than the table, so inside a dialog handler
    // it shows edits that are not saved yet.
    QString campo(const char* nome) { return grupo.consulta.FieldByName(QLatin1String(nome)).AsString(); }

    // Declared before dialogo so that it is destroyed after it: the dialog is built on this
    // group's data source.
    GrupoCte grupo{&TF_CteDetalheSeguro::ConfiguraConsulta};
    std::unique_ptr<TF_CteDetalheSeguro> dialogo;
};

TEST_F(DialogoSeguro, AnIssuerRowIsAuthorisedUpToThePolicyLimitAndSavedUnauthorisedAboveIt)
{
    struct Caso {
        double carga;
        QString aviso;
        const char* autorizado;
    };
    // The limit itself is still covered: 100000.00 is authorised silently, while one cent more
    // gives the warning and stores 0. A cargo of 0 is authorised as well.
    const Caso casos[] = {{100000.00, {}, "1"}, {100000.01, kLimite, "0"}, {0, {}, "1"}};
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SEGURO"));
        grupo.abre();
        valorCarga(caso.carga);
        // The script keeps the messages of earlier cases, so the count taken here marks where
        // those of this case begin.
        const qsizetype antes = script.messages().size();
        novo("Emitente do CT-e", "7", caso.aviso);
        EXPECT_EQ(seguros(), QStringList({QStringLiteral("4|7|PORTO SUL SEGUROS|%1|M").arg(caso.autorizado)})) << caso.carga;
        EXPECT_EQ(mensagensDesde(antes), caso.aviso.isEmpty() ? QStringList() : QStringList{caso.aviso}) << caso.carga;
    }
    EXPECT_EQ(tipoDaMensagem(kLimite), ui::mtWarning);
    // The description follows the responsible stored as 4 in the last case.
    EXPECT_EQ(campo("DESCRICAO_RESPONSAVEL"), "Emitente do CT-e");
}

TEST_F(DialogoSeguro, AnIssuerRowWithoutAValidContractWithTheInsurerIsRefused)
{
    // Insurer 8 has a contract that ended yesterday and insurer 9 has none; both get the same
    // refusal, and neither leaves a row behind.
    for (const char* seguradora : {"8", "9"}) {
        novo("Emitente do CT-e", seguradora, kContrato, true);
        EXPECT_TRUE(seguros().isEmpty()) << seguradora;
    }
    EXPECT_EQ(tipoDaMensagem(kContrato), ui::mtWarning);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoSeguro, RowsOfOtherResponsiblesAreSavedAuthorisedWithoutAnyContract)
{
    // Insurer 9 has no contract, which would stop an issuer's row. The empty responsible in the
    // second case leaves the combo untouched, so the row keeps the 0 it was created with,
    // described as Remetente.
    const std::pair<const char*, const char*> casos[] = {{"Tomador de Serviço", "5|9|AVULSA SEGUROS|1|M"},
                                                         {"", "0|9|AVULSA SEGUROS|1|M"}};
    for (const auto& [responsavel, gravado] : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SEGURO"));
        grupo.abre();
        novo(responsavel, "9");
        EXPECT_EQ(seguros(), QStringList({QLatin1String(gravado)})) << responsavel;
    }
    EXPECT_EQ(campo("DESCRICAO_RESPONSAVEL"), "Remetente");
    EXPECT_EQ(campo("DESC_ORIGEM_AVERBACAO"), "Manual");
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(DialogoSeguro, AMissingOrUnknownInsurerIsRefused)
{
    // A missing insurer is reported when the user saves, whereas the unknown code below is
    // reported as soon as the field is left.
    novo("Tomador de Serviço", "", kSemSeguradora, true);
    script.onModal(QStringLiteral("F_CteDetalheSeguro"), [&](FormDriver& f) {
        f.type(QStringLiteral("edtSeguradora"), QStringLiteral("99"));
        // Queued between typing and moving on, because the message appears during the focus change
        // in the next line.
        script.acknowledge(QStringLiteral("Seguradora não Cadastrada no Sistema!"));
        f.focus(QStringLiteral("edtNumeroApolice"));
        // The unknown code is rejected in place: the focus returns to the insurer field and the id
        // in the row is cleared, so 99 never reaches the table. A valid code typed afterwards is
        // accepted as usual.
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtSeguradora);
        EXPECT_EQ(campo("ID_SEGURADORA"), "");
        f.type(QStringLiteral("edtSeguradora"), QStringLiteral("7"));
        f.focus(QStringLiteral("edtNumeroApolice"));
        EXPECT_EQ(dialogo->txtNomeSeguradora->text(), "PORTO SUL SEGUROS");
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_EQ(seguros(), QStringList({"0|7|PORTO SUL SEGUROS|1|M"}));
    EXPECT_EQ(tipoDaMensagem(kSemSeguradora), ui::mtWarning);
}

TEST_F(DialogoSeguro, TheInsurerSearchWritesTheChosenInsurerAndItsName)
{
    script.onModal(QStringLiteral("F_CteDetalheSeguro"), [&](FormDriver& f) {
        // The choice in the search window is queued first, since the click on the button opens
        // that window and waits for it.
        escolheNaPesquisa(QStringLiteral("VENCIDA"));
        f.click(QStringLiteral("btnSeguradora"));
        EXPECT_EQ(campo("ID_SEGURADORA"), "8");
        EXPECT_EQ(campo("NOME_SEGURADORA"), "VENCIDA SEGUROS");
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtSeguradora);
        // Insurer 8 has just an expired contract, yet the save goes through: the new row's
        // responsible is 0, not the issuer, so no contract is asked for.
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_EQ(seguros(), QStringList({"0|8|VENCIDA SEGUROS|1|M"}));
}

TEST_F(DialogoSeguro, AnAuthorisedIssuerRowKeepsItsResponsibleInsurerAndPolicy)
{
    struct Caso {
        int responsavel;
        int autorizado;
        bool travado;
    };
    // Both conditions are needed for the lock. An issuer's row (4) that is not authorised stays
    // editable, and so does an authorised row of another responsible (5).
    const Caso casos[] = {{4, 1, true}, {4, 0, false}, {5, 1, false}};
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SEGURO"));
        seguroGravado(caso.responsavel, caso.autorizado);
        script.onModal(QStringLiteral("F_CteDetalheSeguro"), [&](FormDriver& f) {
            for (const char* nome : {"lcbResponsavelSeguro", "edtSeguradora", "btnSeguradora", "edtNumeroApolice"})
                EXPECT_EQ(f.find<QWidget>(QLatin1String(nome)).isEnabled(), !caso.travado) << nome << caso.responsavel;
            // The endorsement number stays open for editing even on a locked row.
            EXPECT_TRUE(dialogo->edtNumeroAverbacao->isEnabled());
            EXPECT_EQ(dialogo->edtSeguradora->Color(), caso.travado ? ui::clBtnFace : ui::clWhite);
            // The focus starts on the responsible when it can be edited. On a locked row that
            // control is disabled, so the focus must be elsewhere.
            EXPECT_EQ(f.form().ActiveControl() == dialogo->lcbResponsavelSeguro, !caso.travado);
            // Nothing was changed, so leaving asks no question and none is queued.
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->AlteraRegistro(grupo.consulta);
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoSeguro, ChangingTheResponsibleTakesTheAuthorisationAwayAndTheNextSaveChecksTheContract)
{
    // The cargo is set above the 100000 limit beforehand, so that the save at the end of the test
    // has to give the limit warning.
    valorCarga(250000);
    seguroGravado(5, 1);
    script.onModal(QStringLiteral("F_CteDetalheSeguro"), [&](FormDriver& f) {
        // Choosing the responsible the row already has is no change, so the authorisation stays.
        f.choose(QStringLiteral("lcbResponsavelSeguro"), QStringLiteral("Tomador de Serviço"));
        EXPECT_EQ(campo("AUTORIZADO"), "1");
        f.choose(QStringLiteral("lcbResponsavelSeguro"), QStringLiteral("Emitente do CT-e"));
        // Moving to the issuer drops the authorisation in the row at once, before any save,
        // together with the user who gave it.
        EXPECT_EQ(campo("AUTORIZADO"), "0");
        EXPECT_EQ(campo("USUARIO_AUTORIZACAO"), "");
        // Going to the other responsible and back must not bring the old authorisation back or
        // avoid the check on saving.
        f.choose(QStringLiteral("lcbResponsavelSeguro"), QStringLiteral("Tomador de Serviço"));
        f.choose(QStringLiteral("lcbResponsavelSeguro"), QStringLiteral("Emitente do CT-e"));
        // Saving now compares the cargo with the contract of insurer 7: 250000 is above 100000, so
        // the row is stored with 0 and without a user.
        script.acknowledge(kLimite);
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    EXPECT_EQ(seguros(), QStringList({"4|7|PORTO SUL SEGUROS|0|M"}));
    EXPECT_TRUE(gravados(QStringLiteral("ZORVA_FIS.CTE_SEGURO"), QStringLiteral("USUARIO_AUTORIZACAO"),
                         QStringLiteral("ID_CTE_SEGURO")).first().isEmpty());
}


const QString kSemPermissao = QStringLiteral("Usuário sem permissão para autorizar o seguro! Verifique!");
const QString kConfirma = QStringLiteral("Deseja Autorizar o Seguro?");

// The issuer's insurance stored unauthorised; SUPERVISOR can log in with the password below.
class AutorizacaoSeguro : public DialogoSeguro {
protected:
    void SetUp() override
    {
        DialogoSeguro::SetUp();
        dbside::registerCredentials(db.connection().routines());
        db.connection().setParams({"SERVER NAME=ERP", "USER NAME=DEMO", "PASSWORD=sessao", "LANGUAGE=1"});
        db.insert(QStringLiteral("ALL_USERS"), {{"USERNAME", "SUPERVISOR"}, {"USER_ID", 41}});
        dbside::setPassword(db, QStringLiteral("SUPERVISOR"), QStringLiteral("Aprova#2024"), 1000);
        // The cargo exceeds the policy limit, which is the situation in which an issuer's row is
        // saved with 0 and waits for someone to authorise it.
        valorCarga(250000);
        seguroGravado(4, 0);
    }

    void permissao(const char* usuario, int empresa, int permite)
    {
        // The tests rely on company 1 being the current one: the switch set for company 2 does not
        // let the user authorise.
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS_USUARIO_FECHAM_VIA"),
                  {{"USUARIO", usuario}, {"CODIGO_EMPRESA", empresa}, {"PERMITE_AUTORIZAR_SEGURO", permite}});
    }

    void entraComo(const QString& usuario)
    {
        // The user name is captured by value because the handler runs after this method has
        // returned, when the login window opens.
        script.onModal(QStringLiteral("F_Login"), [usuario](FormDriver& f) {
            // The name field is cleared first, so a name already in it cannot mix with the one
            // typed.
            f.find<ui::TEdit>(QStringLiteral("Edit1")).clear();
            f.type(QStringLiteral("Edit1"), usuario);
            f.type(QStringLiteral("Edit2"), QStringLiteral("Aprova#2024"));
            f.click(QStringLiteral("SpeedButton2"));
        });
    }

    QString autorizacao()
    {
        // NVL2 turns the authorisation date into a fixed text, so the result can be compared
        // without knowing the moment of saving: an authorised row reads 1|SUPERVISOR|com data.
        return gravados(QStringLiteral("ZORVA_FIS.CTE_SEGURO"),
                        QStringLiteral("AUTORIZADO, USUARIO_AUTORIZACAO, NVL2(DATA_AUTORIZACAO, 'com data', 'sem data')"),
                        QStringLiteral("ID_CTE_SEGURO"))
            .join(u',');
    }

    QWidget editor;
};

TEST_F(AutorizacaoSeguro, AUserAllowedForTheCompanyAuthorisesTheRowAtOnceWhateverTheCaseOfHisName)
{
    // The permission is stored in lower case with blanks around it and still matches the login
    // SUPERVISOR, so neither case nor outer blanks count.
    permissao(" supervisor ", 1, 1);
    entraComo(QStringLiteral("SUPERVISOR"));
    script.answer(ui::mrYes, kConfirma);
    dialogo->AutorizaSeguro(&editor);
    EXPECT_EQ(autorizacao(), "1|SUPERVISOR|com data");
    // The authorisation is already in the table, and the dataset is left neither editing nor
    // holding pending updates, so the caller has nothing more to save.
    EXPECT_EQ(grupo.consulta.State(), db::DatasetState::Browse);
    EXPECT_FALSE(grupo.consulta.UpdatesPending());
    // The global pointer to the login form is null again once the authorisation is over.
    EXPECT_EQ(F_Login, nullptr);
    EXPECT_EQ(tipoDaMensagem(kConfirma), ui::mtConfirmation);
}

TEST_F(AutorizacaoSeguro, NothingIsWrittenWithoutLoginPermissionConfirmationOrWhenAlreadyAuthorised)
{
    // A way for the authorisation to stop, with the steps that lead to it and the messages
    // expected, in order.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QStringList mensagens;
    };
    // The steps are kept as functions so that they run in the loop, just before their own case.
    // Run while the list is being built, they would mix their permissions and queued answers.
    const std::vector<Caso> casos = {
        {"login cancelled",
         [&] {
             script.onModal(QStringLiteral("F_Login"), [](FormDriver& f) { f.click(QStringLiteral("SpeedButton1")); });
         },
         {}},
        {"no switch", [&] { entraComo(QStringLiteral("SUPERVISOR")); }, {kSemPermissao}},
        {"switch off",
         [&] {
             permissao("SUPERVISOR", 1, 0);
             entraComo(QStringLiteral("SUPERVISOR"));
         },
         {kSemPermissao}},
        {"another company",
         [&] {
             permissao("SUPERVISOR", 2, 1);
             entraComo(QStringLiteral("SUPERVISOR"));
         },
         {kSemPermissao}},
        {"answered no",
         [&] {
             permissao("SUPERVISOR", 1, 1);
             entraComo(QStringLiteral("SUPERVISOR"));
             script.answer(ui::mrNo, kConfirma);
         },
         {kConfirma}},
        {"already authorised",
         [&] {
             // The already authorised row is noticed only after login, permission and
             // confirmation, so all three are prepared here too. The loop resets the permissions
             // but not the insurance, so a case placed after this one would start from an
             // authorised row.
             permissao("SUPERVISOR", 1, 1);
             db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET AUTORIZADO = 1"));
             // The table was updated directly, so the group is opened again for the dialog to see
             // the new state.
             grupo.abre();
             entraComo(QStringLiteral("SUPERVISOR"));
             script.answer(ui::mrYes, kConfirma);
         },
         {kConfirma, QStringLiteral("Atenção! Seguro já autorizado! ")}},
    };
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.PARAMETROS_USUARIO_FECHAM_VIA"));
        caso.prepara();
        // Taken after the preparation, since the last case changes the row itself; what must stay
        // the same is the state just before the call.
        const QString antes = autorizacao();
        const qsizetype mensagens = script.messages().size();
        // The confirmation is a question and gets its yes or no in the case's own steps. Only the
        // plain notices need acknowledging here, though the question still counts among the
        // expected messages.
        for (const QString& aviso : caso.mensagens)
            if (aviso != kConfirma)
                script.acknowledge(aviso);
        dialogo->AutorizaSeguro(&editor);
        EXPECT_EQ(mensagensDesde(mensagens), caso.mensagens) << caso.nome;
        EXPECT_EQ(autorizacao(), antes) << caso.nome;
        // An answer left in the queue would mean that the flow stopped earlier than expected, and
        // it could then be used up by the next case.
        EXPECT_TRUE(script.scriptDone()) << caso.nome;
        EXPECT_EQ(F_Login, nullptr) << caso.nome;
    }
}

} // namespace

} // namespace zorva::cte_test
