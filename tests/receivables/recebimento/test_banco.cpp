// Settlement by bank: the work rows of several titles received as one deposit, the account and
// document checks, and a settlement that fails half-way leaving nothing behind.
#include "Recebimento.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Banco.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "dbside/Database.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>

namespace zorva::test {
namespace {

const QString kMovimentos = QStringLiteral(
    "SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, TO_CHAR(DATA, 'DD/MM/YYYY'), CODIGO_HISTORICO,"
    " CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, ORIGEM, TO_CHAR(VALOR, 'FM99990.00'), CODIGO_EMPRESA"
    "  FROM ZORVA_FIN.MOVIMENTO_BANCARIO ORDER BY 1");
const QString kRecebimentos = QStringLiteral(
    "SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, TO_CHAR(VALOR_BRUTO, 'FM9990.00'),"
    " TO_CHAR(VALOR_LIQUIDO, 'FM9990.00'), TO_CHAR(DATA, 'DD/MM/YYYY') FROM ZORVA_FIN.RECEBIMENTO_TITULO ORDER BY 2");

// Marks the listed titles in the open-title list, as a click with Ctrl on each row does.
void marca(TF_Recebimento_Titulo& tela, const QList<int>& chaves)
{
    const QStringList listadas = Recebimento::chavesListadas(tela);
    for (int chave : chaves)
        tela.DBGrid3->selectionModel()->select(tela.DBGrid3->model()->index(int(listadas.indexOf(QString::number(chave))), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Gathers the titles, marks them, settles them by bank and lets `dialogo` act on the dialog.
void baixaPorBanco(Recebimento& r, ScriptedInteraction& script, FormDriver& f, TF_Recebimento_Titulo& tela,
                   const QList<int>& chaves, const std::function<void(FormDriver&, TF_Recebimento_Titulo_Banco&)>& dialogo)
{
    (void)r;
    Recebimento::reuneChaves(f, chaves);
    Recebimento::tipoBaixa(f, kBanco);
    EXPECT_TRUE(tela.DBGrid3->MultiSelect());
    marca(tela, chaves);
    script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco"),
                   [&](FormDriver& d) { dialogo(d, dynamic_cast<TF_Recebimento_Titulo_Banco&>(d.form())); });
    f.click(QStringLiteral("b_baixar"));
}

TEST_F(Recebimento, ThreeTitlesByBankMakeOneMovementAndThreeSettlementRows)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorBanco(*this, script, f, tela, {kAberto, kVencido, kOutroCliente}, [&](FormDriver& d, TF_Recebimento_Titulo_Banco& b) {
            EXPECT_EQ(b.Edit7->text(), QStringLiteral("DIVERSOS"));
            // 495,00 + 334,30 + 200,00
            EXPECT_EQ(b.Label9->Caption(), QStringLiteral("1.029,30"));
            EXPECT_EQ(b.Edit3->text(), QStringLiteral("12345"));
            // The type's account shows its name, bank and agency before anything is typed.
            EXPECT_EQ(b.Label_Conta->Caption(), QStringLiteral("MOVIMENTO"));
            EXPECT_EQ(b.Label_Banco->Caption(), QStringLiteral("237 - BRADESCO"));
            EXPECT_EQ(b.Label_Agencia->Caption(), QStringLiteral("0101 - CENTRO"));
            EXPECT_EQ(b.Edit6->text(), QStringLiteral("CRD"));
            EXPECT_EQ(b.Label_Historico->Caption(), QStringLiteral("RECEBIMENTO DE TITULOS"));
            EXPECT_EQ(b.Label14->Caption(), QStringLiteral("REAL"));
            EXPECT_EQ(b.DBGrid1->RowCount(), 3);
            d.click(QStringLiteral("B_OK"));
        });
        EXPECT_TRUE(chavesListadas(tela).isEmpty());
    });
    EXPECT_EQ(linhas(kMovimentos), QStringList{QStringLiteral("100000|21|18/12/2026|7|CRD|DIVERSOS|R|1029.30|1")});
    EXPECT_EQ(linhas(kRecebimentos), (QStringList{QStringLiteral("100000|101|2|495.00|495.00|18/12/2026"),
                                                  QStringLiteral("100000|102|2|300.00|334.30|18/12/2026"),
                                                  QStringLiteral("100000|103|2|200.00|200.00|18/12/2026")}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("DATA_BAIXA IS NOT NULL")), 4);
}

TEST_F(Recebimento, OneTitleByBankProposesItsNumberAsTheDocument)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorBanco(*this, script, f, tela, {kVencido}, [&](FormDriver& d, TF_Recebimento_Titulo_Banco& b) {
            EXPECT_EQ(b.Edit7->text(), QStringLiteral("A-102"));
            EXPECT_EQ(b.Label9->Caption(), QStringLiteral("334,30"));
            d.click(QStringLiteral("B_OK"));
        });
    });
    EXPECT_EQ(linhas(kMovimentos), QStringList{QStringLiteral("100000|21|18/12/2026|7|CRD|A-102|R|334.30|1")});
}

TEST_F(Recebimento, BankSettlementsTheDialogRefuses)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET GERA_DOC_SEQUENCIAL_BANCARIO = 1"));
    db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"), {{"SEQUENCIAL_MOVIMENTO", 9}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 9},
                                                               {"SEQUENCIAL_CONTA_CORRENTE", 21}, {"DOCUMENTO", "555"},
                                                               {"CODIGO_ESPECIE_MOVIMENTO", "CRD"}});
    const auto antes = snapshot(db);
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorBanco(*this, script, f, tela, {kAberto, kVencido}, [&](FormDriver& d, TF_Recebimento_Titulo_Banco& b) {
            // The drawn key is the document.
            EXPECT_EQ(b.Edit7->text(), QStringLiteral("100000"));
            b.Edit7->setText(QStringLiteral("555"));
            script.acknowledge(QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"));
            d.click(QStringLiteral("B_OK"));
            b.Edit7->setText(QStringLiteral("556"));
            b.Edit3->setText(QStringLiteral("99999"));
            script.acknowledge(QStringLiteral("Número de Conta Corrente Inválido !"));
            d.click(QStringLiteral("B_OK"));
            b.Edit3->setText(QStringLiteral("12345"));
            for (int i = 0; i < 2; ++i) {
                script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
                d.click(QStringLiteral("b_exclui"));
            }
            EXPECT_EQ(b.DBGrid1->RowCount(), 0);
            EXPECT_EQ(b.Label9->Caption(), QStringLiteral("0,00"));
            script.acknowledge(QStringLiteral("Nenhum título selecionado para a liquidação !"));
            d.click(QStringLiteral("B_OK"));
            d.click(QStringLiteral("B_Cancela"));
        });
        EXPECT_EQ(chavesListadas(tela).size(), 2);
    });
    for (const Prompt& p : script.prompts()) {
        if (p.kind == PromptKind::Message && !p.text.startsWith(QLatin1String("Deseja"))) {
            EXPECT_EQ(p.type, ui::mtError) << p.text.toStdString();
        }
    }
    // The sequence drawn for the document stays drawn; nothing else changed.
    const QString mudou = diff(antes, snapshot(db, {QStringLiteral("ZORVA_SEQUENCE")}));
    EXPECT_TRUE(mudou.isEmpty() || mudou.contains(QLatin1String("SEQUENCE"))) << mudou.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO")), 1);
}

TEST_F(Recebimento, ATypeForbiddenForTheCollectionSpeciesIsRefusedWithTheTitleNumbers)
{
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA_ESPECIE_COBRANCA"), {{"ID_ESPECIE_COBRANCA", 1}, {"CODIGO_TIPO_BAIXA", kBanco}});
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kAberto, kVencido});
        tipoBaixa(f, kBanco);
        marca(tela, {kAberto, kVencido});
        script.acknowledge(QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): "
                                          "A-101, A-102!"));
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO")), 0);
}

// One settlement run on a fresh fixture: "D" of the overdue title, or "B" of two titles. With
// `falha` the settlement's write fails and the user is told once.
enum class Tipo { AVista, Banco };

void liquida(ScriptedInteraction& script, Tipo tipo, bool falha)
{
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& f) {
        auto& tela = dynamic_cast<TF_Recebimento_Titulo&>(f.form());
        if (tipo == Tipo::AVista) {
            Recebimento::reuneChaves(f, {kVencido});
            Recebimento::tipoBaixa(f, kAVista);
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
            if (falha)
                script.acknowledge(FaultInjector::message());
            f.click(QStringLiteral("b_baixar"));
        } else {
            Recebimento::reuneChaves(f, {kAberto, kVencido});
            Recebimento::tipoBaixa(f, kBanco);
            marca(tela, {kAberto, kVencido});
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco"), [&](FormDriver& d) {
                if (falha) {
                    script.acknowledge(FaultInjector::message());
                    d.click(QStringLiteral("B_OK"));
                    // The dialog stays open with the user's data; cancelling leaves nothing.
                    EXPECT_TRUE(d.isOpen());
                    d.click(QStringLiteral("B_Cancela"));
                } else {
                    d.click(QStringLiteral("B_OK"));
                }
            });
            f.click(QStringLiteral("b_baixar"));
        }
        f.close();
    });
    AbreRecebimentoTitulo();
    EXPECT_TRUE(script.scriptDone());
}

class FalhaNaGravacao : public ::testing::TestWithParam<Tipo> {
protected:
    FalhaNaGravacao() { script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0))); }
    ScriptedInteraction script;
};

TEST_P(FalhaNaGravacao, LeavesTheDatabaseAsBeforeAndARetryStoresWhatAnUndisturbedRunDoes)
{
    Snapshot semFalha;
    int pontos = 0;
    {
        TestDatabase db;
        Recebimento::preenche(db);
        FaultInjector falhas(db);
        liquida(script, GetParam(), false);
        pontos = falhas.writes();
        semFalha = snapshot(db);
    }
    ASSERT_GT(pontos, 2);
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        TestDatabase db;
        Recebimento::preenche(db);
        const Snapshot antes = snapshot(db);
        FaultInjector falhas(db);
        falhas.failAt(ponto);
        const auto avisos = script.messages().size();
        liquida(script, GetParam(), true);
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(script.messages().size(), avisos + 1);
        const QString sobra = diff(antes, snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        falhas.clear();
        liquida(script, GetParam(), false);
        const QString diferenca = diff(semFalha, snapshot(db));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FalhaNaGravacao, ::testing::Values(Tipo::AVista, Tipo::Banco),
                         [](const ::testing::TestParamInfo<Tipo>& i) {
                             return i.param == Tipo::AVista ? std::string("Cash") : std::string("Bank");
                         });

} // namespace
} // namespace zorva::test

namespace zorva::test {
namespace {

// The settlement type a title's collection species forbids is refused wherever the title is
// settled: the current title of a kind that settles one title, the current title settled alone
// without a mark, and the current title added to the marked ones. Nothing is written and no
// dialog opens; the same settle of a species without the prohibition goes on.
struct EspecieProibida {
    const char* name;
    const char* letra;     // kind of the type
    QList<int> marcados;   // titles marked, in the list of gathered titles
    QList<int> reunidos;   // titles gathered (the last is the current one)
    const char* numeros;
    const char* dialogo;   // where the settle goes on without the prohibition
};

void PrintTo(const EspecieProibida& c, std::ostream* os)
{
    *os << c.name;
}

class EspecieDaCobranca : public Recebimento, public ::testing::WithParamInterface<EspecieProibida> {
protected:
    static constexpr int kTipo = 30;

    void SetUp() override
    {
        Recebimento::SetUp();
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", kTipo}, {"DESCRICAO", "TIPO EM ENSAIO"},
                                                           {"TIPO", GetParam().letra}, {"RECEBER", 1},
                                                           {"SEQUENCIAL_CONTA_CORRENTE", 21}, {"CODIGO_HISTORICO_BANCARIO", 7}});
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA_USUARIO"),
                  {{"CODIGO_TIPO_BAIXA", kTipo}, {"USERNAME", db.scalar(QStringLiteral("SELECT USER FROM DUAL"))}});
        // Only the overdue title 102 is of species 2.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 2 WHERE SEQUENCIAL_TITULO_RECEBER = 102"));
    }

    void baixa(bool proibido)
    {
        if (proibido)
            db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA_ESPECIE_COBRANCA"), {{"ID_ESPECIE_COBRANCA", 2}, {"CODIGO_TIPO_BAIXA", kTipo}});
        naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
            reuneChaves(f, GetParam().reunidos);
            tipoBaixa(f, kTipo);
            marca(tela, GetParam().marcados);
            ASSERT_TRUE(tela.Q_Titulo_Aberto->Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), GetParam().reunidos.back()));
            if (proibido)
                script.acknowledge(QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): ")
                                   + QLatin1String(GetParam().numeros) + u'!');
            else
                // The settle goes on to its dialog or editor, left without saving.
                script.onModal(QLatin1String(GetParam().dialogo), [](FormDriver& d) { d.close(); });
            f.click(QStringLiteral("b_baixar"));
        });
    }
};

TEST_P(EspecieDaCobranca, IsRefusedForEveryTitleTheSettleActsOn)
{
    baixa(true);
    EXPECT_TRUE(script.scriptDone());
    for (const char* tabela : {"ZORVA_FIN.RECEBIMENTO_FATURA", "ZORVA_FIN.RECEBIMENTO_TITULO", "ZORVA_FIN.MOVIMENTO_BANCARIO",
                               "ZORVA.WORK_RECEBIMENTO"})
        EXPECT_EQ(db.count(QLatin1String(tabela)), 0) << tabela;
}

TEST_P(EspecieDaCobranca, WithoutTheProhibitionTheSettleGoesOn)
{
    baixa(false);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

const char* const kDetalhe = "F_Recebimento_Titulo_Banco_Detalhe";

INSTANTIATE_TEST_SUITE_P(
    Casos, EspecieDaCobranca,
    ::testing::Values(EspecieProibida{"CashOfTheCurrentTitle", "D", {}, {kVencido}, "A-102", kDetalhe},
                      EspecieProibida{"PayrollOfTheCurrentTitle", "F", {}, {kVencido}, "A-102", kDetalhe},
                      EspecieProibida{"CancellationOfTheCurrentTitle", "N", {}, {kVencido}, "A-102", kDetalhe},
                      EspecieProibida{"BankOfTheCurrentTitleUnmarked", "B", {}, {kVencido}, "A-102", "F_Recebimento_Titulo_Banco"},
                      EspecieProibida{"ChequeOfTheCurrentTitleUnmarked", "C", {}, {kVencido}, "A-102", "F_Recebimento_Titulo_Cheque"},
                      EspecieProibida{"ConversionOfTheCurrentTitleUnmarked", "V", {}, {kVencido}, "A-102", "F_Recebimento_Titulo_Conversao"},
                      EspecieProibida{"BankOfTheCurrentTitleAddedToTheMarked", "B", {kAberto}, {kAberto, kVencido}, "A-102", "F_Recebimento_Titulo_Banco"}),
    CaseName());

} // namespace
} // namespace zorva::test
