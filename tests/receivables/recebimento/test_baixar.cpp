// "&Baixar" with a settlement of one title: the work row's values due at the base date, the
// values editor's arithmetic and checks, and the settlement row it leads to.
#include "Recebimento.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "main/CaseName.h"

namespace zorva::test {
namespace {

const QString kFatura = QStringLiteral(
    "SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, TO_CHAR(VALOR_BRUTO, 'FM9990.00'), TO_CHAR(VALOR_LIQUIDO, 'FM9990.00'),"
    " TO_CHAR(ACRESCIMO1, 'FM9990.00'), TO_CHAR(ACRESCIMO2, 'FM9990.00'), TO_CHAR(DESCONTO1, 'FM9990.00'),"
    " TO_CHAR(DESCONTO2, 'FM9990.00'), CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2,"
    " TO_CHAR(DATA, 'DD/MM/YYYY') FROM ZORVA_FIN.RECEBIMENTO_FATURA ORDER BY SEQUENCIAL_TITULO_RECEBER");

struct UmTitulo {
    const char* name;
    int tipo;
    int titulo;
    const char* fatura; // the settlement row written
};

void PrintTo(const UmTitulo& c, std::ostream* os)
{
    *os << c.name;
}

const UmTitulo kUmTitulo[] = {
    // Fine into surcharge 1, interest into surcharge 2 (its flag of 2 on surcharge 1 counts as off).
    {"CashOfAnOverdueTitle", kAVista, kVencido, "102|1|300.00|334.30|6.00|28.30|0.00|0.00|501|502|0|0|18/12/2026"},
    // Early-payment discount (2% of the open 495,00) into discount 1, abatement into discount 2.
    {"PayrollBeforeTheDiscountDate", kFolha, kAberto, "101|4|495.00|480.10|0.00|0.00|9.90|5.00|0|0|503|504|18/12/2026"},
    {"CancellationOfATitleDueLater", kCancelamento, kOutroCliente, "103|3|200.00|200.00|0.00|0.00|0.00|0.00|0|0|0|0|18/12/2026"},
};

class UmTituloBaixa : public Recebimento, public ::testing::WithParamInterface<UmTitulo> {};

TEST_P(UmTituloBaixa, WritesItsSettlementRowAndSettlesTheTitle)
{
    const UmTitulo& caso = GetParam();
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {caso.titulo});
        tipoBaixa(f, caso.tipo);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            EXPECT_TRUE(e.find<QWidget>(QStringLiteral("DBDateEdit1")).isEnabled());
            e.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_baixar"));
        EXPECT_TRUE(chavesListadas(tela).isEmpty());
    });
    EXPECT_EQ(linhas(kFatura), QStringList{QString::fromUtf8(caso.fatura)});
    const QString bruto = QString::fromUtf8(caso.fatura).section(u'|', 2, 2);
    EXPECT_EQ(linhas(QStringLiteral("SELECT TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), TO_CHAR(DATA_LIQUIDACAO, 'DD/MM/YYYY'),"
                                    " CODIGO_TIPO_BAIXA, TO_CHAR(VALOR_RECEBIDO, 'FM9990.00') FROM ZORVA_FIN.TITULO_RECEBER"
                                    " WHERE SEQUENCIAL_TITULO_RECEBER = :t").replace(QLatin1String(":t"), QString::number(caso.titulo))),
              QStringList{QStringLiteral("18/12/2026|18/12/2026|%1|%2").arg(caso.tipo).arg(bruto)});
}

INSTANTIATE_TEST_SUITE_P(Casos, UmTituloBaixa, ::testing::ValuesIn(kUmTitulo), CaseName());

// The early-payment discount up to its limit day (title 101: 2% until 20/12/2026, an abatement
// of 5,00): the discount is 2% of the open 495,00 = 9,90 on the day before and on the limit day,
// nothing the day after; the abatement is discount 2 every day. Net = 495,00 - 9,90 - 5,00 =
// 480,10 while the discount holds, 495,00 - 5,00 = 490,00 after.
struct DiaDoDesconto {
    const char* name;
    QDate base;
    const char* fatura;
};

void PrintTo(const DiaDoDesconto& c, std::ostream* os)
{
    *os << c.name;
}

class DescontoAntecipado : public Recebimento, public ::testing::WithParamInterface<DiaDoDesconto> {};

TEST_P(DescontoAntecipado, HoldsUpToItsLimitDayAndNotAfter)
{
    const DiaDoDesconto& caso = GetParam();
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.focus(QStringLiteral("DataBase"));
        tela.DataBase->setDate(caso.base);
        f.focus(QStringLiteral("Edit3"));
        reuneChaves(f, {kAberto});
        tipoBaixa(f, kFolha);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_EQ(linhas(kFatura), QStringList{QString::fromUtf8(caso.fatura)});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DescontoAntecipado,
    ::testing::Values(DiaDoDesconto{"DayBeforeTheLimit", QDate(2026, 12, 19), "101|4|495.00|480.10|0.00|0.00|9.90|5.00|0|0|503|504|19/12/2026"},
                      DiaDoDesconto{"OnTheLimitDay", QDate(2026, 12, 20), "101|4|495.00|480.10|0.00|0.00|9.90|5.00|0|0|503|504|20/12/2026"},
                      DiaDoDesconto{"DayAfterTheLimit", QDate(2026, 12, 21), "101|4|495.00|490.00|0.00|0.00|0.00|5.00|0|0|0|504|21/12/2026"}),
    CaseName());

struct Conta {
    const char* name;
    bool liquido;               // the "&Líquido" option
    const char* digitados[5];   // gross (or net), surcharge 1, surcharge 2, discount 1, discount 2
    const char* bruto;
    const char* liquidoEsperado;
};

void PrintTo(const Conta& c, std::ostream* os)
{
    *os << c.name;
}

const Conta kContas[] = {
    {"GrossGivesNet", false, {"100", "2", "0,5", "1", "0"}, "100.00", "101.50"},
    {"NetGivesGross", true, {"101,5", "2", "0,5", "1", "0"}, "100.00", "101.50"},
    // Summed in floating point 0,1 + 0,2 is not 0,3; the cents are exact.
    {"CentsStayExact", false, {"0,1", "0,2", "0", "0", "0"}, "0.10", "0.30"},
    {"DiscountsAboveTheGross", false, {"10", "0", "0", "7,5", "2,5"}, "10.00", "0.00"},
};

class ValoresEditor : public Recebimento, public ::testing::WithParamInterface<Conta> {};

TEST_P(ValoresEditor, ComputesTheOtherValueToTheCent)
{
    const Conta& caso = GetParam();
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kOutroCliente});
        tipoBaixa(f, kAVista);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            if (caso.liquido)
                e.click(QStringLiteral("RadioButton2"));
            const char* campos[] = {caso.liquido ? "DBEdit6" : "DBEdit1", "DBEdit7", "DBEdit8", "DBEdit9", "DBEdit10"};
            for (int i = 0; i < 5; ++i) {
                e.focus(QLatin1String(campos[i]));
                e.pressKey(Qt::Key_A, Qt::ControlModifier);
                e.type(QLatin1String(campos[i]), QLatin1String(caso.digitados[i]));
                e.focus(QStringLiteral("DBMemo1"));
            }
            // The work row keeps no account for an amount that was 0.
            const char* contas[][2] = {{"DBEdit11", "3101"}, {"DBEdit12", "3102"}, {"DBEdit13", "4101"}, {"DBEdit14", "4102"}};
            for (const auto& [edit, conta] : contas) {
                e.type(QLatin1String(edit), QLatin1String(conta));
                e.focus(QStringLiteral("DBMemo1"));
            }
            EXPECT_EQ(e.find<ui::TLabel>(QStringLiteral("Label_CD2")).Caption(), QStringLiteral("ABATIMENTOS CONCEDIDOS"));
            e.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_baixar"));
    });
    const QStringList fatura = linhas(kFatura);
    ASSERT_EQ(fatura.size(), 1);
    EXPECT_EQ(fatura.front().section(u'|', 2, 3), QStringLiteral("%1|%2").arg(QLatin1String(caso.bruto), QLatin1String(caso.liquidoEsperado)));
}

INSTANTIATE_TEST_SUITE_P(Casos, ValoresEditor, ::testing::ValuesIn(kContas), CaseName());

TEST_F(Recebimento, APositiveAmountWithoutItsAccountIsRefusedAndNothingIsWritten)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kOutroCliente});
        tipoBaixa(f, kAVista);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            e.find<ui::TDBEdit>(QStringLiteral("DBEdit11")).clear();
            e.type(QStringLiteral("DBEdit7"), QStringLiteral("0,01"));
            e.focus(QStringLiteral("DBMemo1"));
            script.acknowledge(QStringLiteral("Falta Conta Acréscimo 1 !"));
            e.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(e.isOpen());
            script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            e.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA")), 0);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT DATA_BAIXA FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 103")).isNull());
}

// Every way of saving the values runs the save's checks: "Sair" answered Yes refuses a surcharge
// without its account as "Gravar" does, the editor stays open with what was typed, and once the
// account is given the same Yes stores it. The same editor opened by "Modifica" of the bank
// dialog.
struct SaidaComSim {
    const char* name;
    bool porBanco;
    const char* tabela; // where the settlement row goes
};

void PrintTo(const SaidaComSim& c, std::ostream* os)
{
    *os << c.name;
}

class SairComSim : public Recebimento, public ::testing::WithParamInterface<SaidaComSim> {};

TEST_P(SairComSim, ASurchargeWithoutItsAccountIsRefusedAndWithItStored)
{
    const SaidaComSim& caso = GetParam();
    const auto valores = [&](FormDriver& e) {
        e.find<ui::TDBEdit>(QStringLiteral("DBEdit11")).clear();
        e.type(QStringLiteral("DBEdit7"), QStringLiteral("0,01"));
        e.focus(QStringLiteral("DBMemo1"));
        script.answer(ui::mrYes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        script.acknowledge(QStringLiteral("Falta Conta Acréscimo 1 !"));
        e.click(QStringLiteral("B_Sair"));
        EXPECT_TRUE(e.isOpen()) << "refused: the editor stays open";
        EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit7")).text(), QStringLiteral("0,01")) << "what was typed is kept";
        e.type(QStringLiteral("DBEdit11"), QStringLiteral("3101"));
        e.focus(QStringLiteral("DBMemo1"));
        script.answer(ui::mrYes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        e.click(QStringLiteral("B_Sair"));
        EXPECT_FALSE(e.isOpen());
    };
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kOutroCliente});
        if (caso.porBanco) {
            tipoBaixa(f, kBanco);
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco"), [&](FormDriver& d) {
                script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), valores);
                d.click(QStringLiteral("b_modifica"));
                d.click(QStringLiteral("B_OK"));
            });
        } else {
            tipoBaixa(f, kAVista);
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), valores);
        }
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(linhas(QStringLiteral("SELECT TO_CHAR(ACRESCIMO1, 'FM9990.00'), CONTA_ACRESCIMO1, TO_CHAR(VALOR_LIQUIDO, 'FM9990.00')"
                                    " FROM ") + QLatin1String(caso.tabela)),
              QStringList{QStringLiteral("0.01|501|200.01")});
}

INSTANTIATE_TEST_SUITE_P(Casos, SairComSim,
                         ::testing::Values(SaidaComSim{"Cash", false, "ZORVA_FIN.RECEBIMENTO_FATURA"},
                                           SaidaComSim{"BankDialogModifica", true, "ZORVA_FIN.RECEBIMENTO_TITULO"}),
                         CaseName());

// An account number that names no account of the local company or its branches (7777 names
// none, 9999 is another group's) is refused for a positive amount, on "Gravar" and on "Sair"
// answered Yes, with the screen's message; the editor stays open and nothing is written.
class ContaInexistente : public Recebimento, public ::testing::WithParamInterface<const char*> {};

TEST_P(ContaInexistente, IsRefusedForAPositiveAmount)
{
    const QString recusa = QStringLiteral("Conta contábil %1 inexistente nesta empresa !").arg(QLatin1String(GetParam()));
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kOutroCliente});
        tipoBaixa(f, kAVista);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            e.find<ui::TDBEdit>(QStringLiteral("DBEdit11")).clear();
            e.type(QStringLiteral("DBEdit11"), QLatin1String(GetParam()));
            e.type(QStringLiteral("DBEdit7"), QStringLiteral("0,01"));
            e.focus(QStringLiteral("DBMemo1"));
            script.acknowledge(recusa);
            e.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(e.isOpen());
            script.answer(ui::mrYes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            script.acknowledge(recusa);
            e.click(QStringLiteral("B_Sair"));
            EXPECT_TRUE(e.isOpen());
            script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            e.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA")), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ContaInexistente, ::testing::Values("7777", "9999"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string("Conta") + i.param; });

TEST_F(Recebimento, LeavingWithYesToTheSaveQuestionWritesTheSettlement)
{
    for (const int resposta : {int(ui::mrNo), int(ui::mrYes)}) {
        naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
            reuneChaves(f, {kOutroCliente});
            tipoBaixa(f, kAVista);
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
                e.type(QStringLiteral("DBMemo1"), QStringLiteral("pago no balcao"));
                e.focus(QStringLiteral("DBEdit1"));
                script.answer(resposta, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                e.click(QStringLiteral("B_Sair"));
            });
            f.click(QStringLiteral("b_baixar"));
        });
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA")), resposta == ui::mrYes ? 1 : 0);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OBSERVACAO FROM ZORVA_FIN.RECEBIMENTO_FATURA")).toString(),
              QStringLiteral("pago no balcao"));
}

TEST_F(Recebimento, SettlementTypesTheScreenRefuses)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kOutroCliente});
        // A type the user may not use: no message, nothing to settle with.
        tipoBaixa(f, kSemPermissao);
        EXPECT_FALSE(tela.b_baixar->isEnabled());
        EXPECT_TRUE(tela.Label4->Caption().isEmpty());
        tela.Edit3->clear();
        script.acknowledge(QStringLiteral("Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', "
                                          "'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'."));
        tipoBaixa(f, kLetraInvalida);
        EXPECT_FALSE(tela.b_baixar->isEnabled());
        tela.Edit3->clear();
        tipoBaixa(f, kAVista);
        EXPECT_EQ(tela.Label4->Caption(), QStringLiteral("DINHEIRO"));
        EXPECT_TRUE(tela.b_baixar->isEnabled());
        EXPECT_FALSE(tela.DBGrid3->MultiSelect());
    });
    EXPECT_EQ(script.prompts().size(), 2u);
}

TEST_F(Recebimento, WithoutFinancialParametersNothingIsSettled)
{
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.PARAMETROS"));
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kOutroCliente});
        tipoBaixa(f, kAVista);
        script.acknowledge(QStringLiteral("Atenção! É preciso configurar a tabela de parâmetros financeiros!"));
        f.click(QStringLiteral("b_baixar"));
        EXPECT_EQ(chavesListadas(tela), QStringList{QStringLiteral("103")});
    });
    EXPECT_EQ(script.prompts().back().type, ui::mtWarning);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA")), 0);
}

} // namespace
} // namespace zorva::test
