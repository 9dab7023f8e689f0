/*
 * Plays a user at the login dialog against a test database and checks what the dialog leaves
 * behind. The fixture registers the credential routines, gives the main connection its session
 * parameters, creates the accounts and then the global F_Login. A dialog test first queues a
 * handler, plus an answer for each refusal it expects, and then calls ShowModal, which runs the
 * handler while the dialog is open. Afterwards it reads the outcome from F_Login: conectou, the
 * user's name and code, MrResult and the second session. The employee flags are tested without
 * opening the dialog.
 */
#include "shell/U_Login.h"

#include "database/TestDatabase.h"
#include "dbside/routines/Credentials.h"
#include "interaction/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace zorva;

namespace {

const QString kRefused = QStringLiteral("Senha e usuário não combinam !");
constexpr int kQuickDigest = 1000;

class LoginTest : public ::testing::Test {
protected:
    LoginTest()
    {
        dbside::registerCredentials(db.connection().routines());
        // These are the parameters of the main session. The dialog takes its first user name,
        // DEMO, from here, and the second session inherits the server and language.
        db.connection().setParams({"SERVER NAME=ERP", "USER NAME=DEMO", "PASSWORD=sessao", "LANGUAGE=1"});
        db.insert("ALL_USERS", {{"USERNAME", "SUPERVISOR"}, {"USER_ID", 41}});
        db.insert("ALL_USERS", {{"USERNAME", "GERENTE"}, {"USER_ID", 42}});
        dbside::setPassword(db, "SUPERVISOR", "Aprova#2024", kQuickDigest);
        dbside::setPassword(db, "GERENTE", "outra-Senha", kQuickDigest);
        F_Login = new TF_Login;
    }
    ~LoginTest() override
    {
        // Runs before the members are destroyed, so the form is released while db and script still
        // exist.
        F_Login->Free();
        F_Login = nullptr;
    }

    // Replaces what FormActivate put in the user box and types the password as keys.
    static void typeCredentials(test::FormDriver& f, const QString& user, const QString& password)
    {
        f.find<ui::TEdit>("Edit1").clear();
        f.type("Edit1", user);
        // One handler may make two attempts in the same dialog, so whatever the first left in the
        // box has to go before new keys arrive.
        f.find<ui::TEdit>("Edit2").clear();
        f.type("Edit2", password);
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
};

TEST_F(LoginTest, TheRightCredentialsLogInAndTellWhoLoggedIn)
{
    script.onModal("F_Login", [](test::FormDriver& f) {
        EXPECT_EQ(f.find<ui::TEdit>("Edit1").text(), "DEMO");
        // With the user name already filled in, the password box has the focus.
        EXPECT_EQ(f.form().ActiveControl(), &f.find<ui::TEdit>("Edit2"));
        typeCredentials(f, "SUPERVISOR", "Aprova#2024");
        f.click("SpeedButton2");
    });
    F_Login->ShowModal();

    EXPECT_TRUE(F_Login->conectou);
    EXPECT_EQ(F_Login->current_user, "SUPERVISOR");
    // The code is the USER_ID of the matching ALL_USERS row added by the fixture.
    EXPECT_EQ(F_Login->codigo_user, 41);
    EXPECT_EQ(F_Login->MrResult, 6);
    EXPECT_TRUE(F_Login->Database_Login->Connected());
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(LoginTest, ThePasswordBoxKeepsTheCaseTypedAndHidesIt)
{
    script.onModal("F_Login", [](test::FormDriver& f) {
        typeCredentials(f, "SUPERVISOR", "Aprova#2024");
        auto& senha = f.find<ui::TEdit>("Edit2");
        EXPECT_EQ(senha.text(), "Aprova#2024");
        // The echo mode masks only what is painted; text() still returns the password as typed,
        // which is what the check above relies on.
        EXPECT_EQ(senha.echoMode(), QLineEdit::Password);
        f.click("SpeedButton2");
    });
    F_Login->ShowModal();
    EXPECT_TRUE(F_Login->conectou);
}

TEST_F(LoginTest, EveryRefusalShowsTheSameMessageAndKeepsTheDialogOpen)
{
    dbside::setPassword(db, "BLOQUEADO", "Certa#1", kQuickDigest);
    // The password tried for this account below is the right one, so the lock alone accounts for
    // the refusal.
    dbside::setAccountLocked(db, "BLOQUEADO", true);
    const std::pair<const char*, const char*> attempts[] = {
        {"SUPERVISOR", "errada"},
        {"SUPERVISOR", "aprova#2024"}, // the case of a password counts
        {"SUPERVISOR", ""},
        {"NINGUEM", "Aprova#2024"},
        {"", ""},
        {"BLOQUEADO", "Certa#1"},
    };
    for (const auto& [user, password] : attempts) {
        SCOPED_TRACE(std::string(user) + " / " + password);
        // The names are captured through initialisers because C++17 does not let a lambda capture
        // structured bindings directly.
        script.onModal("F_Login", [&, user = user, password = password](test::FormDriver& f) {
            typeCredentials(f, user, password);
            f.click("SpeedButton2");
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(f.form().ActiveControl(), &f.find<ui::TEdit>("Edit2"));
            // A refusal already sets 7 while the dialog is open; a login ends with 6 and a
            // cancelled dialog with 2.
            EXPECT_EQ(F_Login->MrResult, 7);
            // The dialog stays open after a refusal, so the handler has to cancel it for ShowModal
            // to return.
            f.click("SpeedButton1");
        });
        script.acknowledge(kRefused);
        F_Login->ShowModal();
        // The same form serves all six attempts, so each one must leave it without a user and
        // without a connection.
        EXPECT_FALSE(F_Login->conectou);
        EXPECT_EQ(F_Login->current_user, "");
        EXPECT_FALSE(F_Login->Database_Login->Connected());
    }
    for (const test::Prompt& prompt : script.prompts()) {
        if (prompt.kind == test::PromptKind::Message) {
            EXPECT_EQ(prompt.text, kRefused);
            EXPECT_EQ(prompt.type, ui::mtError);
            EXPECT_EQ(prompt.buttons, ui::mbOK);
        }
    }
}

TEST_F(LoginTest, AUserNameInLowerCaseLogsInButIsNotFoundAmongTheUsers)
{
    script.onModal("F_Login", [](test::FormDriver& f) {
        typeCredentials(f, "supervisor", "Aprova#2024");
        f.click("SpeedButton2");
    });
    F_Login->ShowModal();

    EXPECT_TRUE(F_Login->conectou);
    EXPECT_EQ(F_Login->current_user, "supervisor");
    // The password check accepts the name in lower case, but the search in ALL_USERS compares case
    // and finds no "supervisor", so the code stays 0 while current_user keeps the typed form.
    EXPECT_EQ(F_Login->codigo_user, 0);
}

TEST_F(LoginTest, ARefusedAttemptFollowedByAGoodOneEndsWithTheSecondUser)
{
    script.onModal("F_Login", [](test::FormDriver& f) {
        typeCredentials(f, "SUPERVISOR", "quase");
        f.click("SpeedButton2");
        typeCredentials(f, "GERENTE", "outra-Senha");
        f.click("SpeedButton2");
    });
    script.acknowledge(kRefused);
    F_Login->ShowModal();

    EXPECT_TRUE(F_Login->conectou);
    EXPECT_EQ(F_Login->current_user, "GERENTE");
    EXPECT_EQ(F_Login->codigo_user, 42);
    EXPECT_EQ(F_Login->MrResult, 6);
}

TEST_F(LoginTest, EnterTriesOnceAndEscCancels)
{
    script.onModal("F_Login", [](test::FormDriver& f) {
        typeCredentials(f, "SUPERVISOR", "errada");
        f.pressKey(Qt::Key_Return);
        EXPECT_TRUE(f.isOpen());
        f.pressKey(Qt::Key_Escape);
    });
    script.acknowledge(kRefused);
    F_Login->ShowModal();

    // One press of Enter must lead to one attempt; a second would show another message.
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_FALSE(F_Login->conectou);
    EXPECT_EQ(F_Login->MrResult, 2);
}

TEST_F(LoginTest, CancellingLeavesNobodyLoggedIn)
{
    const std::pair<const char*, std::function<void(test::FormDriver&)>> ways[] = {
        {"Cancela", [](test::FormDriver& f) { f.click("SpeedButton1"); }},
        {"menu", [](test::FormDriver& f) { f.click("Cancel1"); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        script.onModal("F_Login", [&, &way = way](test::FormDriver& f) {
            // Valid credentials are typed first, so only the cancelling can be what prevents the
            // login.
            typeCredentials(f, "SUPERVISOR", "Aprova#2024");
            way(f);
        });
        F_Login->ShowModal();
        EXPECT_FALSE(F_Login->conectou);
        EXPECT_EQ(F_Login->MrResult, 2);
        EXPECT_FALSE(F_Login->Database_Login->Connected());
    }
}

TEST_F(LoginTest, TheSecondSessionTakesTheSessionParametersWithTheTypedCredentials)
{
    script.onModal("F_Login", [](test::FormDriver& f) {
        typeCredentials(f, "GERENTE", "outra-Senha");
        // Uses the menu entry in place of the button, so this also covers the second way to
        // confirm.
        f.click("Ok1");
    });
    F_Login->ShowModal();

    const TDatabaseLogin& sessao = *F_Login->Database_Login;
    EXPECT_EQ(sessao.ParamValue("SERVER NAME"), "ERP");
    EXPECT_EQ(sessao.ParamValue("USER NAME"), "GERENTE");
    EXPECT_EQ(sessao.ParamValue("LANGUAGE"), "1");
    // Only the second session takes the typed name; the main connection keeps its own user.
    EXPECT_EQ(db.connection().param("USER NAME"), "DEMO");
}

TEST_F(LoginTest, TheEmployeeFlagsFollowTheUserNameInTheDialog)
{
    db.insert("ZORVA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "SUPERVISOR"},
                                       {"LIBERAR_EXPEDICAO", 1}, {"PERMITE_CLIENTE_DEV_ROMANEIO", 0}});
    db.insert("ZORVA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 2}, {"USERNAME", "GERENTE"},
                                       {"LIBERAR_EXPEDICAO", 2}, {"PERMITE_CLIENTE_DEV_ROMANEIO", 1}});
    struct Caso {
        const char* usuario;
        bool liberado;
        bool devolucao;
    };
    // Only the value 1 grants a flag: GERENTE has 2 in LIBERAR_EXPEDICAO and is not released. A
    // name in another case or without an employee row gives false for both.
    for (const Caso& caso : {Caso{"SUPERVISOR", true, false}, Caso{"GERENTE", false, true},
                             Caso{"supervisor", false, false}, Caso{"NINGUEM", false, false}}) {
        SCOPED_TRACE(caso.usuario);
        // Both methods look at the user box when called, so setting its text is enough and no
        // login is needed.
        F_Login->Edit1->setText(caso.usuario);
        EXPECT_EQ(F_Login->Usuario_Liberado(), caso.liberado);
        EXPECT_EQ(F_Login->permiteClienteDevRomaneio(), caso.devolucao);
    }
}

} // namespace
