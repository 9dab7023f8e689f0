// Where a settlement's writes go: inside a caller's transaction in return mode, on the screen's
// own connection beside another workstation's, and what the amount received says afterwards.
#include "Recebimento.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Banco.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "dbside/SchemaLoader.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>

namespace zorva::test {
namespace {

// The goods-return wizard's use: the client fixed, every month, the criterion locked.
void preparaDevolucao(TF_Recebimento_Titulo& tela)
{
    tela.devolucao = true;
    tela.DataBase->setDate(QDate(2026, 12, 18));
    tela.ComboBox1->setCurrentIndex(2);
    tela.ComboBox1Change(nullptr);
    tela.Edit2->setText(QStringLiteral("10"));
    tela.Label2->setCaption(QStringLiteral("MERCADO BOM PRECO"));
    for (QWidget* w : std::initializer_list<QWidget*>{tela.DBLookupComboBox1, tela.DBLookupComboBox3, tela.DataBase,
                                                      tela.ComboBox1, tela.Edit2, tela.Edit_Mes, tela.b_cliente})
        w->setEnabled(false);
}

TEST_F(Recebimento, InReturnModeAFailedSettlementUndoesOnlyItsOwnWrites)
{
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha);
        FaultInjector falhas(db);
        {
            db::TransactionGuard devolucao(db);
            db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", falha ? 2 : 3}, {"DESCRICAO", "DEVOLUCAO"}});
            TF_Recebimento_Titulo tela;
            preparaDevolucao(tela);
            script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& f) {
                // Another local company's titles are listed too.
                EXPECT_EQ(chavesListadas(tela), (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("104")}));
                tela.DBGrid3->selectRow(1);
                tipoBaixa(f, kAVista);
                script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) {
                    // Confirmed, not saved: the row keeps the values the screen built.
                    e.type(QStringLiteral("DBMemo1"), QStringLiteral("devolvido"));
                    e.click(QStringLiteral("B_Grava"));
                });
                if (falha) {
                    falhas.failAt(1);
                    script.acknowledge(FaultInjector::message());
                }
                f.click(QStringLiteral("b_baixar"));
                falhas.clear();
                f.close();
            });
            tela.ShowModal();
            devolucao.commit();
        }
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.INDICE"), QStringLiteral("DESCRICAO = 'DEVOLUCAO'")), falha ? 1 : 2);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA")), falha ? 0 : 1);
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, TO_CHAR(VALOR_LIQUIDO, 'FM990.00'), NVL(OBSERVACAO, '-')"
                                    " FROM ZORVA_FIN.RECEBIMENTO_FATURA")),
              QStringList{QStringLiteral("102|334.30|-")});
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Recebimento, AFullReturnSettlesWithZeroValuesAndNoAccounts)
{
    TF_Recebimento_Titulo tela;
    preparaDevolucao(tela);
    tela.devolucao_integral = true;
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& f) {
        tela.DBGrid3->selectRow(1);
        tipoBaixa(f, kCancelamento);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
        f.click(QStringLiteral("b_baixar"));
        f.close();
    });
    tela.ShowModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1 + ACRESCIMO2 + DESCONTO1 + DESCONTO2,"
                                    " CONTA_ACRESCIMO1 + CONTA_ACRESCIMO2 + CONTA_DESCONTO1 + CONTA_DESCONTO2 FROM ZORVA_FIN.RECEBIMENTO_FATURA")),
              QStringList{QStringLiteral("102|0|0|0|0")});
}

// A full return: the return's instruction grants the title's open value as an abatement ("300,00"
// as the return's screen writes it), and the return's settlement, of zero values, settles the
// title, which leaves the open titles. An instruction of a type that does not update the title
// leaves it open, listed for settlement.
struct AbatimentoIntegral {
    const char* name;
    int atualizaTitulo;
    const char* abatimento;  // the title's abatement afterwards
    bool liquidado;
};

void PrintTo(const AbatimentoIntegral& c, std::ostream* os)
{
    *os << c.name;
}

class DevolucaoIntegral : public Recebimento, public ::testing::WithParamInterface<AbatimentoIntegral> {};

TEST_P(DevolucaoIntegral, TheReturnsAbatementSettlesTheTitle)
{
    const AbatimentoIntegral& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"),
              {{"CODIGO_INSTRUCAO_COBRANCA", 72}, {"DESCRICAO", "ABATIMENTO INTEGRAL"}, {"CAMPO_MODIFICACAO", "V"},
               {"COMPLEMENTO", 1}, {"TIPO_COMPLEMENTO", "N"}, {"ATUALIZA_TITULO", caso.atualizaTitulo}});
    db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"), {{"SEQUENCIAL_INSTRUCAO_RECEBER", 900}, {"SEQUENCIAL_TITULO_RECEBER", kVencido},
                                                              {"CODIGO_INSTRUCAO_COBRANCA", 72}, {"COMPLEMENTO", "300,00"}});
    EXPECT_EQ(linhas(QStringLiteral("SELECT TO_CHAR(NVL(ABATIMENTO, 0), 'FM990.00') FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 102")),
              QStringList{QLatin1String(caso.abatimento)});
    TF_Recebimento_Titulo tela;
    preparaDevolucao(tela);
    tela.devolucao_integral = true;
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& f) {
        ASSERT_TRUE(tela.Q_Titulo_Aberto->Locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), kVencido));
        tipoBaixa(f, kCancelamento);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
        f.click(QStringLiteral("b_baixar"));
        EXPECT_EQ(chavesListadas(tela).contains(QStringLiteral("102")), !caso.liquidado) << "the list read again";
        f.close();
    });
    tela.ShowModal();
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO FROM ZORVA_FIN.RECEBIMENTO_FATURA")),
              QStringList{QStringLiteral("102|0")});
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.V_TITULO_RECEBER_ABERTO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 102")),
              caso.liquidado ? 0 : 1);
    // The instruction taken back takes the abatement back; without the settlement the title is open again.
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.INSTRUCAO_TITULO"));
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.RECEBIMENTO_FATURA"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT TO_CHAR(NVL(ABATIMENTO, 0), 'FM990.00'), NVL(TO_CHAR(DATA_BAIXA), '-') FROM ZORVA_FIN.TITULO_RECEBER"
                                    " WHERE SEQUENCIAL_TITULO_RECEBER = 102")),
              QStringList{QStringLiteral("0.00|-")});
}

INSTANTIATE_TEST_SUITE_P(Casos, DevolucaoIntegral,
                         ::testing::Values(AbatimentoIntegral{"AbatementInstruction", 1, "300.00", true},
                                           AbatimentoIntegral{"InstructionThatDoesNotUpdateTheTitle", 0, "0.00", false}),
                         CaseName());

TEST_F(Recebimento, APartialSettlementCountsInTheAmountReceivedAndLeavesTheTitleOpen)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kVencido});
        tipoBaixa(f, kAVista);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) {
            for (const char* zero : {"DBEdit7", "DBEdit8"}) {
                e.focus(QLatin1String(zero));
                e.pressKey(Qt::Key_A, Qt::ControlModifier);
                e.type(QLatin1String(zero), QStringLiteral("0"));
            }
            e.focus(QStringLiteral("DBEdit1"));
            e.pressKey(Qt::Key_A, Qt::ControlModifier);
            e.type(QStringLiteral("DBEdit1"), QStringLiteral("100"));
            e.focus(QStringLiteral("DBMemo1"));
            e.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_baixar"));
    });
    const auto valor = [&](const char* funcao, int titulo) {
        return db.scalar(QStringLiteral("SELECT ZORVA_FIN.PKG_TITULO_RECEBER.%1(%2) FROM DUAL").arg(QLatin1String(funcao)).arg(titulo)).toDouble();
    };
    EXPECT_DOUBLE_EQ(valor("VALOR_RECEBIDO_TODOS", kVencido), 100.0);
    EXPECT_DOUBLE_EQ(valor("VALOR_ABERTO", kVencido), 200.0);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT DATA_LIQUIDACAO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 102")).isNull());
    // A title settled before settlement rows were kept counts as received whole; an open one not at all.
    EXPECT_DOUBLE_EQ(valor("VALOR_RECEBIDO_TODOS", kLiquidado), 80.0);
    EXPECT_DOUBLE_EQ(valor("VALOR_RECEBIDO_TODOS", kAberto), 0.0);
    // Removing the settlement row opens the title's whole value again.
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.RECEBIMENTO_FATURA"));
    EXPECT_DOUBLE_EQ(valor("VALOR_ABERTO", kVencido), 300.0);
}

TEST_F(Recebimento, DeletingASettlementRowReopensTheTitle)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kOutroCliente});
        tipoBaixa(f, kCancelamento);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 103 AND DATA_LIQUIDACAO IS NOT NULL")), 1);
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.RECEBIMENTO_FATURA"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT NVL(TO_CHAR(DATA_BAIXA), '-'), NVL(TO_CHAR(DATA_LIQUIDACAO), '-'), NVL(TO_CHAR(CODIGO_TIPO_BAIXA), '-'),"
                                    " VALOR_RECEBIDO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 103")),
              QStringList{QStringLiteral("-|-|-|0")});
}

// Two workstations on one database file, each with its settlement screen's connection.
class RecebimentoDuasEstacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        ASSERT_TRUE(pasta.isValid());
        primeira = db::Connection::open(pasta.filePath(QStringLiteral("zorva.db")), QStringLiteral("Estacao1"));
        dbside::loadSchema(*primeira);
        primeira->setSessionUser(QStringLiteral("DEMO"));
        Recebimento::preenche(*primeira);
        segunda = primeira->openSession(QStringLiteral("Estacao2"));
        segunda->setSessionUser(QStringLiteral("DEMO"));
    }

    static int trabalho(db::Connection& c)
    {
        return db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA.WORK_RECEBIMENTO")).toInt();
    }

    int conta(const char* tabela)
    {
        return db::Query::scalar(*primeira, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
    }

    // The second workstation settles the overdue title in cash.
    void segundaLiquidaOVencido()
    {
        TF_Recebimento_Titulo telaB(nullptr, QStringLiteral("Estacao2"));
        script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& b) {
            Recebimento::reuneChaves(b, {kVencido});
            Recebimento::tipoBaixa(b, kAVista);
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"),
                           [](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
            b.click(QStringLiteral("b_baixar"));
            EXPECT_EQ(trabalho(*segunda), 1);
            b.close();
        });
        telaB.ShowModal();
    }

    ScriptedInteraction script;
    // The module's own connection, where the record editors read the user's rights.
    TestDatabase modulo;
    QTemporaryDir pasta;
    std::unique_ptr<db::Connection> primeira;
    std::unique_ptr<db::Connection> segunda;
};

// Each screen keeps its own work rows, and a title that one of them settled meanwhile is refused
// by the other.
TEST_F(RecebimentoDuasEstacoes, KeepTheirOwnWorkRowsAndRefuseATitleSettledMeanwhile)
{

    TF_Recebimento_Titulo telaA(nullptr, QStringLiteral("Estacao1"));
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& a) {
        Recebimento::reuneChaves(a, {kAberto, kVencido});
        Recebimento::tipoBaixa(a, kBanco);
        for (int linha : {0, 1})
            telaA.DBGrid3->selectionModel()->select(telaA.DBGrid3->model()->index(linha, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco"), [&](FormDriver& banco) {
            EXPECT_EQ(trabalho(*primeira), 2);
            segundaLiquidaOVencido();
            // The other screen's work rows are still here.
            EXPECT_EQ(trabalho(*primeira), 2);
            script.acknowledge(QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !"));
            banco.click(QStringLiteral("B_OK"));
            EXPECT_TRUE(banco.isOpen());
            banco.click(QStringLiteral("B_Cancela"));
        });
        a.click(QStringLiteral("b_baixar"));
        a.close();
    });
    telaA.ShowModal();
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(conta("ZORVA_FIN.RECEBIMENTO_FATURA"), 1);
    EXPECT_EQ(conta("ZORVA_FIN.MOVIMENTO_BANCARIO"), 0);
    EXPECT_EQ(conta("ZORVA_FIN.RECEBIMENTO_TITULO"), 0);
}

// A settlement of one title ("D", "F" or "N") whose title the other workstation settled after
// this screen listed it: the save of its values is refused with the title's message and the only
// settlement row is the other workstation's.
struct TipoDeUmTitulo {
    const char* name;
    int tipo;
};

void PrintTo(const TipoDeUmTitulo& c, std::ostream* os)
{
    *os << c.name;
}

class UmTituloDuasEstacoes : public RecebimentoDuasEstacoes, public ::testing::WithParamInterface<TipoDeUmTitulo> {};

TEST_P(UmTituloDuasEstacoes, ATitleSettledMeanwhileIsRefused)
{
    TF_Recebimento_Titulo telaA(nullptr, QStringLiteral("Estacao1"));
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& a) {
        Recebimento::reuneChaves(a, {kVencido});
        Recebimento::tipoBaixa(a, GetParam().tipo);
        // The title is listed here as open when the other workstation settles it.
        segundaLiquidaOVencido();
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            script.acknowledge(QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !"));
            e.click(QStringLiteral("B_Grava"));
        });
        a.click(QStringLiteral("b_baixar"));
        a.close();
    });
    telaA.ShowModal();
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(conta("ZORVA_FIN.RECEBIMENTO_FATURA"), 1);
    EXPECT_EQ(db::Query::scalar(*primeira, QStringLiteral("SELECT CODIGO_TIPO_BAIXA FROM ZORVA_FIN.RECEBIMENTO_FATURA")).toInt(), kAVista)
        << "the other workstation's";
}

INSTANTIATE_TEST_SUITE_P(Tipos, UmTituloDuasEstacoes,
                         ::testing::Values(TipoDeUmTitulo{"Cash", kAVista}, TipoDeUmTitulo{"Payroll", kFolha},
                                           TipoDeUmTitulo{"Cancellation", kCancelamento}),
                         CaseName());

} // namespace
} // namespace zorva::test
