// "Instruções": one collection instruction given to many open titles, the refusals of the
// instruction code, the complement checks of the detail dialog, the confirmation as one unit of
// work, and the fine and interest of a title moved to another bank's boleto species.
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Instrucao_Titulo_Detalhe.h"

#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/demo/DemoTitulos.h"
#include "interaction/FormDriver.h"
#include "interaction/GridColumns.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;
using test::Values;

// The fixture seeds a test database, adds titles straight by SQL, opens the real form and drives
// it through its controls by name, then reads the result back from the tables. Messages and modal
// dialogs are answered by the script, so each answer has to be registered before the click or
// focus change that raises it. The helpers follow the user's path: create titles, open the form,
// choose the instruction, search, add to the work list. The confirmation itself stays in the
// tests, because it is the step that writes.
class Instrucoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.loadDemoData();
        db.loadCteDemoData();
        dbside::loadTitulosDemoData(db);
        // The day comes from the database's own clock, since the tests compare stored dates with
        // SYSDATE. A day taken from the client could differ near midnight or in another time zone.
        hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
        // The form's clock stands at 10:00 (10 * 3600 seconds after midnight), while the stored
        // DATA is expected at 00:00. A time of day that slipped into DATA would therefore show in
        // the comparison.
        script.setNow(hoje.addSecs(10 * 3600));
        CriaPesquisasGlobais();
    }

    void TearDown() override
    {
        // The form goes before the global searches are released. Left to the member destructors,
        // it would outlive them, because those run after TearDown.
        tela.reset();
        LiberaPesquisasGlobais();
    }

    // An open title of the demo's client 201 on the Itaú boleto species; gives its key.
    qint64 titulo(const QString& numero, double valor, const Values& extra = {})
    {
        const qint64 chave = db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")).toLongLong();
        // The values in extra take precedence over the defaults listed here: the species tests
        // pass MULTA 7 over the 0, and the closed-folder test passes another ID_ESPECIE_COBRANCA.
        // MANUAL, ORIGEM and the "." bank number are plain defaults that no test overrides.
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  test::Com({{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", numero}, {"CODIGO_EMPRESA", 1},
                             {"CODIGO_EMPRESA_LOCAL", 1}, {"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_CLIENTE", 201},
                             {"CODIGO_EMPENHO", dbside::kDemoContaReceita}, {"ID_ESPECIE_COBRANCA", 12}, {"CODIGO_BANCO", 341},
                             {"CODIGO_INDICE", 1}, {"DATA_EMISSAO", hoje}, {"DATA_VENCIMENTO_ORIGINAL", hoje.addDays(30)},
                             {"DATA_VENCIMENTO", hoje.addDays(30)}, {"VALOR", valor}, {"MULTA", 0}, {"MORA_DIARIA", 0},
                             {"DESCONTO", 0}, {"DESPESAS", 0}, {"ABATIMENTO", 0}, {"VALOR_RECEBIDO", 0}, {"ORIGEM", "D"},
                             {"MANUAL", 1}, {"NUMERO_TITULO_BANCO", "."}},
                            extra));
        return chave;
    }

    // Five titles "5501-1" to "5505-1" of 100.10 to 500.50.
    void cincoTitulos()
    {
        // The values run 100.10, 200.20, 300.30, 400.40 and 500.50. Their sum of 1501.50 is the
        // total that the tests expect, so a change here changes those captions too.
        for (int i = 1; i <= 5; ++i)
            titulo(QStringLiteral("550%1-1").arg(i), 100.10 * i);
    }

    FormDriver abre()
    {
        // The driver returned below refers to the form held in tela. A second call would destroy
        // that form and leave the earlier driver pointing at nothing, so a test opens the form
        // once.
        tela = std::make_unique<TF_Instrucao_Titulo>();
        tela->Show();
        return FormDriver(*tela);
    }

    void instrucao(FormDriver& f, const QString& codigo)
    {
        f.type(QStringLiteral("Edit_Instrucao"), codigo);
        // Moving the focus away makes the form take up the typed code: its checks, its caption and
        // the fields that depend on it follow from leaving the edit. cbCampo is just a neutral
        // place to go.
        f.focus(QStringLiteral("cbCampo"));
    }

    // The titles whose number starts with the text.
    void pesquisaNumero(FormDriver& f, const QString& inicio)
    {
        // The combo entries are found by their text. findText gives -1 for a text that is not
        // there, which would leave the combo without a choice, so a renamed entry must be renamed
        // here too.
        tela->cbCampo->setCurrentIndex(tela->cbCampo->findText(QStringLiteral("Numero")));
        tela->cbOperador->setCurrentIndex(tela->cbOperador->findText(QStringLiteral("Iniciado")));
        // Some tests search twice on the same form, so the text of the earlier search is taken out
        // first.
        tela->Edit_Pesquisa->clear();
        f.type(QStringLiteral("Edit_Pesquisa"), inicio);
        f.click(QStringLiteral("B_Pesquisar"));
    }

    // Instruction 37004 ("PROTESTAR", a text complement) for the five titles, through the dialog.
    void listaCinco(FormDriver& f)
    {
        instrucao(f, QStringLiteral("37004"));
        pesquisaNumero(f, QStringLiteral("550"));
        f.click(QStringLiteral("B_SelecionarTodos"));
        // The handler is registered before B_Adiciona because that click does not come back until
        // the modal dialog has closed. It is registered once for five selected titles: a single
        // dialog supplies the complement and the remark of the whole group.
        script.onModal(QStringLiteral("F_Instrucao_Titulo_Detalhe"), [](FormDriver& d) {
            d.type(QStringLiteral("DBEdit1"), QStringLiteral("CARTORIO 2"));
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("Protesto pedido pelo gerente."));
            d.click(QStringLiteral("B_OK"));
        });
        f.click(QStringLiteral("B_Adiciona"));
    }

    // One line per instruction written on the test's titles.
    std::string instrucoesGravadas()
    {
        // Each row becomes one text with "|" between the columns, so a failure shows the differing
        // column directly. A missing account reads "-" instead of vanishing in the concatenation.
        // The LIKE '55%' keeps to numbers the tests give out, and the order by title number makes
        // the joined text comparable.
        db::Query q(db, QStringLiteral(
            "SELECT T.NUMERO_TITULO || '|' || I.CODIGO_INSTRUCAO_COBRANCA || '|' || I.COMPLEMENTO || '|' || I.OBSERVACAO"
            "       || '|' || TO_CHAR(I.DATA, 'DD/MM/YYYY HH24:MI') || '|' || NVL(TO_CHAR(I.SEQ_CONTA_CORRENTE), '-')"
            "  FROM ZORVA_FIN.INSTRUCAO_TITULO I JOIN ZORVA_FIN.TITULO_RECEBER T"
            "    ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER"
            " WHERE T.NUMERO_TITULO LIKE '55%' ORDER BY T.NUMERO_TITULO"));
        q.exec();
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString();
        return linhas.join(QLatin1Char('\n')).toStdString();
    }

    // The stored data with each instruction's creation moment cut to its day: a retry a second
    // later creates the same rows.
    test::Snapshot criadas()
    {
        // This changes the stored rows and not just the copy that is compared. Call it as the last
        // step on the data, or inside a transaction that is undone afterwards.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.INSTRUCAO_TITULO SET DATA_CRIACAO = TRUNC(DATA_CRIACAO)"));
        return test::snapshot(db);
    }

    // The form stores DATA as a bare day, hence the fixed 00:00 in the format that
    // instrucoesGravadas reads.
    QString dia() const { return hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00"); }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    // Midnight of the database's current day; due dates and the script's clock are counted from
    // it.
    QDateTime hoje;
    std::unique_ptr<TF_Instrucao_Titulo> tela;
};

TEST_F(Instrucoes, FiveSelectedTitlesGetOneDialogAndFiveRowsInOneConfirmation)
{
    cincoTitulos();
    FormDriver f = abre();
    listaCinco(f);

    EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 5);
    EXPECT_EQ(tela->lbl_Total->Caption(), QStringLiteral("1.501,50")) << "the total reads as the grid's amounts do";
    EXPECT_EQ(tela->DBGrid_Instrucao->CellText(0, 4), QStringLiteral("100,10"));
    // Titles on the work list leave the title list.
    pesquisaNumero(f, QStringLiteral("550"));
    // The same search that found five titles before now finds none, though nothing is stored yet:
    // the form itself has to leave out the titles on its work list.
    EXPECT_EQ(tela->Q_Titulo->RecordCount(), 0);
    EXPECT_TRUE(tela->B_Confirmar->isEnabled());
    EXPECT_TRUE(instrucoesGravadas().empty()) << "nothing is written before the confirmation";

    script.acknowledge(QStringLiteral("Operação confirmada !"));
    f.click(QStringLiteral("B_Confirmar"));

    QStringList esperado;
    // The first arg fills the title's digit and the second the day. The closing "-" is the empty
    // account: instruction 37004 asks for none, unlike the species change 37005.
    for (int i = 1; i <= 5; ++i)
        esperado << QStringLiteral("550%1-1|37004|CARTORIO 2|Protesto pedido pelo gerente.|%2|-").arg(i).arg(dia());
    EXPECT_EQ(instrucoesGravadas(), esperado.join(QLatin1Char('\n')).toStdString());
    // USUARIO holds Oracle's numeric UID of the session, while USUARIO_CRIACAO, checked next,
    // holds the user's name.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT USUARIO) FROM ZORVA_FIN.INSTRUCAO_TITULO I"
                                       " WHERE I.USUARIO = UID AND I.CODIGO_INSTRUCAO_COBRANCA = 37004")).toInt(),
              1);
    // The session's user created them, now: the title editor's instruction tab shows who, and
    // orders and deletes by when.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.INSTRUCAO_TITULO I"
                                       " WHERE I.USUARIO_CRIACAO = 'DEMO' AND I.DATA_CRIACAO >= TRUNC(SYSDATE)"
                                       "   AND I.CODIGO_INSTRUCAO_COBRANCA = 37004")).toInt(),
              5);
    // After a successful confirmation the form is back at its starting state: no rows, a zero
    // total, no chosen instruction, and both buttons disabled because there is nothing to confirm
    // or remove.
    EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 0);
    EXPECT_EQ(tela->lbl_Total->Caption(), QStringLiteral("0,00"));
    EXPECT_EQ(tela->lbl_Instrucao->Caption(), QStringLiteral("< Nenhum >"));
    EXPECT_FALSE(tela->B_Confirmar->isEnabled());
    EXPECT_FALSE(tela->B_Remove->isEnabled());
}

// The work list shows every column head and text whole, also the short bank number "." under
// its long head "Número Banco" and the instruction's code under "Instrução".
TEST_F(Instrucoes, TheWorkListShowsEveryColumnWhole)
{
    cincoTitulos();
    FormDriver f = abre();
    listaCinco(f);
    // Stops the test if the list is not filled, since a grid without rows would have no cell text
    // that could be cut.
    ASSERT_EQ(tela->Q_Instrucao->RecordCount(), 5);
    const QStringList cortadas = test::cutColumns(*tela->DBGrid_Instrucao);
    EXPECT_TRUE(cortadas.isEmpty()) << "cut: " << cortadas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(test::cutColumns(*tela->DBGrid_Titulo).isEmpty());
}

// The row being added shows whole behind the detail dialog: its value, number and due date came
// after the row was appended.
TEST_F(Instrucoes, TheRowBeingAddedShowsWholeBehindTheDialog)
{
    // A long number and a six-digit amount, wide enough that columns sized for the empty row would
    // cut them.
    titulo(QStringLiteral("5501-1234567"), 123456.78);
    FormDriver f = abre();
    instrucao(f, QStringLiteral("37004"));
    pesquisaNumero(f, QStringLiteral("5501"));
    QStringList cortadas;
    script.onModal(QStringLiteral("F_Instrucao_Titulo_Detalhe"), [&](FormDriver& d) {
        // Measured from inside the dialog's handler, because the half-added row exists only while
        // the dialog is open; the cancel that follows takes it away again.
        cortadas = test::cutColumns(*tela->DBGrid_Instrucao);
        d.click(QStringLiteral("B_Cancela"));
    });
    f.click(QStringLiteral("B_Adiciona"));
    // Proves that the dialog did open. Otherwise cortadas would still be empty and the next check
    // would pass without having measured anything.
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(cortadas.isEmpty()) << "cut: " << cortadas.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Instrucoes, RemovingARowGivesItsTitleBackAndTakesItsValueOffTheTotal)
{
    cincoTitulos();
    FormDriver f = abre();
    listaCinco(f);
    // The first row is 5501-1 with 100.10, so the total has to fall from 1501.50 to 1401.40, and
    // the search afterwards finds just that title again.
    tela->Q_Instrucao->First();
    // Ctrl+Delete removes as the button does.
    f.focus(QStringLiteral("DBGrid_Instrucao"));
    f.pressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 4);
    EXPECT_EQ(tela->lbl_Total->Caption(), QStringLiteral("1.401,40"));
    pesquisaNumero(f, QStringLiteral("550"));
    ASSERT_EQ(tela->Q_Titulo->RecordCount(), 1);
    EXPECT_EQ(tela->Q_Titulo->FieldByName(QStringLiteral("Numero")).AsString(), QStringLiteral("5501-1"));
}

TEST_F(Instrucoes, CancellingTheDialogAddsNothing)
{
    cincoTitulos();
    FormDriver f = abre();
    instrucao(f, QStringLiteral("37004"));
    pesquisaNumero(f, QStringLiteral("550"));
    f.click(QStringLiteral("B_SelecionarTodos"));
    // Five titles are selected when the dialog is cancelled, so the cancel has to drop the whole
    // group and not merely the first row.
    script.onModal(QStringLiteral("F_Instrucao_Titulo_Detalhe"), [](FormDriver& d) { d.click(QStringLiteral("B_Cancela")); });
    f.click(QStringLiteral("B_Adiciona"));
    EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 0);
    EXPECT_EQ(tela->lbl_Total->Caption(), QStringLiteral("0,00"));
    EXPECT_FALSE(tela->B_Confirmar->isEnabled());
}

// A confirmation failing at any of its writes leaves the database as it was, tells the user once
// and keeps the work list; confirming again stores what an undisturbed confirmation stores.
TEST_F(Instrucoes, AFailedWriteOfTheConfirmationLeavesNothingAndTheRetryStoresAll)
{
    cincoTitulos();
    FormDriver f = abre();
    // The reference state, taken after the titles exist and before any confirmation. Each failed
    // attempt is compared with it.
    const test::Snapshot antes = test::snapshot(db);
    test::Snapshot inteiro;
    int escritas = 0;
    {
        // The undisturbed confirmation, undone afterwards: its writes and what it stores.
        db::TransactionGuard ensaio(db);
        listaCinco(f);
        // Without a failAt the injector lets the writes through and counts them. It is created
        // after the list is filled, so the count covers the confirmation alone.
        test::FaultInjector contagem(db);
        script.acknowledge(QStringLiteral("Operação confirmada !"));
        f.click(QStringLiteral("B_Confirmar"));
        escritas = contagem.writes();
        inteiro = criadas();
    }
    // Five titles need at least five inserts. The check also keeps the loop below from running
    // over an empty range and proving nothing.
    ASSERT_GE(escritas, 5);
    ASSERT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());

    // The rehearsal's confirmation emptied the work list on the screen, and the rollback does not
    // bring that back, so the list is filled again.
    listaCinco(f);
    // With n counted writes the confirmation is tried n times, failing at write 1, then 2, up to
    // n. Later points matter most, since earlier writes have then already happened and must be
    // undone. The list is not refilled between attempts: each one relies on the failed one before
    // it having kept the five rows.
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        script.acknowledge(test::FaultInjector::message());
        f.click(QStringLiteral("B_Confirmar"));
        // Shows that the chosen write was really reached; a confirmation with fewer writes than
        // the rehearsal would fail here.
        EXPECT_TRUE(falhas.fired());
        const QString diferenca = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
        EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 5);
        EXPECT_TRUE(tela->B_Confirmar->isEnabled());
    }
    // The last injector ended with the loop, so this attempt runs undisturbed. Its result is
    // compared with the rehearsal's, which catches a row lost or doubled by the failed attempts.
    script.acknowledge(QStringLiteral("Operação confirmada !"));
    f.click(QStringLiteral("B_Confirmar"));
    const QString diferenca = test::diff(inteiro, criadas());
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    EXPECT_TRUE(script.scriptDone());
}

// One refused code. codigo is what the user types, semPermissao asks for a permission row that
// leaves the demo user out, and mensagem is UTF-8, so it is read with fromUtf8.
struct CodigoRecusado {
    const char* name;
    const char* codigo;
    bool semPermissao;
    const char* mensagem;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CodigoRecusado& caso, std::ostream* os)
{
    *os << caso.name;
}

// The fixture already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CodigoDeInstrucao : public Instrucoes, public ::testing::WithParamInterface<CodigoRecusado> {};

TEST_P(CodigoDeInstrucao, IsRefusedWithItsMessageAndAddsNothing)
{
    const CodigoRecusado& caso = GetParam();
    titulo(QStringLiteral("5501-1"), 100);
    // Other tests use 37004 as DEMO without touching this table. One row naming another user is
    // enough to close the instruction to DEMO.
    if (caso.semPermissao)
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA_USUARIO"), {{"CODIGO_INSTRUCAO_COBRANCA", 37004}, {"USUARIO", "OUTRO"}});
    FormDriver f = abre();
    pesquisaNumero(f, QStringLiteral("5501"));
    script.acknowledge(QString::fromUtf8(caso.mensagem));
    instrucao(f, QString::fromLatin1(caso.codigo));
    // The whole list is compared, so the refusal must be told once and with no other message
    // beside it.
    EXPECT_EQ(script.messages(), QStringList{QString::fromUtf8(caso.mensagem)});
    EXPECT_EQ(tela->lbl_Instrucao->Caption(), QStringLiteral("< Nenhum >"));
    // The focus stays on the code until it is mended.
    EXPECT_TRUE(tela->Edit_Instrucao->hasFocus());
    EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 0);
    EXPECT_TRUE(script.scriptDone());
    // The script has no answer left, so the refused code is taken out of the field before TearDown
    // destroys the form.
    tela->Edit_Instrucao->clear();
}

const CodigoRecusado kCodigosRecusados[] = {
    {"NotInTheCatalogue", "99", false, "Instrução cobrança inválida !"},
    {"WithoutPermission", "37004", true,
     "Operação não permitida! Usuário: \"DEMO\", não tem permissão na instrução de cobrança: \"PROTESTAR\".  Por favor, verifique"},
};

INSTANTIATE_TEST_SUITE_P(Instrucoes, CodigoDeInstrucao, ::testing::ValuesIn(kCodigosRecusados), test::CaseName());

// One complement typed in the detail dialog. Either erro is set and nothing is added, or erro is
// empty and gravado is the text expected in the work list.
struct Complemento {
    const char* name;
    const char* codigo;
    const char* digitado;
    // The error that keeps the dialog open; empty: the row is added.
    const char* erro;
    const char* gravado;
};

void PrintTo(const Complemento& caso, std::ostream* os)
{
    *os << caso.name;
}

class ComplementoDoDialogo : public Instrucoes, public ::testing::WithParamInterface<Complemento> {};

TEST_P(ComplementoDoDialogo, IsCheckedByTheInstructionsKindOfComplement)
{
    const Complemento& caso = GetParam();
    titulo(QStringLiteral("5501-1"), 100);
    FormDriver f = abre();
    instrucao(f, QString::fromLatin1(caso.codigo));
    pesquisaNumero(f, QStringLiteral("5501"));
    bool ficouAberto = false;
    script.onModal(QStringLiteral("F_Instrucao_Titulo_Detalhe"), [&](FormDriver& d) {
        // A cast to a reference throws if another form answers to this name, so the lines below
        // work on the right dialog or not at all.
        auto& dialogo = dynamic_cast<TF_Instrucao_Titulo_Detalhe&>(d.form());
        EXPECT_FALSE(dialogo.DBDateEdit1->isEnabled());
        // An instruction without a complement leaves nothing to type into; its case goes straight
        // to OK.
        if (dialogo.DBEdit1->isEnabled() && !dialogo.DBEdit1->ReadOnly()) {
            d.focus(QStringLiteral("DBEdit1"));
            // Home puts the cursor at the first position before typing. The date case enters eight
            // digits without slashes, 15082030, and expects 15/08/2030.
            d.pressKey(Qt::Key_Home);
            d.type(QStringLiteral("DBEdit1"), QString::fromUtf8(caso.digitado));
        }
        if (*caso.erro)
            script.acknowledge(QString::fromUtf8(caso.erro));
        d.click(QStringLiteral("B_OK"));
        // Read before the cancel, which closes the dialog in either case. That cancel is needed
        // after a refusal: without it the modal dialog would stay open and the click on B_Adiciona
        // would not return.
        ficouAberto = d.isOpen();
        if (ficouAberto)
            d.click(QStringLiteral("B_Cancela"));
    });
    f.click(QStringLiteral("B_Adiciona"));
    EXPECT_EQ(ficouAberto, *caso.erro != 0);
    if (*caso.erro) {
        EXPECT_EQ(tela->Q_Instrucao->RecordCount(), 0);
        return;
    }
    ASSERT_EQ(tela->Q_Instrucao->RecordCount(), 1);
    EXPECT_EQ(tela->Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).AsString(), QString::fromUtf8(caso.gravado));
}

// 31022030 is well formed but names 31 February, so it tests the calendar and not the format. The
// last case expects "." in place of an empty complement.
const Complemento kComplementos[] = {
    {"DateTyped", "37002", "15082030", "", "15/08/2030"},
    {"DateNotADate", "37002", "31022030", "Data inválida. Por favor, verifique!", ""},
    {"NumberPositive", "37001", "50", "", "50"},
    {"NumberNegative", "37001", "-5", "Não são permitidos valores negativos!", ""},
    {"TextFree", "37004", "CARTORIO", "", "CARTORIO"},
    {"NoComplementStoresADot", "37003", "", "", "."},
};

INSTANTIATE_TEST_SUITE_P(Instrucoes, ComplementoDoDialogo, ::testing::ValuesIn(kComplementos), test::CaseName());

// One species change: the two calculation settings written to the configuration, then the fine and
// daily interest expected on the title afterwards.
struct TrocaDeEspecie {
    const char* name;
    int especie;           // the new collection species
    const char* calculoMora;
    const char* calculoMulta;
    double multa;
    double mora;
};

void PrintTo(const TrocaDeEspecie& caso, std::ostream* os)
{
    *os << caso.name;
}

class EspecieDeCobranca : public Instrucoes, public ::testing::WithParamInterface<TrocaDeEspecie> {};

// Species 12 is the Itaú boleto (bank 341, the title's own), 37010 the Banco do Brasil boleto
// (bank 1: fine 2 %, daily interest 0.05 %). The title is worth 1000.
TEST_P(EspecieDeCobranca, ToAnotherBanksBoletoRecomputesFineAndInterest)
{
    const TrocaDeEspecie& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_MORA = :mora, CALCULO_MULTA = :multa"),
               {{"mora", caso.calculoMora}, {"multa", caso.calculoMulta}});
    // The starting 7 and 0.9 differ from each recomputed result in the table, so a kept value
    // cannot be mistaken for a new one.
    titulo(QStringLiteral("5501-1"), 1000, {{"MULTA", 7}, {"MORA_DIARIA", 0.9}});
    FormDriver f = abre();
    f.type(QStringLiteral("Edit_Instrucao"), QStringLiteral("37005"));
    f.focus(QStringLiteral("cbCampo"));
    ASSERT_TRUE(tela->Edit_Especie->isEnabled());
    f.type(QStringLiteral("Edit_Especie"), QString::number(caso.especie));
    f.focus(QStringLiteral("cbCampo"));
    // isVisibleTo asks whether the panel would show within the form, whatever the state of the
    // form's own window.
    ASSERT_TRUE(tela->pnlContaCorrente->isVisibleTo(tela.get()));
    f.type(QStringLiteral("EdtEmpresaLocal"), QStringLiteral("1"));
    f.focus(QStringLiteral("cbCampo"));
    // The account must fit the species' bank: 98765-4 goes with species 12 and 12345-6 with 37010.
    // In the stored instruction they appear as the keys 2 and 1.
    f.type(QStringLiteral("EdtContaCorrente"), caso.especie == 12 ? QStringLiteral("98765-4") : QStringLiteral("12345-6"));
    f.focus(QStringLiteral("cbCampo"));
    pesquisaNumero(f, QStringLiteral("5501"));
    // A species change opens no dialog.
    f.click(QStringLiteral("B_Adiciona"));
    ASSERT_EQ(tela->Q_Instrucao->RecordCount(), 1);
    script.acknowledge(QStringLiteral("Operação confirmada !"));
    f.click(QStringLiteral("B_Confirmar"));

    const QString conta = caso.especie == 12 ? QStringLiteral("2") : QStringLiteral("1");
    // For a species change the complement carries the new species' number. No dialog asked for a
    // remark, so the observation is ".".
    EXPECT_EQ(instrucoesGravadas(), QStringLiteral("5501-1|37005|%1|.|%2|%3").arg(caso.especie).arg(dia(), conta).toStdString());
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT MULTA FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5501-1'")).toDouble(),
                     caso.multa);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT MORA_DIARIA FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '5501-1'")).toDouble(),
                     caso.mora);
}

// With blank settings the fine is stored as the percentage, 2, and the interest as an amount, 1000
// * 0.05 % = 0.50. Method C turns this round: the fine is the amount, 1000 * 2 % = 20, and the
// interest the rate, 0.05. The setting is written once in lower and once in upper case, and both
// must take effect.
const TrocaDeEspecie kTrocas[] = {
    {"SameBankKeepsBoth", 12, "", "", 7, 0.9},
    {"OtherBankByPercentOfValue", 37010, "", "", 2, 0.5},
    {"OtherBankMethodC", 37010, "metodo_c", "METODO_C", 20, 0.05},
};

INSTANTIATE_TEST_SUITE_P(Instrucoes, EspecieDeCobranca, ::testing::ValuesIn(kTrocas), test::CaseName());

} // namespace
} // namespace zorva

namespace zorva {
namespace {

// "Todos os Títulos de Pastas Fechadas": the open titles of orders whose loading list is closed,
// charged by boleto in a species that goes to the bank, and not yet given an instruction that goes
// there; "Espécie" keeps one title species.
TEST_F(Instrucoes, ClosedFoldersListTheTitlesOfClosedLoadingListsNotYetSentToTheBank)
{
    // Both title species used below are marked for bank remittance, so a title left out of the
    // list is left out for the reason its own line gives.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1 WHERE SEQUENCIAL_ESPECIE_TITULO IN (1, 2)"));
    // DATA_BAIXA is what closes a loading list: 5600 has one and 5601 does not.
    db.insert(QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 5600}, {"DATA_BAIXA", hoje.addDays(-1)}});
    db.insert(QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 5601}});
    // The order number is the link: it is written once with the loading list and once with the
    // title, which is how the search gets from a title to its list. Each call needs an order
    // number of its own.
    const auto doPedido = [&](const QString& numero, int pedido, int romaneio, const Values& extra = {}) {
        const qint64 chave = titulo(numero, 100, extra);
        db.insert(QStringLiteral("ZORVA_VEN.ITEM_ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", romaneio}, {"NUMERO_PEDIDO", pedido}});
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_PEDIDO", pedido}});
        return chave;
    };
    doPedido(QStringLiteral("5601-1"), 900, 5600);
    doPedido(QStringLiteral("5602-1"), 901, 5601);                              // the list is still open
    const qint64 enviado = doPedido(QStringLiteral("5603-1"), 902, 5600);       // already given to the bank
    db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"), {{"SEQUENCIAL_INSTRUCAO_RECEBER", 5603}, {"SEQUENCIAL_TITULO_RECEBER", enviado},
                                                            {"CODIGO_INSTRUCAO_COBRANCA", 37004}, {"DATA", hoje}});
    doPedido(QStringLiteral("5604-1"), 903, 5600, {{"ID_ESPECIE_COBRANCA", 11}}); // a deposit, not a boleto
    doPedido(QStringLiteral("5605-1"), 904, 5600, {{"SEQUENCIAL_ESPECIE_TITULO", 1}});
    FormDriver f = abre();
    // Reads the title list from the first row to the end and sorts the numbers, so the checks do
    // not depend on the query's order. It leaves the cursor at the end, hence the Locate before a
    // single field is read.
    const auto listados = [&] {
        QStringList numeros;
        for (tela->Q_Titulo->First(); !tela->Q_Titulo->Eof(); tela->Q_Titulo->Next())
            numeros << tela->Q_Titulo->FieldByName(QStringLiteral("Numero")).AsString();
        numeros.sort();
        return numeros.join(u' ');
    };
    EXPECT_FALSE(tela->cbEspecieTitulo->isVisible());
    f.click(QStringLiteral("cbPastasFechadas"));
    EXPECT_TRUE(tela->cbEspecieTitulo->isVisible());
    EXPECT_FALSE(tela->Edit_EspecieTitulo->isEnabled()) << "the species is chosen only with \"Espécie\"";
    f.click(QStringLiteral("B_Pesquisar"));
    // Of the five titles, 5602-1, 5603-1 and 5604-1 drop out, each failing one condition. The two
    // that remain differ in title species, which the next step uses.
    EXPECT_EQ(listados(), QStringLiteral("5601-1 5605-1"));
    ASSERT_TRUE(tela->Q_Titulo->Locate(QStringLiteral("Numero"), QStringLiteral("5601-1")));
    EXPECT_EQ(tela->Q_Titulo->FieldByName(QStringLiteral("Especie")).AsString(), QStringLiteral("CTE")) << "the species' code";

    f.click(QStringLiteral("cbEspecieTitulo"));
    // The species is typed by its code and not its number: DUP is species 1, given above to 5605-1
    // alone, while the others keep the default 2, shown as CTE.
    f.type(QStringLiteral("Edit_EspecieTitulo"), QStringLiteral("DUP"));
    f.focus(QStringLiteral("cbCampo"));
    EXPECT_EQ(tela->lbl_EspecieTitulo->Caption(), QStringLiteral("DUPLICATA"));
    f.click(QStringLiteral("B_Pesquisar"));
    EXPECT_EQ(listados(), QStringLiteral("5605-1"));

    f.click(QStringLiteral("cbPeriodo"));
    EXPECT_FALSE(tela->cbPastasFechadas->isChecked()) << "a period leaves the closed folders";
    EXPECT_FALSE(tela->cbEspecieTitulo->isVisible());
}

} // namespace
} // namespace zorva
