// The cost split with the unified chart of accounts (the ledger account decides the row's cost
// object), the account a row posts to, and the split of a title of an inbound invoice: taken
// from the invoice's and adjusted there, never on the title.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "platform/db/Query.h"
#include "platform/ui/Abort.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

// Both constants are in an unnamed namespace and so belong to this translation unit; a constant of
// the same name elsewhere does not clash.
const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");
// One text covers adding a row, changing its cost object and deleting it on a title that comes
// from an inbound invoice.
const QString kNotaDaDistribuicao = QStringLiteral(
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
    "necessário ajustar a Distribuição Financeira da Nota!");

// Sets up the unified chart, where the number typed into a row is a ledger account, and the
// account's cost centre flag and linked objects decide what happens to the object field.
// CustoDaNota switches the chart off again and adds an invoice.
class CustoContas : public FixturePagar {
protected:
    CustoContas()
    {
        db.insert(QStringLiteral("ZORVA_GER.GRUPO_EMPENHO"), {{"CODIGO_GRUPO_EMPENHO", 1}, {"DESCRICAO", "DESPESAS"}, {"TIPO", "D"}});
        for (const auto& [codigo, descricao] : {std::pair{7, "FROTA"}, {8, "ADMINISTRATIVO"}, {9, "DIRETORIA"}, {10, "OBRAS"}})
            db.insert(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), {{"CODIGO_OBJETO_CUSTO", codigo}, {"DESCRICAO", descricao}, {"ATIVO", 1}});
        // The employee has objects 7 and 8, but not 9 and 10. That is why account 505, linked to
        // the latter two, is out of reach for this user.
        for (int objeto : {7, 8})
            db.insert(QStringLiteral("ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 1}, {"CODIGO_OBJETO_CUSTO", objeto}});
        // Ledger accounts of company 1, each a commitment too: 500 carries one cost object, 502
        // two, 503 none and no cost centre, 504 one but no cost centre, 505 two of other users',
        // 501 has a child account.
        const auto conta = [&](int numero, const char* descricao, int centro, std::initializer_list<int> objetos) {
            // Account and commitment share one number, so CODIGO_EMPENHO of a split row identifies
            // the ledger account under the unified chart, and the tests can look for it there.
            db.insert(QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", numero}, {"DESCRICAO", descricao}, {"ATIVO", 1},
                                                            {"TIPO_EMPENHO_FINANCEIRO", 1}, {"CODIGO_GRUPO_EMPENHO", 1}});
            db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"), {{"CONTA", numero}, {"CODIGO_EMPRESA", 1}, {"POSSUI_CENTRO_CUSTO", centro},
                                                                   {"DESCRICAO", descricao}});
            for (int objeto : objetos)
                db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO"),
                          {{"CONTA", numero}, {"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", objeto}});
        };
        conta(500, "ALUGUEIS", 1, {7});
        conta(501, "DESPESAS GERAIS", 1, {});
        conta(502, "MANUTENCAO", 1, {7, 8});
        conta(503, "TAXAS", 0, {});
        conta(504, "SEGUROS", 0, {7});
        conta(505, "OBRAS CIVIS", 1, {9, 10});
        // This account exists to name 501 as its parent. Having a child is what makes 501 unusable
        // in a row, although it is active and has a cost centre.
        db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"), {{"CONTA", 5011}, {"CODIGO_EMPRESA", 1}, {"CONTA_PAI", 501}});
        db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1"));
        // The one configuration row of these tests. Later setups change it with UPDATE rather than
        // inserting another.
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"PLANO_CONTAS_UNIFICADO", 1}});
        titulo(1, 20, {{"VALOR", 100.0}});
    }
    // A new row of the title's split through the dialog; `age` types into it.
    void novaLinha(const std::function<void(FormDriver&)>& age)
    {
        // The handler is queued before the click because the click returns after the modal dialog
        // has closed. `age` therefore has to end with a save that succeeds or with closing the
        // dialog.
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet2, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
            script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), age);
            f.click(QStringLiteral("b_adiciona"));
        });
    }
    // The default condition holds for each row, so a call without an argument counts the whole
    // table.
    int linhas(const QString& onde = QStringLiteral("1 = 1"))
    {
        return db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"), onde);
    }
};

TEST_F(CustoContas, AnAccountWithOneCostObjectFillsItAndLocksIt)
{
    novaLinha([&](FormDriver& d) {
        EXPECT_EQ(d.find<ui::TLabel>(QStringLiteral("lblEmpenho")).text(), QStringLiteral("Conta Contábil"));
        // The separate account label stays hidden here: with the unified chart the user types the
        // account itself, so there is nothing to derive.
        EXPECT_FALSE(d.find<ui::TLabel>(QStringLiteral("lblConta")).isVisible());
        d.type(QStringLiteral("DBEdit3"), QStringLiteral("500"));
        // Leaving the account field lets the dialog look the account up. Account 500 carries the
        // single object 7, so there is nothing to choose: it is filled in, made read-only, and its
        // search button is disabled.
        d.focus(QStringLiteral("DBMemo1"));
        EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("7"));
        EXPECT_TRUE(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).isReadOnly());
        EXPECT_FALSE(d.find<ui::TSpeedButton>(QStringLiteral("btnObjetoCusto")).isEnabled());
        EXPECT_EQ(d.find<ui::TDBText>(QStringLiteral("DBText2")).Caption(), QStringLiteral("FROTA"));
        d.click(QStringLiteral("B_Grava"));
    });
    // Object and value were not typed: 7 came from the account and 100 from the proposal for a
    // title without rows.
    EXPECT_EQ(linhas(QStringLiteral("CODIGO_EMPENHO = 500 AND CODIGO_OBJETO_CUSTO = 7 AND VALOR = 100")), 1);
}

TEST_F(CustoContas, AnAccountWithoutCostCentreClearsTheObject)
{
    novaLinha([&](FormDriver& d) {
        // Starts with an account that takes an object, so that there is an 8 to clear when the
        // account changes to 503.
        d.type(QStringLiteral("DBEdit3"), QStringLiteral("502"));
        d.type(QStringLiteral("DBEdit2"), QStringLiteral("8"));
        auto& conta = d.find<ui::TDBEdit>(QStringLiteral("DBEdit3"));
        d.focus(QStringLiteral("DBEdit3"));
        // Replaces the account instead of adding digits to it: 502 is removed before 503 is typed.
        conta.selectAll();
        conta.del();
        d.type(QStringLiteral("DBEdit3"), QStringLiteral("503"));
        d.focus(QStringLiteral("DBMemo1"));
        EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QString());
        EXPECT_FALSE(d.find<ui::TSpeedButton>(QStringLiteral("btnObjetoCusto")).isEnabled());
        d.click(QStringLiteral("B_Grava"));
    });
    // The cleared object reaches the database as NULL, neither as 0 nor as the earlier 8.
    EXPECT_EQ(linhas(QStringLiteral("CODIGO_EMPENHO = 503 AND CODIGO_OBJETO_CUSTO IS NULL")), 1);
}

TEST_F(CustoContas, AnAccountWithSeveralObjectsTakesOneOfThemThatTheUserHas)
{
    novaLinha([&](FormDriver& d) {
        // Account 502 has objects 7 and 8, both of which the employee has, so none is filled in
        // for the user and the typed 8 is accepted.
        d.type(QStringLiteral("DBEdit3"), QStringLiteral("502"));
        d.type(QStringLiteral("DBEdit2"), QStringLiteral("8"));
        d.focus(QStringLiteral("DBMemo1"));
        EXPECT_EQ(d.find<ui::TDBText>(QStringLiteral("DBText2")).Caption(), QStringLiteral("ADMINISTRATIVO"));
        d.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(linhas(QStringLiteral("CODIGO_EMPENHO = 502 AND CODIGO_OBJETO_CUSTO = 8")), 1);
}

// Runs the refusals of the unified chart on the data of CustoContas; each case brings its input
// and its message.
class RecusasConta : public CustoContas, public ::testing::WithParamInterface<RecusaLinhaCusto> {};

TEST_P(RecusasConta, RefusesTheRowAndStoresNothing)
{
    novaLinha([&](FormDriver& d) { recusaLinhaCusto(d, GetParam()); });
    EXPECT_EQ(linhas(), 0);
}

// The accounts fail for different reasons: 501 has a child, 505 has objects of others alone, and
// 502 is given object 9, which it lacks, or none although it needs one. Account 504 has object 7
// but no cost centre and is refused, whereas 503, with neither, can be saved without an object.
// The space at the end of the last message belongs to the expected text.
const RecusaLinhaCusto kRecusasConta[] = {
    {"conta_com_filhas", "501", "", true,
     QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível "
                    "para o módulo financeiro! Verifique o cadastro de Conta Contábil!")},
    {"objeto_que_a_conta_nao_tem", "502", "9", true,
     QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                    "ativo ou não pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!")},
    {"conta_de_objetos_de_outros", "505", "", false, QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!")},
    {"conta_de_varios_objetos_sem_objeto", "502", "", false,
     QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!")},
    {"objeto_de_conta_sem_centro_de_custo", "504", "", false,
     QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ")},
};

INSTANTIATE_TEST_SUITE_P(Unificado, RecusasConta, ::testing::ValuesIn(kRecusasConta), test::CaseName());

TEST_F(CustoContas, WithCommitmentsTheRowShowsTheAccountItPostsTo)
{
    // Switches back to commitments before the editor opens. The configuration row already exists,
    // hence the UPDATE.
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLANO_CONTAS_UNIFICADO = 0"));
    // In this mode the objects of a commitment come from EMPENHO_CONTA, so 502 needs a link of its
    // own to object 8; the links of the ledger account do not serve here.
    db.insert(QStringLiteral("ZORVA_GER.EMPENHO_CONTA"), {{"CODIGO_EMPENHO", 502}, {"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 8}});
    novaLinha([&](FormDriver& d) {
        EXPECT_EQ(d.find<ui::TLabel>(QStringLiteral("lblEmpenho")).text(), QStringLiteral("Empenho"));
        // Empty until commitment and object are known. Once both are entered and the focus moves
        // on, the label is shown with the account's number and description.
        EXPECT_EQ(d.find<ui::TLabel>(QStringLiteral("lblConta")).text(), QString());
        d.type(QStringLiteral("DBEdit3"), QStringLiteral("502"));
        d.type(QStringLiteral("DBEdit2"), QStringLiteral("8"));
        d.focus(QStringLiteral("DBMemo1"));
        EXPECT_TRUE(d.find<ui::TLabel>(QStringLiteral("lblConta")).isVisible());
        EXPECT_EQ(d.find<ui::TLabel>(QStringLiteral("lblConta")).text(), QStringLiteral("502 - MANUTENCAO"));
        d.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(linhas(QStringLiteral("CODIGO_EMPENHO = 502 AND CODIGO_OBJETO_CUSTO = 8")), 1);
}

// A title of inbound invoice 77, entered after the invoices began to keep their splits.
class CustoDaNota : public CustoContas {
protected:
    CustoDaNota()
    {
        // Commitments are used instead of the unified chart, and the cutoff lies 30 days back. The
        // title was issued 10 days ago and thus falls after it, which is a condition for taking
        // over the invoice's split.
        db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLANO_CONTAS_UNIFICADO = 0, DATA_SISTEMA_CUSTO_NE = :d"), {{"d", hoje(-30)}});
        for (int objeto : {7, 8})
            db.insert(QStringLiteral("ZORVA_GER.EMPENHO_CONTA"), {{"CODIGO_EMPENHO", 502}, {"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", objeto}});
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}, {"ORIGEM", "M"},
                                                             {"DATA_ENTRADA", hoje(-12)}, {"VALOR_TOTAL", 1000.0}});
        int id = 0;
        // The invoice's 1000 is split 700 to 300, so the proportions are 70% and 30% for objects 7
        // and 8.
        for (const auto& [objeto, valor] : {std::pair{7, 700.0}, {8, 300.0}})
            db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA_CUSTO"), {{"ID_NOTA_ENTRADA_CUSTO", ++id}, {"SEQUENCIAL_NOTA_ENTRADA", 77},
                                                                       {"CODIGO_EMPENHO", 502}, {"CODIGO_OBJETO_CUSTO", objeto},
                                                                       {"VALOR", valor}});
        // The title is worth half the invoice. Amounts copied unchanged would add up to 1000, so
        // the tests can tell a proportional split from a plain copy.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET ORIGEM = 'M', SEQUENCIAL_NOTA_ENTRADA = 77, VALOR = 500"));
    }
    // Writes a row past the dialog and its invoice rule. The commitment is fixed at 502, the one
    // the invoice uses, so rows differ by object and value.
    void linha(int id, int objeto, double valor)
    {
        db.insert(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"), {{"ID_CUSTO_TITULO_PAGAR", id}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                                                   {"CODIGO_EMPENHO", 502}, {"CODIGO_OBJETO_CUSTO", objeto},
                                                                   {"VALOR", valor}});
    }
    // The title's split as "object:value" pairs, by object.
    QStringList rateio()
    {
        QStringList pares;
        // Sorted by object so that the list can be compared as a whole, whatever order the rows
        // were written in.
        db::Query q(db, QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, VALOR FROM ZORVA_FIN.CUSTO_TITULO_PAGAR"
                                       " WHERE SEQUENCIAL_TITULO_PAGAR = 1 ORDER BY CODIGO_OBJETO_CUSTO"));
        q.exec();
        // Two fixed decimals and a point as separator keep the text comparable: 350 reads as
        // "350.00" for object 7.
        while (q.next())
            pares << q.value(0).toString() + QLatin1Char(':') + QString::number(q.value(1).toDouble(), 'f', 2);
        return pares;
    }
};

struct Regeneracao {
    const char* nome;
    bool comRateio;     // the title already has a split of its value
    bool comNota;       // the title is of the invoice
    int diasCorte;      // the invoices keep their splits from this many days back
    // The pairs as rateio() returns them; an empty list means that the title has to stay without a
    // split.
    QStringList esperado;
    friend void PrintTo(const Regeneracao& caso, std::ostream* os) { *os << caso.nome; }
};

class RegeneracaoDaNota : public CustoDaNota, public ::testing::WithParamInterface<Regeneracao> {};

// The split is taken from the invoice's when the cost tab is entered.
TEST_P(RegeneracaoDaNota, TheTitleTakesTheInvoicesSplitInItsProportions)
{
    const Regeneracao& caso = GetParam();
    // The existing row adds up to the title's 500 but differs from the invoice's proportions, so
    // taking the split again would be visible in the result.
    if (caso.comRateio)
        linha(1, 8, 500.0);
    // ORIGEM keeps its 'M', so the absent invoice number is what prevents the split here.
    if (!caso.comNota)
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL"));
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET DATA_SISTEMA_CUSTO_NE = :d"), {{"d", hoje(-caso.diasCorte)}});
    // The editor opens on another tab, so that the switch to the cost tab takes place inside the
    // callback, and the grid can be checked right after it.
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet1, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        clicaAba(editor.TabSheet2);
        EXPECT_EQ(editor.DBGridCusto->RowCount(), caso.esperado.size());
    });
    EXPECT_EQ(rateio(), caso.esperado);
}

// For a title of 500 the invoice's split gives 500 * 700 / 1000 = 350 and 500 * 300 / 1000 = 150.
// An existing split that matches the value is kept. With the cutoff 5 days back, the title issued
// 10 days ago lies before it and gets nothing.
const Regeneracao kRegeneracoes[] = {
    {"titulo_sem_rateio", false, true, 30, {QStringLiteral("7:350.00"), QStringLiteral("8:150.00")}},
    {"titulo_com_rateio_e_o_mesmo_valor", true, true, 30, {QStringLiteral("8:500.00")}},
    {"titulo_sem_nota", false, false, 30, {}},
    // The title was issued ten days ago, before the invoices kept their splits.
    {"corte_depois_da_emissao", false, true, 5, {}},
};

INSTANTIATE_TEST_SUITE_P(Casos, RegeneracaoDaNota, ::testing::ValuesIn(kRegeneracoes), test::CaseName());

// Covers the other way to a new split: not entering the cost tab, but leaving the value field with
// a different amount. The whole distribution is then replaced, including the row placed on object
// 8.
TEST_F(CustoDaNota, ANewValueTakesTheSplitAgainWhenTheValueIsLeft)
{
    // Adds up to the old value of 500, so the change to 800 is what calls for a new split.
    linha(1, 8, 500.0);
    // Opened from a list that is not on screen, the editor leaves the value open.
    listaOculta();
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet1, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        auto& valor = f.find<ui::TDBEdit>(QStringLiteral("DBEdit7"));
        f.focus(QStringLiteral("DBEdit7"));
        valor.selectAll();
        valor.del();
        f.type(QStringLiteral("DBEdit7"), QStringLiteral("800"));
        // Leaving the value field sets off the work: the title is stored with 800, then the split
        // is taken from the invoice.
        f.focus(QStringLiteral("DBEdit14"));
        // The title was stored with its new value before the split was taken again.
        script.answer(ui::mrNo, kDadosAlterados);
    });
    // The proportions are applied to the new value: 800 * 0.7 = 560 and 800 * 0.3 = 240. Both this
    // and the stored 800 hold although the closing question is answered with no.
    EXPECT_EQ(rateio(), (QStringList{QStringLiteral("7:560.00"), QStringLiteral("8:240.00")}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("VALOR = 800")), 1);
}

TEST_F(CustoDaNota, AFailedRegenerationLeavesTheSplitAsItWasAndARetryTakesIt)
{
    const QStringList esperado = {QStringLiteral("7:350.00"), QStringLiteral("8:150.00")};
    // The writes of an undisturbed regeneration, entering the cost tab (the first opening also
    // stores the columns the editor fills in).
    const auto conta = [&] {
        // Without rows the title needs its split again, so each run of the lambda starts from the
        // same state and does the same work.
        db.exec(QStringLiteral("DELETE ZORVA_FIN.CUSTO_TITULO_PAGAR"));
        int escritas = 0;
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet1, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
            // Created after the editor has opened and given no point to fail at, so it counts the
            // writes of the tab change alone.
            test::FaultInjector contagem(db);
            clicaAba(editor.TabSheet2);
            escritas = contagem.writes();
        });
        return escritas;
    };
    // The result of the first run is dropped because it may include the columns stored once at the
    // first opening. The second run gives the number of writes that the loop below will meet.
    conta();
    const int pontos = conta();
    ASSERT_EQ(rateio(), esperado);
    // Two rows are written for objects 7 and 8, so a lower count would mean that the loop leaves
    // part of the regeneration untested.
    ASSERT_GE(pontos, 2);
    // Fails each write in turn, counting from 1, so an interruption is tried before the first row,
    // between the rows and up to the last write.
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        db.exec(QStringLiteral("DELETE ZORVA_FIN.CUSTO_TITULO_PAGAR"));
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet1, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
            // Taken with the editor already open and before the fault is armed, so a difference
            // can come from the failed regeneration alone.
            const test::Snapshot antes = test::snapshot(db);
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            clicaAba(editor.TabSheet2);
            EXPECT_TRUE(falhas.fired());
            // Compares the whole snapshot and not just the split: a failure at a later write must
            // also undo the writes that came before it.
            EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
            // The fault is removed before the retry. The split is taken on entering the cost tab,
            // so the tab has to be left and entered again.
            falhas.clear();
            clicaAba(editor.TabSheet1);
            clicaAba(editor.TabSheet2);
        });
        EXPECT_EQ(rateio(), esperado);
    }
}

TEST_F(CustoDaNota, OnlyTheValueAndObservationOfItsRowsMayChange)
{
    // These rows equal the invoice's share of the 500, so opening the cost tab finds a complete
    // split and leaves it alone.
    linha(1, 7, 350.0);
    linha(2, 8, 150.0);
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet2, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            // The row typed below uses a commitment and an object that are valid together, so the
            // refusal rests on the title's invoice. The dialog stays open and is closed without
            // saving.
            script.acknowledge(kNotaDaDistribuicao);
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("502"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("7"));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(d.isOpen());
            script.answer(ui::mrNo, kDadosAlterados);
            d.close();
        });
        f.click(QStringLiteral("b_adiciona"));
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            auto& objeto = d.find<ui::TDBEdit>(QStringLiteral("DBEdit2"));
            // Replaces the object's code rather than adding to it; used once for the refused
            // change and once to put the old code back.
            const auto digita = [&](const QString& texto) {
                d.focus(QStringLiteral("DBEdit2"));
                objeto.selectAll();
                objeto.del();
                d.type(QStringLiteral("DBEdit2"), texto);
            };
            script.acknowledge(kNotaDaDistribuicao);
            // The selected row holds object 7, so 8 is a change and is refused on saving. With 7
            // restored and an observation added, the same dialog can be saved.
            digita(QStringLiteral("8"));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(d.isOpen());
            digita(QStringLiteral("7"));
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("REVISTO"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_modifica"));
        // The user is asked for confirmation first, and the refusal follows the yes; the answers
        // are queued in that order.
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        script.acknowledge(kNotaDaDistribuicao);
        f.click(QStringLiteral("b_exclui"));
    });
    // Adding, moving and deleting have left both rows and their amounts as they were, while the
    // observation did reach exactly one of them.
    EXPECT_EQ(rateio(), (QStringList{QStringLiteral("7:350.00"), QStringLiteral("8:150.00")}));
    EXPECT_EQ(linhas(QStringLiteral("OBSERVACAO = 'REVISTO'")), 1);
}

} // namespace
} // namespace zorva::pagar_test
