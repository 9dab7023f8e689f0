// "Títulos Liquidados": a settlement of each kind cancelled whole opens its titles again; a
// failure at any write of a cancellation or of an account change leaves the database as it was,
// tells the user once, and a retry stores what an undisturbed run does.
#include "Recebimento.h"

#include "database/FaultInjector.h"
#include "dbside/demo/DemoRows.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCtrls.h"

namespace zorva::test {
namespace {

constexpr int kChequePre = 7;
constexpr int kConversao = 8;
constexpr int kPorCheque = 301;
constexpr int kConvertido = 302;
constexpr int kNovo = 303;

// The fixture's rows and one settlement of each kind on 18/12/2026, as the dialogs write them: 103
// in cash, 101 and 102 in one deposit, 301 by a pre-dated cheque, 302 converted into 303.
void preencheLiquidados(db::Connection& c)
{
    Recebimento::preenche(c);
    const auto insere = [&](const char* tabela, const Values& linha) { dbside::insertRow(c, QLatin1String(tabela), linha); };
    const QString usuario = db::Query::scalar(c, QStringLiteral("SELECT USER FROM DUAL")).toString();
    const QDateTime hoje(QDate(2026, 12, 18), QTime());
    insere("ZORVA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "DEMO"}, {"CANCELAR_LIQUIDACAO", 1}});
    for (const auto& [codigo, nome, letra] : {std::tuple{kChequePre, "CHEQUE PRE", "C"}, {kConversao, "CONVERSAO", "V"}}) {
        insere("ZORVA_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", codigo}, {"DESCRICAO", nome}, {"TIPO", letra}, {"RECEBER", 1}});
        insere("ZORVA_FIN.TIPO_BAIXA_USUARIO", {{"CODIGO_TIPO_BAIXA", codigo}, {"USERNAME", usuario}});
    }
    for (const auto& [chave, numero, valor] : {std::tuple{kPorCheque, "D-301", 150.0}, {kConvertido, "D-302", 250.0}, {kNovo, "303", 250.0}})
        insere("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1},
                                            {"CODIGO_CLIENTE", 10}, {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"NUMERO_TITULO", numero},
                                            {"VALOR", valor}, {"DATA_EMISSAO", hoje}, {"DATA_VENCIMENTO", hoje.addDays(30)}});
    const auto fatura = [&](int chave, int titulo, int tipo, double valor, int conta) {
        insere("ZORVA_FIN.RECEBIMENTO_FATURA", {{"ID_RECEBIMENTO_FATURA", chave}, {"SEQUENCIAL_RECEBIMENTO_FATURA", chave},
                                                {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"CODIGO_TIPO_BAIXA", tipo}, {"VALOR_BRUTO", valor},
                                                {"VALOR_LIQUIDO", valor}, {"ACRESCIMO1", 0.0}, {"CONTA_ACRESCIMO1", conta}, {"DATA", hoje}});
    };
    fatura(7, kOutroCliente, kAVista, 200.0, 0);
    insere("ZORVA_FIN.MOVIMENTO_BANCARIO", {{"SEQUENCIAL_MOVIMENTO", 50}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 50}, {"SEQUENCIAL_CONTA_CORRENTE", 21},
                                            {"DATA", hoje}, {"CODIGO_HISTORICO", 7}, {"CODIGO_ESPECIE_MOVIMENTO", "CRD"},
                                            {"DOCUMENTO", "DIVERSOS"}, {"VALOR", 795.0}, {"ORIGEM", "R"}, {"CODIGO_EMPRESA", 1}});
    for (const auto& [chave, titulo, valor] : {std::tuple{1, kAberto, 495.0}, {2, kVencido, 300.0}})
        insere("ZORVA_FIN.RECEBIMENTO_TITULO", {{"SEQUENCIAL_RECEBIMENTO", chave}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 50},
                                                {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"CODIGO_TIPO_BAIXA", kBanco}, {"VALOR_BRUTO", valor},
                                                {"VALOR_LIQUIDO", valor}, {"DATA", hoje}});
    insere("ZORVA_FIN.CHEQUE_PRE", {{"SEQUENCIAL_CHEQUE_PRE", 900}, {"CODIGO_CLIENTE", 10}, {"CODIGO_TIPO_BAIXA", kChequePre},
                                    {"NUMERO_CHEQUE", 4455}, {"VALOR", 150.0}, {"DATA", hoje}, {"CODIGO_EMPRESA", 1}});
    insere("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE", {{"SEQUENCIAL_RECEBIMENTO_CHEQUE", 60}, {"ID_RECEBIMENTO_TITULO_CHEQUE", 60},
                                                   {"SEQUENCIAL_TITULO_RECEBER", kPorCheque}, {"CODIGO_TIPO_BAIXA", kChequePre},
                                                   {"VALOR_BRUTO", 150.0}, {"VALOR_LIQUIDO", 150.0}, {"DATA", hoje}});
    insere("ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE", {{"ID_LINK_RECEBIMENTO_CHEQUE", 61}, {"ID_RECEBIMENTO_TITULO_CHEQUE", 60},
                                                 {"SEQUENCIAL_CHEQUE_PRE", 900}});
    insere("ZORVA_FIN.CONVERSAO_TITULO_RECEBER", {{"SEQUENCIAL_CONVERSAO", 70}, {"DATA", hoje}, {"CODIGO_TIPO_BAIXA", kConversao},
                                                  {"CODIGO_CLIENTE", 10}});
    for (const auto& [titulo, lado] : {std::pair{kConvertido, "SEQUENCIAL_TITULO_ORIGEM"}, {kNovo, "SEQUENCIAL_TITULO_DESTINO"}})
        insere("ZORVA_FIN.ITEM_CONVERSAO_RECEBER", {{"SEQUENCIAL_CONVERSAO", 70}, {lado, titulo}});
    fatura(8, kConvertido, kConversao, 250.0, 0);
}

// The second tab on 18/12/2026, on the line of the species.
void naLinha(FormDriver& f, TF_Recebimento_Titulo& tela, const QString& especie)
{
    tela.PageControl1->setActivePage(tela.TabSheet2);
    tela.PageControl1Change(tela.PageControl1);
    tela.DateEdit3->setDate(QDate(2026, 12, 18));
    tela.DateEdit4->setDate(QDate(2026, 12, 18));
    f.click(QStringLiteral("SpeedButton1"));
    for (tela.Q_Baixa->First(); !tela.Q_Baixa->Eof(); tela.Q_Baixa->Next())
        if (tela.Q_Baixa->FieldByName(QStringLiteral("ESPECIE")).AsString() == especie)
            return;
    ADD_FAILURE() << "no line " << especie.toStdString();
}

// What the settlements leave: the titles' state and every settlement row.
QStringList guardado(db::Connection& base)
{
    QStringList resultado;
    for (const char* sql :
         {"SELECT SEQUENCIAL_TITULO_RECEBER, NVL(TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), 'aberto'), VALOR_RECEBIDO FROM ZORVA_FIN.TITULO_RECEBER",
          "SELECT 'F', SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1 FROM ZORVA_FIN.RECEBIMENTO_FATURA",
          "SELECT 'T', SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.RECEBIMENTO_TITULO",
          "SELECT 'M', SEQUENCIAL_MOVIMENTO_BANCARIO FROM ZORVA_FIN.MOVIMENTO_BANCARIO",
          "SELECT 'C', SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE",
          "SELECT 'P', SEQUENCIAL_CHEQUE_PRE FROM ZORVA_FIN.CHEQUE_PRE",
          "SELECT 'L', ID_LINK_RECEBIMENTO_CHEQUE FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE",
          "SELECT 'V', SEQUENCIAL_CONVERSAO FROM ZORVA_FIN.CONVERSAO_TITULO_RECEBER",
          "SELECT 'I', SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER"}) {
        resultado << LinhasDe(base, QString::fromUtf8(sql) + QStringLiteral(" ORDER BY 1, 2"));
    }
    return resultado;
}

struct CasoCancelamento {
    const char* nome;
    const char* especie;    // of the line cancelled
    QList<int> reabertos;   // the titles open again afterwards
    QList<int> removidos;   // titles the cancellation removes
};

class CancelamentoPorTipo : public ::testing::TestWithParam<CasoCancelamento> {
protected:
    CancelamentoPorTipo() { script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0))); }

    // Cancels the line; with `ponto` > 0 that write fails and the user is told. Gives the writes.
    int cancela(db::Connection& base, int ponto)
    {
        int escritas = 0;
        NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
            naLinha(f, tela, QString::fromUtf8(GetParam().especie));
            FaultInjector falhas(base);
            falhas.failAt(ponto);
            script.answer(ui::mrYes, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
            if (ponto > 0)
                script.acknowledge(FaultInjector::message());
            f.click(QStringLiteral("b_cancelar"));
            escritas = falhas.writes();
            EXPECT_EQ(falhas.fired(), ponto > 0);
        });
        return escritas;
    }

    ScriptedInteraction script;
};

TEST_P(CancelamentoPorTipo, ReabreOsTitulosEUmaFalhaEmCadaEscritaNaoDeixaNada)
{
    const CasoCancelamento& caso = GetParam();
    {
        TestDatabase db;
        preencheLiquidados(db);
        cancela(db, 0);
        const QStringList restam = guardado(db);
        for (int titulo : caso.reabertos)
            EXPECT_TRUE(restam.contains(QStringLiteral("%1|aberto|0").arg(titulo))) << titulo;
        for (int titulo : caso.removidos)
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = %1").arg(titulo)), 0);
    }
    // The question and the error.
    FalhaEmCadaEscrita(
        script, preencheLiquidados, [&](db::Connection& base, int ponto) { return cancela(base, ponto); }, guardado, 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, CancelamentoPorTipo,
                         ::testing::Values(CasoCancelamento{"SemMovimento", "T I T", {kOutroCliente}, {}},
                                           CasoCancelamento{"Deposito", "CRD", {kAberto, kVencido}, {}},
                                           CasoCancelamento{"ChequePre", "P R E", {kPorCheque}, {}},
                                           CasoCancelamento{"Conversao", "CONV.", {kConvertido}, {kNovo}}),
                         zorva::test::CaseName());

TEST(ContasDaLiquidacao, UmaFalhaAoGravarNaoMudaNadaEORetornoGrava)
{
    ScriptedInteraction script;
    script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    TestDatabase db;
    preencheLiquidados(db);
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.RECEBIMENTO_FATURA SET ACRESCIMO1 = 1.5, VALOR_LIQUIDO = 201.5 WHERE ID_RECEBIMENTO_FATURA = 7"));
    const Snapshot antes = snapshot(db);
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        naLinha(f, tela, QStringLiteral("T I T"));
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            e.focus(QStringLiteral("DBEdit11"));
            e.pressKey(Qt::Key_A, Qt::ControlModifier);
            e.type(QStringLiteral("DBEdit11"), QStringLiteral("3101"));
            e.focus(QStringLiteral("DBMemo1"));
            FaultInjector falhas(db);
            falhas.failAt(1);
            script.acknowledge(FaultInjector::message());
            e.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(e.isOpen());
            const QString sobra = diff(antes, snapshot(db));
            EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
            // The typed account is still there for the retry.
            EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit11")).text(), QStringLiteral("3101"));
            falhas.clear();
            e.click(QStringLiteral("B_Grava"));
            EXPECT_EQ(falhas.writes(), 1);
        });
        f.click(QStringLiteral("b_modifica"));
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CONTA_ACRESCIMO1 FROM ZORVA_FIN.RECEBIMENTO_FATURA WHERE ID_RECEBIMENTO_FATURA = 7")).toInt(), 501);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_LIQUIDO FROM ZORVA_FIN.RECEBIMENTO_FATURA WHERE ID_RECEBIMENTO_FATURA = 7")).toDouble(), 201.5);
}

} // namespace
} // namespace zorva::test
