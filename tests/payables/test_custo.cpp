// The cost split of a payable title: who may change it, what a row needs before it is saved, the
// value each new row proposes, and the check that the split adds up to the title's value.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "platform/ui/Abort.h"
#include "platform/ui/DBGrids.h"

#include <QApplication>

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

// The question a changed form asks on closing. The tests answer it with mrNo, so that what was
// typed is dropped and the row counts afterwards show what an explicit save stored.
const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// Gives each test title 1, worth 100 and without a split, plus commitments and cost objects that
// differ in one respect at a time: active or not, and linked to employee 1 or not. The derived
// fixtures add a table of cases to the same data.
class Custo : public FixturePagar {
protected:
    Custo()
    {
        db.insert(QStringLiteral("ZORVA_GER.GRUPO_EMPENHO"), {{"CODIGO_GRUPO_EMPENHO", 1}, {"DESCRICAO", "DESPESAS"}, {"TIPO", "D"}});
        // The financial type and the group stay fixed, so the active flag set here, and the
        // objects linked further down, are what makes one commitment acceptable and another not.
        const auto empenho = [&](int codigo, const char* descricao, int ativo) {
            db.insert(QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", codigo}, {"DESCRICAO", descricao}, {"ATIVO", ativo},
                                                            {"TIPO_EMPENHO_FINANCEIRO", 1}, {"CODIGO_GRUPO_EMPENHO", 1}});
        };
        empenho(100, "MANUTENCAO", 1);
        // Inactive but linked to object 7, which the employee has, so a refusal of 101 comes from
        // the flag alone. Commitment 103 is the reverse: active, but its one object is 9, which
        // the employee lacks.
        empenho(101, "ANTIGO", 0);
        empenho(103, "DE OUTRO SETOR", 1);
        // The first element names std::pair and so fixes the element type of the list; the others
        // can then be plain braces.
        for (const auto& [codigo, descricao] : {std::pair{7, "FROTA"}, {8, "ADMINISTRATIVO"}, {9, "DIRETORIA"}})
            db.insert(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), {{"CODIGO_OBJETO_CUSTO", codigo}, {"DESCRICAO", descricao}, {"ATIVO", 1}});
        // Object 9 is left out on purpose: it exists and is active, yet is not among the
        // employee's objects.
        for (int objeto : {7, 8})
            db.insert(QStringLiteral("ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 1}, {"CODIGO_OBJETO_CUSTO", objeto}});
        // These links decide which objects a commitment offers: 100 has objects 7 and 8, 101 has
        // 7, and 103 has 9.
        for (const auto& [emp, objeto] : {std::pair{100, 7}, {100, 8}, {101, 7}, {103, 9}})
            db.insert(QStringLiteral("ZORVA_GER.EMPENHO_CONTA"), {{"CODIGO_EMPENHO", emp}, {"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", objeto}});
        // Grants the right to change the split, which the dialog tests need before b_adiciona
        // opens anything. DireitosCusto sets it back to 0.
        db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1"));
        titulo(1, 20, {{"VALOR", 100.0}});
    }
    // Runs `age` while the editor of title 1 is open on the cost tab. The helper closes the editor
    // after `age` returns, so a question expected at that closing has to be queued before `age`
    // ends.
    void naAba(const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet2, age);
    }
    // Writes a split row straight into the table, past the dialog and its checks. Call it before
    // naAba, so that the editor finds the row when it loads the title. The object is a QVariant,
    // which can also carry a null.
    void linha(int id, int empenho, QVariant objeto, double valor)
    {
        db.insert(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"), {{"ID_CUSTO_TITULO_PAGAR", id}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                                                   {"CODIGO_EMPENHO", empenho}, {"CODIGO_OBJETO_CUSTO", objeto},
                                                                   {"VALOR", valor}});
    }
    int linhas() { return db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR")); }
};

// Follows the remainder through two rows: the first proposal is 100, the user lowers it to 60, and
// the second proposal is 100 - 60 = 40, which brings the remainder to zero.
TEST_F(Custo, EachNewRowProposesWhatIsLeftToDistribute)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        // The handler is queued before the click because the dialog is modal: the click on
        // b_adiciona returns after the dialog has closed, and the handler has to drive it in the
        // meantime.
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text(), QStringLiteral("100"));
            auto& valor = d.find<ui::TDBEdit>(QStringLiteral("DBEdit1"));
            d.focus(QStringLiteral("DBEdit1"));
            // The proposed 100 is selected and deleted first, so that 60 replaces it instead of
            // joining it.
            valor.selectAll();
            valor.del();
            d.type(QStringLiteral("DBEdit1"), QStringLiteral("60"));
            // DBEdit3 takes the commitment and DBEdit2 the cost object. The commitment goes in
            // first because it decides which objects are valid.
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("100"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("7"));
            // Moving to the memo takes the focus out of the object field, after which both
            // descriptions are expected to be resolved from the typed codes.
            d.focus(QStringLiteral("DBMemo1"));
            EXPECT_EQ(d.find<ui::TDBText>(QStringLiteral("DBText3")).Caption(), QStringLiteral("(100) MANUTENCAO"));
            EXPECT_EQ(d.find<ui::TDBText>(QStringLiteral("DBText2")).Caption(), QStringLiteral("FROTA"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_adiciona"));
        EXPECT_EQ(editor.lblADistribuir->text(), QStringLiteral("40,00"));
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text(), QStringLiteral("40"));
            // The value is not typed this time: the row is saved with the proposed 40.
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("100"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("8"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_adiciona"));
        EXPECT_EQ(editor.DBGridCusto->RowCount(), 2);
        EXPECT_EQ(editor.lblADistribuir->text(), QStringLiteral("0,00"));
    });
    // Each object is paired with its own value, so two rows with the amounts swapped would not
    // match, although their sum would still be 100.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"),
                       QStringLiteral("SEQUENCIAL_TITULO_PAGAR = 1 AND CODIGO_EMPENHO = 100 AND ((CODIGO_OBJETO_CUSTO = 7 AND VALOR = 60)"
                                      " OR (CODIGO_OBJETO_CUSTO = 8 AND VALOR = 40))")),
              2);
}

// Runs on the data of Custo with one refused row per case; the row and the expected message come
// from kRecusasCusto.
class RecusasCusto : public Custo, public ::testing::WithParamInterface<RecusaLinhaCusto> {};

TEST_P(RecusasCusto, RefusesTheRowAndStoresNothing)
{
    const RecusaLinhaCusto& caso = GetParam();
    // The minimum term is 45 days for the case prazo_minimo and 0 for the others. Were it 45
    // throughout, the 30-day title could be refused for its term before the rule under test was
    // reached.
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"DIAS_MINIMO_VENCIMENTO", QLatin1String(caso.nome) == QLatin1String("prazo_minimo") ? 45 : 0}});
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) { recusaLinhaCusto(d, caso); });
        f.click(QStringLiteral("b_adiciona"));
    });
    EXPECT_EQ(linhas(), 0);
}

// Each case breaks one step of the way to a valid row: no commitment, an inactive one, one without
// an object of the employee, an object outside both the commitment and the employee's list, no
// object, and a term that is too short. An empty code stands for a field without input.
const RecusaLinhaCusto kRecusasCusto[] = {
    {"sem_empenho", "", "", false, QStringLiteral("Cadastre um empenho válido!")},
    {"empenho_inativo", "101", "", true,
     QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou "
                    "não ser um empenho financeiro! Verifique no cadastro de empenho!")},
    {"empenho_de_objetos_de_outro_usuario", "103", "", true,
     QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou "
                    "não ser um empenho financeiro! Verifique no cadastro de empenho!")},
    {"objeto_de_outro_usuario", "100", "9", true,
     QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                    "ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!")},
    {"sem_objeto_de_custo", "100", "", false, QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!")},
    {"prazo_minimo", "100", "7", false, QStringLiteral("O prazo de vencimento deve ser maior que 45 dias!")},
};

INSTANTIATE_TEST_SUITE_P(Linha, RecusasCusto, ::testing::ValuesIn(kRecusasCusto), test::CaseName());

// The title runs 30 days, so the company's 45 would refuse the row. The commitment's own 0 takes
// precedence over it, and the row is stored.
TEST_F(Custo, ACommitmentsOwnTermLiftsTheCompanysMinimum)
{
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"DIAS_MINIMO_VENCIMENTO", 45}});
    // A stored 0 counts as a term of its own. Without this row the company's minimum would apply,
    // as the case prazo_minimo shows.
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS_EMPENHO"), {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPENHO", 100}, {"DIAS_MINIMO_VENCIMENTO", 0}});
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("100"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("7"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_adiciona"));
    });
    EXPECT_EQ(linhas(), 1);
}

// The minimum due term at its limit: the title runs 30 days (emitted 10 days ago, due in 20). A
// term of exactly the minimum passes, as one above it; one day short is refused with the
// minimum in the message (whose "maior que" the rule does not follow to the letter: the system
// lets the equal term through).
struct CasoPrazo {
    const char* nome;
    // Compared with the 30 days of title 1. The cases that test a commitment's stricter term set
    // it to 0, so that a refusal can come from the commitment alone.
    int minimoEmpresa;
    int minimoEmpenho; // -1: no commitment parameter
    QString mensagem;  // empty: the row is stored
};

// With a term of 30 days, minimums of 29 and 30 pass and 31 is refused, whether the limit is the
// company's or the commitment's. The last case sets 31 for the company and 30 for the commitment:
// the row is stored, so the commitment's figure replaces the company's and the stricter of the two
// does not win.
const CasoPrazo kPrazos[] = {
    {"MinimoUmDiaAquem", 29, -1, {}},
    {"MinimoIgualAoPrazo", 30, -1, {}},
    {"MinimoUmDiaAlem", 31, -1, QStringLiteral("O prazo de vencimento deve ser maior que 31 dias!")},
    {"EmpenhoIgualAoPrazo", 0, 30, {}},
    {"EmpenhoUmDiaAlem", 0, 31, QStringLiteral("O prazo de vencimento deve ser maior que 31 dias!")},
    {"EmpenhoAbaixoDaEmpresa", 31, 30, {}},
};

// Adds the pair of minimums to the data of Custo. The title itself stays the same in all cases, so
// the limits move around a fixed term of 30 days.
class PrazoMinimo : public Custo, public ::testing::WithParamInterface<CasoPrazo> {};

TEST_P(PrazoMinimo, NoLimiteEDosDoisLados)
{
    const CasoPrazo& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"DIAS_MINIMO_VENCIMENTO", caso.minimoEmpresa}});
    // With -1 no parameter row is written at all, which differs from a row holding 0: that one
    // would lift the company's minimum.
    if (caso.minimoEmpenho >= 0)
        db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS_EMPENHO"),
                  {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPENHO", 100}, {"DIAS_MINIMO_VENCIMENTO", caso.minimoEmpenho}});
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("100"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("7"));
            // The message appears during the click on B_Grava, so its acknowledgement has to be
            // waiting before the click.
            if (!caso.mensagem.isEmpty())
                script.acknowledge(caso.mensagem);
            d.click(QStringLiteral("B_Grava"));
            if (!caso.mensagem.isEmpty()) {
                // A refused save leaves the dialog open with the input in it. The handler then has
                // to close it itself, answering no to the question, or the modal call behind
                // b_adiciona would not return.
                EXPECT_TRUE(d.isOpen());
                script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                d.close();
            }
        });
        f.click(QStringLiteral("b_adiciona"));
    });
    EXPECT_EQ(linhas(), caso.mensagem.isEmpty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Custo, PrazoMinimo, ::testing::ValuesIn(kPrazos), test::CaseName());

// One button of the cost tab, the value of the user's right and the message expected when the
// right is missing.
struct Direito {
    const char* nome;
    int permite;
    const char* botao;
    QString mensagem;
    // Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name
    // instead of the bytes of the struct.
    friend void PrintTo(const Direito& caso, std::ostream* os) { *os << caso.nome; }
};

class DireitosCusto : public Custo, public ::testing::WithParamInterface<Direito> {};

TEST_P(DireitosCusto, TheUsersRightGovernsAddChangeAndDelete)
{
    const Direito& caso = GetParam();
    // Overrides the right granted by the constructor of Custo. It runs before the editor opens, so
    // the editor works with the new value from the start.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = :p"), {{"p", caso.permite}});
    // Changing and deleting need a row to act on. It covers the whole 100, so the split is
    // complete and no warning about a remainder is due.
    linha(1, 100, 7, 100.0);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        // No handler for the row dialog is queued, and no delete question either: the refusal is
        // expected before either of them would appear.
        script.acknowledge(caso.mensagem);
        f.click(QString::fromLatin1(caso.botao));
    });
    // The row must still be there with its value: a deletion would bring this count to 0, and so
    // would a changed amount.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"), QStringLiteral("VALOR = 100")), 1);
}

const Direito kDireitos[] = {
    {"adicionar", 0, "b_adiciona", QStringLiteral("Usuário não possui permissão para adicionar a Distribuição Financeira !")},
    {"alterar", 0, "b_modifica", QStringLiteral("Usuário não possui permissão para alterar a Distribuição Financeira !")},
    {"excluir", 0, "b_exclui", QStringLiteral("Usuário não possui permissão para excluir a Distribuição Financeira !")},
};

INSTANTIATE_TEST_SUITE_P(Direitos, DireitosCusto, ::testing::ValuesIn(kDireitos), test::CaseName());

// Calls the permission check directly on the editor object, without opening the editor. The same
// title is checked twice, first approved and then also marked as a forecast.
TEST_F(Custo, AnApprovedTitlesSplitNeedsTheRightToChangeItUnlessItIsAForecast)
{
    // Three conditions have to meet for the refusal: approval of payments is switched on, the user
    // lacks ALTERAR_DISTRIBUICAO and the title is approved.
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"APROVACAO_PAGAMENTO", 1}});
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET ALTERAR_DISTRIBUICAO = 0"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A'"));
    mostraLista();
    // The check works on the title selected in the list, so the list has to be shown and
    // positioned first.
    posiciona(1);
    TF_Titulo_Pagar_Detalhe& editor = *lista->F_Titulo_Pagar_Detalhe;
    script.acknowledge(QStringLiteral("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !"));
    // With argument 2 the message speaks of deleting. After it is acknowledged, the check throws
    // ui::Abort, which stops the action that asked for it.
    EXPECT_THROW(editor.VerificaPermissaoDistribuicao(2), ui::Abort);
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET ORIGEM = 'P'"));
    // ORIGEM was changed directly in the database, so the search runs again to bring the new value
    // into the list, and the title is selected anew.
    lista->B_Pesquisa->Click();
    posiciona(1);
    EXPECT_NO_THROW(editor.VerificaPermissaoDistribuicao(2));
    // Confirms that the one queued message was used up by the first check, while the second passed
    // without one.
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Custo, TheTabShowsTheTotalsOfTheStoredSplit)
{
    // Stored before the editor opens, so the totals come from loading the title and not from an
    // edit: 60 distributed, 100 - 60 = 40 left.
    linha(1, 100, 7, 60.0);
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.lblDistribuido->text(), QStringLiteral("60,00"));
        EXPECT_EQ(editor.lblADistribuir->text(), QStringLiteral("40,00"));
    });
}

TEST_F(Custo, DeletingTheLastRowWarnsOfTheWholeValueLeft)
{
    linha(1, 100, 7, 100.0);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        // The order of the queue is the order on screen: the confirmation comes first, and the
        // warning follows once the row is gone and the remainder is 100 - 0 = 100.
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        script.acknowledge(QStringLiteral("Atenção! Faltam 100 a serem distribuídos na apuração dos custos!!!"));
        f.click(QStringLiteral("b_exclui"));
    });
    EXPECT_EQ(linhas(), 0);
}

// The rows of a split and whether they add up to the title's 100. `soma` is the total as the
// message prints it, and stays empty where no message is expected.
struct Rateio {
    const char* nome;
    std::vector<double> linhas;
    bool confere;
    QString soma;
    friend void PrintTo(const Rateio& caso, std::ostream* os) { *os << caso.nome; }
};

class VerificaRateio : public Custo, public ::testing::WithParamInterface<Rateio> {};

TEST_P(VerificaRateio, TheSplitMustAddUpToTheValueToTheCent)
{
    const Rateio& caso = GetParam();
    // The rule applies to titles whose species makes the split mandatory, so the flag is set
    // before the editor opens.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 1"));
    int id = 0;
    // All rows share commitment 100 and object 7, since the sum alone matters here; the running id
    // keeps their keys distinct.
    for (double valor : caso.linhas)
        linha(++id, 100, 7, valor);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        // Nothing is queued for a split that adds up: the helper closes the editor after this
        // return, and no message is expected then.
        if (caso.confere)
            return;
        script.acknowledge(QStringLiteral("O total do rateio custo ( ") + caso.soma
                           + QStringLiteral(" ) não confere com o \r\nvalor do título ( 100,00 ) !"));
        f.close();
        EXPECT_TRUE(f.isOpen()) << "the editor stays open on a split that does not add up";
        // The helper still has to close the editor after this callback. Dropping the obligation
        // lets that second closing through, although the split remains wrong.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 0"));
    });
}

// One cent either way is enough for a refusal: 60 + 39.99 = 99.99 and 60 + 40.01 = 100.01. A title
// without rows counts as a split of 0,00 and is refused as well.
const Rateio kRateios[] = {
    {"igual", {60.0, 40.0}, true, {}},
    {"um_centavo_abaixo", {60.0, 39.99}, false, QStringLiteral("99,99")},
    {"um_centavo_acima", {60.0, 40.01}, false, QStringLiteral("100,01")},
    {"sem_linhas", {}, false, QStringLiteral("0,00")},
};

INSTANTIATE_TEST_SUITE_P(Valor, VerificaRateio, ::testing::ValuesIn(kRateios), test::CaseName());

TEST_F(Custo, AFailedRowSaveKeepsTheDialogAndARetryStoresIt)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("100"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("8"));
            // The check passed to gravaComFalha looks for the typed 8 still in the object field,
            // so the retry works with the same input. The value was never typed: the stored 100 is
            // the proposal, which has to survive the failure too.
            gravaComFalha(d, 1, [&] { EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("8")); });
        });
        f.click(QStringLiteral("b_adiciona"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"), QStringLiteral("CODIGO_OBJETO_CUSTO = 8 AND VALOR = 100")), 1);
}

} // namespace
} // namespace zorva::pagar_test

namespace zorva::pagar_test {
namespace {

// The minimum term is enforced when the title is saved, not just when a row is. The title's 30
// days satisfy the company's 10 but not the 45 of commitment 100, which its split uses.
TEST_F(Custo, TheCommitmentsOfTheSplitSetTheShortestTermOfTheTitle)
{
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"DIAS_MINIMO_VENCIMENTO", 10}});
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS_EMPENHO"), {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPENHO", 100}, {"DIAS_MINIMO_VENCIMENTO", 45}});
    // Inserted directly because the row dialog would refuse this commitment for the same reason,
    // 30 days being less than 45.
    linha(1, 100, 7, 100.0);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.DBGridCusto->Columns(2).Title(), QStringLiteral("Empenho"));
        editor.PageControl1->setActivePage(editor.TabSheet1);
        // Gives the title a change to save. DBEdit14 edits DESPESAS, and the closing count looks
        // for this 5 to prove that the refused save wrote nothing.
        f.type(QStringLiteral("DBEdit14"), QStringLiteral("5"));
        script.acknowledge(QStringLiteral("O prazo de vencimento deve ser maior que 45 dias!"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        // Queued last for the closing done by the helper after this callback, since the refused
        // change is still pending in the editor.
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("DESPESAS = 5")), 0);
}

} // namespace
} // namespace zorva::pagar_test

namespace zorva::pagar_test {
namespace {

// Until the title has lines, what is left to distribute is the title's whole value, also the
// value of a new title typed after the editor opened.
// The value a new row proposes reads as an amount once the focus leaves it; while it is being
// edited it is the plain number, as in every amount field.
TEST_F(Custo, TheProposedValueReadsAsAnAmountOutsideItsField)
{
    // A value above one thousand is needed: the thousands separator is what tells the amount
    // 1.234,56 from the plain number 1234,56.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR = 1234.56 WHERE SEQUENCIAL_TITULO_PAGAR = 1"));
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            auto& valor = d.find<ui::TDBEdit>(QStringLiteral("DBEdit1"));
            EXPECT_TRUE(valor.hasFocus());
            EXPECT_EQ(valor.text(), QStringLiteral("1234,56"));
            d.focus(QStringLiteral("DBEdit3"));
            EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
            // Returning to the field must bring the plain number back, and leaving it a second
            // time the amount, so the switch is checked in both directions and towards two
            // different fields.
            d.focus(QStringLiteral("DBEdit1"));
            EXPECT_EQ(valor.text(), QStringLiteral("1234,56"));
            d.focus(QStringLiteral("DBEdit2"));
            EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
            // Queued although no text was typed: the new row already carries the proposed value.
            script.answer(ui::mrNo, kDadosAlterados);
            d.close();
        });
        f.click(QStringLiteral("b_adiciona"));
    });
    EXPECT_EQ(linhas(), 0);
}

// The cost objects offered depend on the commitment: from the value the keyboard goes to the
// commitment, then to the object, whose look-up then offers the commitment's objects.
TEST_F(Custo, TheKeyboardTakesTheCommitmentBeforeTheCostObject)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"), [&](FormDriver& d) {
            // The walk starts at the value, which has the focus when the dialog opens. Each later
            // step depends on the previous one, because the keys go to whichever widget holds the
            // focus.
            ASSERT_EQ(QApplication::focusWidget(), &d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")));
            d.pressKey(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), &d.find<ui::TDBEdit>(QStringLiteral("DBEdit3")));
            d.type(QStringLiteral("DBEdit3"), QStringLiteral("100"));
            d.pressKey(Qt::Key_Tab);
            EXPECT_EQ(d.find<ui::TDBText>(QStringLiteral("DBText3")).Caption(), QStringLiteral("(100) MANUTENCAO"));
            ASSERT_EQ(QApplication::focusWidget(), &d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")));
            // A modal inside a modal: this handler serves the search window that F3 opens on top
            // of the row dialog, so it is queued while the outer handler is still running.
            script.onModal(QStringLiteral("F_PesquisaGlobal2"), [](FormDriver& p) {
                auto& grade = p.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
                ASSERT_EQ(grade.RowCount(), 2);
                // Commitment 100 is linked to objects 7 and 8, so exactly their descriptions are
                // expected. Sorting them makes the comparison independent of the order in the
                // grid.
                QStringList objetos = {grade.CellText(0, 0), grade.CellText(1, 0)};
                objetos.sort();
                EXPECT_EQ(objetos, (QStringList{QStringLiteral("ADMINISTRATIVO"), QStringLiteral("FROTA")}));
                // Cancelling takes no object and returns to the row dialog, where the next Tab
                // goes on from the object field to the memo.
                p.click(QStringLiteral("B_Cancela"));
            });
            d.pressKey(Qt::Key_F3);
            d.pressKey(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), &d.find<ui::TDBMemo>(QStringLiteral("DBMemo1")));
            script.answer(ui::mrNo, kDadosAlterados);
            d.close();
        });
        f.click(QStringLiteral("b_adiciona"));
    });
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(linhas(), 0);
}

TEST_F(Custo, WhatIsLeftToDistributeIsTheValueTypedWhileTheTitleHasNoLines)
{
    // Opens the editor from a list that is not shown, which leaves the value field open for input.
    listaOculta();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        // The new title has no stored value, so the remainder of 1.234,56 can come from this input
        // alone. The Tab afterwards leaves the field, which hands the value over before the cost
        // tab reads it.
        f.type(QStringLiteral("DBEdit7"), QStringLiteral("1234,56"));
        f.pressKey(Qt::Key_Tab);
        clicaAba(editor.TabSheet2);
        EXPECT_EQ(editor.DBGridCusto->RowCount(), 0);
        EXPECT_EQ(editor.lblADistribuir->text(), QStringLiteral("1.234,56"));
        EXPECT_EQ(editor.lblDistribuido->text(), QStringLiteral("0,00"));
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    // The click handler is called directly, as the list is not on screen. It runs the modal
    // editor, so the script above has to be queued beforehand.
    lista->B_NovoClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::pagar_test
