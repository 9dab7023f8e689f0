// The Interaction: shortcuts, message texts, file dialogs, the scripted Interaction's own
// guarantees, and timers on its clock.
#include "interaction/ScriptedInteraction.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Language.h"
#include "platform/ui/QtInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

TEST(ScriptedInteraction, RecordsEachPromptAndAnswersFromTheScript)
{
    test::ScriptedInteraction script;
    script.answer(mrNo, "excluir").answerInput("42").chooseSaveFile("/tmp/lista");
    EXPECT_EQ(MessageBox("Deseja excluir registro?", "Atenção", mbYesNo, mtConfirmation, mbNo), mrNo);
    QString value = "1";
    EXPECT_TRUE(InputQuery("Quantidade", "Informe", value));
    EXPECT_EQ(value, "42");
    FileDialogRequest save;
    save.title = "Exportar dados do grid";
    save.defaultExt = "Null";
    EXPECT_EQ(Interaction::instance().saveFile(save), "/tmp/lista.Null");

    ASSERT_EQ(script.prompts().size(), 3u);
    const test::Prompt& box = script.prompts()[0];
    EXPECT_EQ(box.title, "Atenção");
    EXPECT_EQ(box.buttons, mbYesNo);
    EXPECT_EQ(box.defaultButton, mbNo);
    EXPECT_EQ(script.prompts()[2].title, "Exportar dados do grid");
    EXPECT_TRUE(script.scriptDone());
}

TEST(ScriptedInteraction, FailsTheTestOnAPromptNobodyExpected)
{
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedInteraction script;
            ShowMessage("Registro gravado");
        },
        "unexpected message \"Registro gravado\"");
}

TEST(ScriptedInteraction, FailsTheTestWhenThePromptIsNotTheOneScripted)
{
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedInteraction script;
            script.answer(mrYes, "Deseja gravar");
            EXPECT_EQ(MessageDlg("Deseja excluir?", mtConfirmation, mbYesNo), mrNone);
        },
        "expected a message \"Deseja gravar\"");
}

TEST(ScriptedInteraction, FailsTheTestOnAnAnswerTheBoxDoesNotOffer)
{
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedInteraction script;
            script.answer(mrYes);
            MessageDlg("Arquivo gerado", mtInformation, mbOK);
        },
        "is not a button");
}

TEST(ScriptedInteraction, FailsTheTestOnStepsLeftUnused)
{
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedInteraction script;
            script.acknowledge("Concluído");
        },
        "never came");
}

TEST(ScriptedInteraction, ReturnsTheStateLeftInTheCheckBoxOfAMessage)
{
    test::ScriptedInteraction script;
    script.answerChecked(mrYes, false, "já impressa");
    MessageRequest request;
    request.title = "Reimpressão de Carta frete";
    request.text = "Carta Frete  Nº [12] já impressa.\nDeseja reimprimir?";
    request.type = mtConfirmation;
    request.buttons = mbYesNo;
    request.checkBoxCaption = "Modo Rascunho.";
    request.checked = true;
    request.height = 150;
    EXPECT_EQ(Interaction::instance().message(request), mrYes);
    EXPECT_FALSE(request.checked);
    EXPECT_EQ(script.prompts()[0].checkBoxCaption, "Modo Rascunho.");
    EXPECT_EQ(script.prompts()[0].height, 150);
}

TEST(ScriptedInteraction, LeavingAModalFormOpenFailsTheTest)
{
    TForm form(nullptr, "F_Aberto");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedInteraction script;
            script.onModal("F_Aberto", [](test::FormDriver&) {});
            EXPECT_EQ(form.ShowModal(), mrCancel);
        },
        "left the modal form F_Aberto open");
    EXPECT_FALSE(form.IsModal());
}

TEST(ScriptedInteraction, RecordsShellActionsWithoutRunningAnything)
{
    test::ScriptedInteraction script;
    EXPECT_TRUE(Interaction::instance().shellOpen("/tmp/a.pdf"));
    script.setShellResult(false);
    EXPECT_FALSE(Interaction::instance().shellPrint("/tmp/b.pdf"));
    EXPECT_EQ(script.opened(), QStringList{"/tmp/a.pdf"});
    EXPECT_EQ(script.printed(), QStringList{"/tmp/b.pdf"});
}

// The desktop's helpers (xdg-open, lp) stand in for the shell's open and print: one that ends in
// failure at once (no program for the file, no printer) is told to the caller, and one still at
// work (a viewer showing the file) counts as done. Fake helpers on the PATH play both.
TEST(QtInteractionShell, AHelperThatFailsAtOnceIsAFailureAndOneStillRunningIsDone)
{
    struct Case {
        const char* name;
        const char* body;
        bool done;
    };
    const Case cases[] = {
        {"no program for the file", "echo \"xdg-open: no method available\" >&2; exit 3", false},
        {"opened and returned", "exit 0", true},
        {"viewer still showing", "sleep 4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        ASSERT_TRUE(bin.isValid());
        for (const char* helper : {"xdg-open", "lp"}) {
            QFile script(bin.filePath(QLatin1String(helper)));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.body + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        QtInteraction desktop;
        // Ample for a helper that fails at once, short beside the viewer's four seconds.
        desktop.setHelperFailureWindow(500);
        EXPECT_EQ(desktop.shellOpen(QStringLiteral("/tmp/documento.pdf")), c.done);
        EXPECT_EQ(desktop.shellPrint(QStringLiteral("/tmp/documento.pdf")), c.done);
        qputenv("PATH", path);
    }
}

TEST(Interaction, DefaultExtensionOnlyForNamesWithoutOne)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"/tmp/lista", "xlsx", "/tmp/lista.xlsx"},
        {"/tmp/lista.xls", "xlsx", "/tmp/lista.xls"},
        {"", "xlsx", ""},
        {"/tmp/lista", "", "/tmp/lista"},
        {"/tmp/v1.2/lista", "txt", "/tmp/v1.2/lista.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyDefaultExtension(c.path, c.ext), c.expected) << c.path << " + " << c.ext;
}

TEST(Interaction, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(qtNameFilters("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
              QStringList({"Excel XLSX (*.xlsx) (*.XLSX)", "Excel XLS (*.xls) (*.XLS)"}));
    EXPECT_EQ(qtNameFilters("Textos|*.txt;*.csv"), QStringList({"Textos (*.txt *.csv)"}));
    EXPECT_TRUE(qtNameFilters("").isEmpty());
}

TEST(Interaction, ACarriageReturnBreaksTheLineOnce)
{
    EXPECT_EQ(messageLines("Já existe a Chave 42\rcom o Número CTe 1234\r"), "Já existe a Chave 42\ncom o Número CTe 1234\n");
    EXPECT_EQ(messageLines("um\r\ndois\n\rtrês\nquatro"), "um\ndois\ntrês\nquatro");
}

TEST(Interaction, ButtonsInDisplayOrderWithCaptionsOfTheActiveLanguage)
{
    EXPECT_EQ(buttonsOf(mbCancel | mbNo | mbYes), (std::vector<TMsgDlgBtn>{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(modalResultOf(mbYes), mrYes);
    EXPECT_EQ(modalResultOf(mbCancel), mrCancel);
    LanguageDispatcher::instance().setActiveLanguage(lgEnglish);
    EXPECT_EQ(buttonCaption(mbNo), "&No");
    EXPECT_EQ(standardTitle(mtConfirmation), "Confirm");
    LanguageDispatcher::instance().setActiveLanguage(lgPortuguese);
    EXPECT_EQ(buttonCaption(mbYes), "&Sim");
    EXPECT_EQ(standardTitle(mtWarning), "Aviso");
}

TEST(Guard, AbortEndsTheActionQuietly)
{
    test::ScriptedInteraction script;
    TButton button(nullptr, "B_Teste");
    bool after = false;
    button.OnClick = [&](QObject*) {
        throw Abort();
        after = true;
    };
    button.click();
    EXPECT_FALSE(after);
    EXPECT_TRUE(script.prompts().empty());
}

TEST(Guard, OtherErrorsReachTheApplicationHandler)
{
    test::ScriptedInteraction script;
    TButton button(nullptr, "B_Teste");
    button.OnClick = [](QObject*) { throw std::runtime_error("Extensão de arquivo não suportada!"); };

    script.answer(mrOk, "Extensão de arquivo não suportada!");
    button.click();
    EXPECT_EQ(script.prompts().at(0).type, mtError);

    QStringList reported;
    const ErrorHandler previous = setErrorHandler(
        [&](std::exception_ptr error) { reported << exceptionMessage(error); });
    button.click();
    setErrorHandler(previous);
    EXPECT_EQ(reported, QStringList{"Extensão de arquivo não suportada!"});
}

TEST(Guard, AFailingErrorHandlerDoesNotEscape)
{
    const ErrorHandler previous = setErrorHandler([](std::exception_ptr) { throw std::logic_error("again"); });
    EXPECT_NO_THROW(guarded([] { throw std::runtime_error("first"); }));
    setErrorHandler(previous);
}

TEST(Guard, ConnectedSlotsTakeTheSignalsArgumentsOrNone)
{
    TCheckBox box(nullptr, "CheckBox1");
    bool seen = false;
    int calls = 0;
    connectGuarded(&box, &QCheckBox::toggled, &box, [&](bool checked) { seen = checked; });
    connectGuarded(&box, &QCheckBox::toggled, &box, [&] { ++calls; });
    box.setChecked(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(calls, 1);
}

class TimerTest : public ::testing::Test {
protected:
    test::ScriptedInteraction script;
    TTimer timer{nullptr, "TimerAtualizaStatus"};
    int ticks = 0;
    void SetUp() override
    {
        timer.OnTimer = [this](QObject*) { ++ticks; };
    }
};

TEST_F(TimerTest, FiresOnlyWhenTheScriptClockReachesTheInterval)
{
    timer.setInterval(180000);
    script.advance(179999);
    EXPECT_EQ(ticks, 0);
    script.advance(1);
    EXPECT_EQ(ticks, 1);
    script.advance(3 * 180000);
    EXPECT_EQ(ticks, 4);
}

TEST_F(TimerTest, AHandlerThatStopsTheTimerGetsOneTick)
{
    timer.setInterval(1000);
    timer.OnTimer = [this](QObject*) {
        ++ticks;
        timer.setEnabled(false);
    };
    script.advance(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(script.activeTimers(), 0);
}

TEST_F(TimerTest, ReenablingCountsTheIntervalFromThenButEnablingARunningTimerDoesNot)
{
    timer.setInterval(1000);
    script.advance(900);
    timer.setEnabled(true);
    script.advance(100);
    EXPECT_EQ(ticks, 1) << "already running: the count went on";

    script.advance(900);
    timer.setEnabled(false);
    timer.setEnabled(true);
    script.advance(900);
    EXPECT_EQ(ticks, 1);
    script.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, SleepingMovesTheClockWithoutFiringUntilEventsAreProcessed)
{
    timer.setInterval(500);
    const QDateTime before = Now();
    Sleep(800);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(before.msecsTo(Now()), 800);
    ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, ADestroyedTimerNeverFires)
{
    test::ScriptedInteraction script;
    int ticks = 0;
    {
        TTimer timer(nullptr, "TimerStandBy");
        timer.setInterval(60000);
        timer.OnTimer = [&](QObject*) { ++ticks; };
    }
    script.advance(120000);
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace zorva::ui
