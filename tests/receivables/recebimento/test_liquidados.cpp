// "Títulos Liquidados": the settlements of a period, a whole settlement cancelled, one title
// taken out of a deposit, the accounts of a stored settlement changed.
#include "Recebimento.h"

#include "database/FaultInjector.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva::test {
namespace {

class Liquidados : public Recebimento {
protected:
    Liquidados()
    {
        db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "DEMO"}, {"CANCELAR_LIQUIDACAO", 1}});
        const QDateTime hoje(QDate(2026, 12, 18), QTime());
        // 103 in cash; 101 and 102 in one deposit.
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                  {{"ID_RECEBIMENTO_FATURA", 7}, {"SEQUENCIAL_RECEBIMENTO_FATURA", 7}, {"SEQUENCIAL_TITULO_RECEBER", kOutroCliente},
                   {"CODIGO_TIPO_BAIXA", kAVista}, {"VALOR_BRUTO", 200.0}, {"VALOR_LIQUIDO", 200.0}, {"DATA", hoje}});
        db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"),
                  {{"SEQUENCIAL_MOVIMENTO", 50}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 50}, {"SEQUENCIAL_CONTA_CORRENTE", 21}, {"DATA", hoje},
                   {"CODIGO_HISTORICO", 7}, {"CODIGO_ESPECIE_MOVIMENTO", "CRD"}, {"DOCUMENTO", "DIVERSOS"}, {"VALOR", 829.30},
                   {"ORIGEM", "R"}, {"CODIGO_EMPRESA", 1}});
        for (const auto& [chave, titulo, bruto, liquido] : {std::tuple{1, kAberto, 495.0, 495.0}, {2, kVencido, 300.0, 334.30}})
            db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
                      {{"SEQUENCIAL_RECEBIMENTO", chave}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 50}, {"SEQUENCIAL_TITULO_RECEBER", titulo},
                       {"CODIGO_TIPO_BAIXA", kBanco}, {"VALOR_BRUTO", bruto}, {"VALOR_LIQUIDO", liquido}, {"ACRESCIMO1", liquido - bruto},
                       {"CONTA_ACRESCIMO1", liquido > bruto ? QVariant(501) : QVariant()}, {"DATA", hoje}});
    }

    // Opens the second tab on 18/12/2026.
    void noPeriodo(FormDriver& f, TF_Recebimento_Titulo& tela)
    {
        tela.PageControl1->setActivePage(tela.TabSheet2);
        tela.PageControl1Change(tela.PageControl1);
        tela.DateEdit3->setDate(QDate(2026, 12, 18));
        tela.DateEdit4->setDate(QDate(2026, 12, 18));
        f.click(QStringLiteral("SpeedButton1"));
    }

    QString aberto(int titulo)
    {
        return db.scalar(QStringLiteral("SELECT NVL(TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), 'aberto') FROM ZORVA_FIN.TITULO_RECEBER"
                                        " WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                         {{"t", titulo}})
            .toString();
    }
};

TEST_F(Liquidados, ListTheSettlementsAndCancelADepositWhole)
{
    EXPECT_EQ(aberto(kAberto), QStringLiteral("18/12/2026"));
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        noPeriodo(f, tela);
        EXPECT_EQ(CelulasDe(*tela.DBGrid1), (QStringList{QStringLiteral("18/12/2026|1|T I T|B-103|DINHEIRO|200,00"),
                                                     QStringLiteral("18/12/2026|2|CRD|DIVERSOS|RECEBIMENTO DE TITULOS|829,30")}));
        EXPECT_EQ(tela.VALOR_TOTAL->Caption(), QStringLiteral("1.029,30"));
        EXPECT_EQ(tela.QUANTIDADE_TOTAL->Caption(), QStringLiteral("2"));
        EXPECT_EQ(CelulasDe(*tela.DBGrid2), QStringList{QStringLiteral("DP|B-103|20|PADARIA CENTRAL|200,00|0,00|0,00|200,00")});
        EXPECT_FALSE(tela.SpeedButton2->isEnabled());
        tela.Q_Baixa->Next();
        EXPECT_EQ(CelulasDe(*tela.DBGrid2), (QStringList{QStringLiteral("DP|A-101|10|MERCADO BOM PRECO|495,00|0,00|0,00|495,00"),
                                                     QStringLiteral("DP|A-102|10|MERCADO BOM PRECO|300,00|34,30|0,00|334,30")}));
        EXPECT_TRUE(tela.SpeedButton2->isEnabled());
        script.answer(ui::mrNo, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
        f.click(QStringLiteral("b_cancelar"));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO")), 2);
        script.answer(ui::mrYes, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
        f.click(QStringLiteral("b_cancelar"));
        EXPECT_EQ(CelulasDe(*tela.DBGrid1), QStringList{QStringLiteral("18/12/2026|1|T I T|B-103|DINHEIRO|200,00")});
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO")), 0);
    EXPECT_EQ(aberto(kAberto), QStringLiteral("aberto"));
    EXPECT_EQ(aberto(kVencido), QStringLiteral("aberto"));
    EXPECT_EQ(aberto(kOutroCliente), QStringLiteral("18/12/2026"));
}

TEST_F(Liquidados, TakingTitlesOutOfADepositLowersItAndTheLastOneRemovesIt)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        noPeriodo(f, tela);
        tela.Q_Baixa->Next();
        f.click(QStringLiteral("SpeedButton2"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR FROM ZORVA_FIN.MOVIMENTO_BANCARIO")).toDouble(), 334.30);
        EXPECT_EQ(aberto(kAberto), QStringLiteral("aberto"));
        EXPECT_EQ(tela.DBGrid2->RowCount(), 1);
        f.click(QStringLiteral("SpeedButton2"));
        EXPECT_EQ(tela.DBGrid1->RowCount(), 1);
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO")), 0);
    EXPECT_EQ(aberto(kVencido), QStringLiteral("aberto"));
}

TEST_F(Liquidados, WithoutTheCancelRightNothingCanBeCancelled)
{
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET CANCELAR_LIQUIDACAO = 0"));
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        noPeriodo(f, tela);
        tela.Q_Baixa->Next();
        EXPECT_FALSE(tela.b_cancelar->isEnabled());
        EXPECT_FALSE(tela.SpeedButton2->isEnabled());
        EXPECT_TRUE(tela.b_modifica->isEnabled());
    });
}

TEST_F(Liquidados, ModifyingChangesOnlyTheAccountsAndRefusesAnotherCompanysAccount)
{
    const auto antes = linhas(QStringLiteral("SELECT VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, DATA FROM ZORVA_FIN.RECEBIMENTO_TITULO ORDER BY 1"));
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        noPeriodo(f, tela);
        tela.Q_Baixa->Next();
        tela.DBGrid2->setCurrentIndex(tela.DBGrid2->model()->index(1, 0));
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            EXPECT_TRUE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit7")).ReadOnly());
            EXPECT_FALSE(e.find<QWidget>(QStringLiteral("DBDateEdit1")).isEnabled());
            e.focus(QStringLiteral("DBEdit11"));
            e.pressKey(Qt::Key_A, Qt::ControlModifier);
            e.type(QStringLiteral("DBEdit11"), QStringLiteral("9999"));
            e.focus(QStringLiteral("DBMemo1"));
            script.acknowledge(QStringLiteral("Conta contábil 9999 inexistente nesta empresa !"));
            e.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(e.isOpen());
            e.focus(QStringLiteral("DBEdit11"));
            e.pressKey(Qt::Key_A, Qt::ControlModifier);
            e.type(QStringLiteral("DBEdit11"), QStringLiteral("3102"));
            e.focus(QStringLiteral("DBMemo1"));
            e.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_modifica"));
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, NVL(TO_CHAR(CONTA_ACRESCIMO1), '-') FROM ZORVA_FIN.RECEBIMENTO_TITULO ORDER BY 1")),
              (QStringList{QStringLiteral("101|-"), QStringLiteral("102|502")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, DATA FROM ZORVA_FIN.RECEBIMENTO_TITULO ORDER BY 1")), antes);
}

TEST_F(Liquidados, AFailedCancellationLeavesTheSettlementAsItWas)
{
    const Snapshot antes = snapshot(db);
    FaultInjector falhas(db);
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        noPeriodo(f, tela);
        tela.Q_Baixa->Next();
        for (int ponto = 1; ponto <= 3; ++ponto) {
            falhas.failAt(ponto);
            script.answer(ui::mrYes, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
            script.acknowledge(FaultInjector::message());
            f.click(QStringLiteral("b_cancelar"));
            const QString sobra = diff(antes, snapshot(db));
            EXPECT_TRUE(sobra.isEmpty()) << ponto << sobra.toStdString();
        }
        falhas.clear();
    });
}

} // namespace
} // namespace zorva::test
