// The error dialog as the application-wide handler: the database's wording of an error, the
// technical detail on the clipboard, a second error while the dialog shows, and the accounting
// branch that lists the inconsistencies of a refused posting and empties them afterwards.
#include "shell/U_Erro.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_ProcessarContabilizacaoInconsistencia.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

const QString kRotinaValidacao = QStringLiteral("ZORVA.PKG_ZORVA.VALIDA_FATURAMENTO");
const QString kFalhaAplicacao = QStringLiteral("ORA-20001: Cliente bloqueado para faturamento\n"
                                               "ORA-06512: at \"ZORVA.PKG_ZORVA\", line 10");
const QString kTabela = QStringLiteral("ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
const QString kPendentes = QStringLiteral("ZORVA_FIS.INCONSISTENCIA_CONTABIL_TMP");

class ErrorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalaTratadorErros();
        ASSERT_NE(F_Erro, nullptr);
        gravar = new ui::TButton(&screen, QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
        gravar->setGeometry(0, 0, 80, 24);
        gravar->OnClick = [this](QObject*) { acao(); };
        screen.show();
    }
    void TearDown() override { LiberaF_Erro(); }

    // The screen's action fails with a database error of this message.
    void falhaCom(const QString& mensagem)
    {
        db.replaceRoutine(kRotinaValidacao, [mensagem](db::Connection&, db::RoutineArgs&) -> QVariant {
            throw db::DbError(mensagem);
        });
        acao = [this] { db::Query::scalar(db, QStringLiteral("select ") + kRotinaValidacao + QStringLiteral(" from dual")); };
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
    ui::TForm screen{nullptr, QStringLiteral("F_Teste")};
    FormDriver driver{screen};
    ui::TButton* gravar;
    std::function<void()> acao;
};

TEST_F(ErrorDialog, DatabaseErrorInAHandlerShowsTheWordingAndCopiesTheRawText)
{
    falhaCom(kFalhaAplicacao);
    script.onModal("F_Erro", [](FormDriver& erro) {
        EXPECT_EQ(erro.find<ui::TMemo>("Memo1").Text(), "Cliente bloqueado para faturamento");
        erro.click("Copiarinformaestcnicas1");
        erro.click("SpeedButton1");
    });
    driver.click("B_Grava");
    ASSERT_TRUE(script.scriptDone());

    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(kFalhaAplicacao)) << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_EQ(script.clipboardText(), "****** Mensagem Exibida ******\n"
                                      "Cliente bloqueado para faturamento\n"
                                      "\n"
                                      "****** Mensagem Técnica ******\n"
                                          + F_Erro->sMensagemTecnica);
}

TEST_F(ErrorDialog, EnterInTheMessageClosesTheDialog)
{
    falhaCom(kFalhaAplicacao);
    script.onModal("F_Erro", [](FormDriver& erro) {
        ASSERT_TRUE(erro.focus("Memo1"));
        erro.pressKey(Qt::Key_Return);
        EXPECT_EQ(erro.form().ModalResult(), ui::mrOk);
    });
    driver.click("B_Grava");
    EXPECT_TRUE(script.scriptDone());
}

// Enter and Esc close the message wherever the focus is: in the message or nowhere (the speed
// button takes no focus).
TEST_F(ErrorDialog, EnterAndEscCloseTheDialogWhereverTheFocusIs)
{
    struct Caso {
        const char* foco; // empty: no control has the focus
        int tecla;
    };
    const Caso casos[] = {{"Memo1", Qt::Key_Escape}, {"Memo1", Qt::Key_Enter}, {"", Qt::Key_Escape}, {"", Qt::Key_Return}};
    falhaCom(kFalhaAplicacao);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.foco) + " " + std::to_string(caso.tecla));
        script.onModal("F_Erro", [&caso](FormDriver& erro) {
            if (*caso.foco) {
                ASSERT_TRUE(erro.focus(QString::fromLatin1(caso.foco)));
            } else if (QWidget* foco = QApplication::focusWidget()) {
                foco->clearFocus();
            }
            erro.pressKey(caso.tecla);
            EXPECT_EQ(erro.form().ModalResult(), ui::mrOk);
        });
        driver.click("B_Grava");
        EXPECT_TRUE(script.scriptDone());
    }
}

// What the dialog shows for a message: the wording when the database has one, else the message
// itself, also when the wording cannot be read at all.
TEST_F(ErrorDialog, ShowsTheWordingOrTheMessageItself)
{
    struct Case {
        const char* label;
        QString message;
        std::function<QVariant(const QString&)> wording; // empty: the database's own
        QString shown;
    };
    const Case cases[] = {
        {"application error", kFalhaAplicacao, {}, "Cliente bloqueado para faturamento"},
        {"no wording", "ORA-00001: unique constraint (ZORVA_FIS.PK_CTE) violated", {},
         "ORA-00001: unique constraint (ZORVA_FIS.PK_CTE) violated"},
        {"wording query fails", kFalhaAplicacao,
         [](const QString&) -> QVariant { throw db::DbError("ORA-03113: end-of-file on communication channel"); },
         kFalhaAplicacao},
        {"lines of the wording", "ORA-20005: x", [](const QString&) { return QVariant("Linha 1\r\nLinha 2"); },
         "Linha 1\nLinha 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.wording)
            db.replaceRoutine("ZORVA.PKG_ERRO.MENSAGEM_ERRO", [w = c.wording](db::Connection&, db::RoutineArgs& a) {
                return w(db::argument(a, 0).toString());
            });
        QString shown;
        script.onModal("F_Erro", [&](FormDriver& erro) {
            shown = erro.find<ui::TMemo>("Memo1").Text();
            erro.click("SpeedButton1");
        });
        ui::handleException(std::make_exception_ptr(db::DbError(c.message)));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(F_Erro->sMensagemTecnica, c.message);
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(ErrorDialog, TheSilentAbortShowsNothing)
{
    acao = [] { throw ui::Abort(); };
    driver.click("B_Grava");
    EXPECT_TRUE(script.prompts().empty());
}

TEST_F(ErrorDialog, ASecondErrorGetsADialogOfItsOwn)
{
    falhaCom(QStringLiteral("ORA-20001: Primeiro erro"));
    script.onModal("F_Erro", [](FormDriver& primeiro) {
        ui::guarded([] { throw db::DbError("ORA-20002: Segundo erro"); });
        EXPECT_EQ(primeiro.find<ui::TMemo>("Memo1").Text(), "Primeiro erro");
        EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20001: Primeiro erro");
        primeiro.click("SpeedButton1");
    });
    script.onModal("F_Erro", [](FormDriver& segundo) {
        EXPECT_NE(&segundo.form(), F_Erro);
        EXPECT_EQ(segundo.find<ui::TMemo>("Memo1").Text(), "Segundo erro");
        segundo.click("SpeedButton1");
    });
    driver.click("B_Grava");
    EXPECT_TRUE(script.scriptDone());

    // The dialog is free again for the next error.
    script.onModal("F_Erro", [](FormDriver& erro) {
        EXPECT_EQ(&erro.form(), F_Erro);
        erro.click("SpeedButton1");
    });
    driver.click("B_Grava");
    EXPECT_TRUE(script.scriptDone());
}

// ---- the accounting branch ----

class AccountingCheck : public ErrorDialog {
protected:
    void SetUp() override
    {
        ErrorDialog::SetUp();
        db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Acme Transportes"}});
        db.replaceRoutine("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", [this](db::Connection& c, db::RoutineArgs&) {
            ++resets;
            db::Query::run(c, QStringLiteral("DELETE ") + kPendentes);
            return QVariant();
        });
    }

    void pendente(const QDate& data, const QString& especie, const QString& descricao)
    {
        db.insert(kPendentes, {{"CODIGO_EMPRESA", 1}, {"DATA", QDateTime(data, QTime(0, 0))}, {"CHAVE", "CTE-" + especie},
                               {"ESPECIE", especie}, {"DOCUMENTO", "123"}, {"DESCRICAO_ERRO", descricao}});
    }

    int resets = 0;
};

TEST_F(AccountingCheck, RefusedPostingListsTheInconsistenciesAndEmptiesThem)
{
    pendente(QDate(2024, 5, 3), "NFE", "Conta contábil inexistente");
    pendente(QDate(2024, 5, 2), "CTE", QString(300, u'x'));
    falhaCom(QStringLiteral("ORA-20900: CTB_ONLINE - lançamento contábil recusado"));
    script.onModal("F_ProcessarContabilizacaoInconsistencia", [](FormDriver& lista) {
        EXPECT_EQ(lista.form().Caption(), "Inconsistências Contábeis");
        auto& grade = lista.find<ui::TcxGrid>("cxGrid1");
        ASSERT_EQ(grade.RowCount(), 2);
        EXPECT_EQ(grade.CellText(0, 3), "CTE") << "ordered by date";
        EXPECT_EQ(grade.CellText(0, 5), QString(250, u'x')) << "the grid shows 250 characters";
        EXPECT_EQ(grade.CellText(1, 5), "Conta contábil inexistente");
        EXPECT_EQ(grade.FooterText(0), "Total: 2");
        lista.click("B_Sair");
    });
    driver.click("B_Grava");
    EXPECT_TRUE(script.scriptDone()) << "no error dialog";
    EXPECT_EQ(db.count(kTabela), 0);
    EXPECT_EQ(resets, 1);
}

TEST_F(AccountingCheck, NothingRecordedShowsNothingAndStillResets)
{
    falhaCom(QStringLiteral("CTB_ONLINE"));
    driver.click("B_Grava");
    EXPECT_TRUE(script.prompts().empty());
    EXPECT_EQ(resets, 1);
}

TEST_F(AccountingCheck, TheWordInLowerCaseIsAnOrdinaryError)
{
    pendente(QDate(2024, 5, 2), "CTE", "x");
    falhaCom(QStringLiteral("ORA-20900: ctb_online recusou"));
    script.onModal("F_Erro", [](FormDriver& erro) {
        EXPECT_EQ(erro.find<ui::TMemo>("Memo1").Text(), "ctb_online recusou");
        erro.click("SpeedButton1");
    });
    driver.click("B_Grava");
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(resets, 0);
}

TEST_F(AccountingCheck, AFailingListStillEmptiesTheTableAndIsShown)
{
    pendente(QDate(2024, 5, 2), "CTE", "x");
    falhaCom(QStringLiteral("CTB_ONLINE"));
    script.onModal("F_ProcessarContabilizacaoInconsistencia",
                   [](FormDriver&) { throw std::runtime_error("Falha ao listar as inconsistências"); });
    script.onModal("F_Erro", [](FormDriver& erro) {
        EXPECT_EQ(erro.find<ui::TMemo>("Memo1").Text(), "Falha ao listar as inconsistências");
        erro.click("SpeedButton1");
    });
    driver.click("B_Grava");
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(db.count(kTabela), 0);
    EXPECT_EQ(resets, 1);
}

// ---- the printed list ----

QStringList textos(const report::Document& documento)
{
    QStringList textos;
    for (int p = 0; p < documento.pageCount(); ++p)
        for (const report::Primitive& primitiva : documento.page(p))
            if (primitiva.kind == report::Primitive::Kind::Text)
                textos << primitiva.text;
    return textos;
}

TEST_F(AccountingCheck, PrintedListCarriesCompanyPeriodAndTheWholeDescription)
{
    QStringList palavras;
    for (int i = 1; i <= 60; ++i)
        palavras << QStringLiteral("termo%1").arg(i);
    db.insert(kTabela, {{"CODIGO_EMPRESA", 1}, {"DATA", QDateTime(QDate(2024, 5, 2), QTime(0, 0))}, {"ESPECIE", "CTE"},
                        {"DESCRICAO_ERRO", palavras.join(u' ')}});
    TF_ProcessarContabilizacaoInconsistencia lista;
    const QString hoje = text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataHoraServidor());
    EXPECT_EQ(lista.sEmpresaContabil, "ACME TRANSPORTES");
    EXPECT_EQ(lista.sPeriodoContabil, hoje + " a " + hoje);

    lista.Q_Inconsistencia->Open();
    const QStringList impresso = textos(lista.Relatorio.generate());
    for (const QString& esperado : {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa:"),
                                    QStringLiteral("ACME TRANSPORTES"), hoje + " a " + hoje, QStringLiteral("Espécie"),
                                    QStringLiteral("CTE"), QStringLiteral("Emissão:"), QStringLiteral("Pag.:")})
        EXPECT_TRUE(impresso.contains(esperado)) << esperado.toStdString();
    EXPECT_TRUE(impresso.join(u' ').contains(QStringLiteral("termo59 termo60"))) << "the description prints whole";

    script.cancelPrint();
    lista.B_ImprimeClick(nullptr);
    EXPECT_EQ(script.prompts().back().kind, test::PromptKind::Print);
}

} // namespace
} // namespace zorva
