// The complementary and substitute title dialog, opened from the title editor's "Substituir" and
// "Complementar": the proposed number, the bank and account checks, generating and undoing the
// new title (also with a write failing at each point), the view of the new title and its boleto.
#include "test_titulo_fixture.h"

#include "receivables/ServicoBoletoTitulo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "platform/db/TransactionGuard.h"
#include "shell/NumEdit.h"

namespace zorva::receivables_test {
namespace {

// One row of the numbering table: the case name, the number a title has now, and the number
// expected to be proposed after it.
struct Numero {
    const char* nome;
    const char* atual;
    const char* proximo;
};

// Derives straight from the gtest base instead of Titulos, because ProximoNumero works on text
// alone and needs neither database nor form.
class NumeroProposto : public ::testing::TestWithParam<Numero> {};

TEST_P(NumeroProposto, SomaUmaParcelaMantendoPrefixoESufixo)
{
    EXPECT_EQ(ProximoNumero(QString::fromUtf8(GetParam().atual)), QString::fromUtf8(GetParam().proximo));
}

// The part after the separator goes up by one and a slash separator comes out as a dash, while a
// later "/A" is carried over. An empty part counts as 1, so "4711-" gives "4711-2"; a part without
// digits starts at 1, so "4711-X" gives "4711-1". With no separator the whole number goes up, 4711
// to 4712.
INSTANTIATE_TEST_SUITE_P(Casos, NumeroProposto,
                         ::testing::Values(Numero{"ComParcela", "4711-1", "4711-2"}, Numero{"ComBarra", "4711/1", "4711-2"},
                                           Numero{"ComSufixo", "4711-1/A", "4711-2/A"}, Numero{"SemSeparador", "4711", "4712"},
                                           Numero{"SeparadorNoFim", "4711-", "4711-2"}, Numero{"ParcelaSemDigitos", "4711-X", "4711-1"}),
                         test::CaseName());

// Stands in for the boleto service: each method notes its own word and the title key, then reports
// success, so a test can tell which printing route the dialog took.
struct BoletoVisto : ServicoBoletoTitulo {
    bool AbreImpressaoBoleto(double titulo, bool) override
    {
        // arg() prints a double with six significant digits, so the text equals the one the tests
        // build from an integer key as long as that key has at most six digits.
        chamadas << QStringLiteral("dialogo %1").arg(titulo);
        return true;
    }
    bool ImprimeBoletoGerado(double titulo, bool) override
    {
        chamadas << QStringLiteral("visualiza %1").arg(titulo);
        return true;
    }
    bool ImprimeBoletoRegistrado(double titulo) override
    {
        chamadas << QStringLiteral("registrado %1").arg(titulo);
        return true;
    }
    // Static because the factory hands out a new object per request and the test has no handle on
    // it. The list therefore outlives each test, and SetUp has to empty it.
    static inline QStringList chamadas;
};

class Complementar : public Titulos {
protected:
    void SetUp() override
    {
        // The base goes first: the inserts below need its database and helpers.
        Titulos::SetUp();
        BoletoVisto::chamadas.clear();
        ServicoTela<ServicoBoletoTitulo>::Registra([](QWidget*) { return std::make_unique<BoletoVisto>(); });
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        // Due three days ago, so that a proposed due date of today cannot be a plain copy of the
        // source title's. Account 2, bank 341 and species 12 are the values the tests expect to
        // find again in the dialog.
        titulo = tituloDoCte(9001, QStringLiteral("9001-1"),
                             {{"SEQUENCIAL_CONTA_CORRENTE", 2}, {"CODIGO_BANCO", 341}, {"ID_ESPECIE_COBRANCA", 12},
                              {"DATA_VENCIMENTO", hoje.addDays(-3)}, {"DATA_VENCIMENTO_ORIGINAL", hoje.addDays(-3)}});
        // The source title already has a boleto, under key 1; a test that adds one for the new
        // title has to take another key.
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"),
                  {{"ID_TITULO_RECEBER_BOLETO", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"NOME_ARQUIVO", "b.pdf"},
                   {"DATA_CRIACAO", hoje}, {"ORIGEM", "M"}, {"VALOR_BOLETO", 500.0}});
        // Instruction 9902 is created here, attached to the source title next, and then named in
        // the company's parameters as the cancellation instruction. The three statements share the
        // code and must change together.
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"),
                  {{"CODIGO_INSTRUCAO_COBRANCA", 9902}, {"DESCRICAO", "RETIRADA"}, {"CAMPO_MODIFICACAO", "X"}});
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"), {{"SEQUENCIAL_INSTRUCAO_RECEBER", 9902}, {"SEQUENCIAL_TITULO_RECEBER", titulo},
                                                                {"CODIGO_INSTRUCAO_COBRANCA", 9902}, {"DATA", hoje}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 9902 WHERE CODIGO_EMPRESA = 1"));
    }
    void TearDown() override
    {
        // The registration belongs to the service type and not to this object, so it would stay in
        // force for the tests that follow if it were not emptied here.
        ServicoTela<ServicoBoletoTitulo>::Registra({});
        Titulos::TearDown();
    }

    // "Substituir" on the boleto tab; `dialogo` drives the dialog.
    void abreSubstituto(const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&)>& dialogo)
    {
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            escolhe(e.PageControl1, e.tsBoleto);
            // Queued before the click on "Substituir": the dialog is modal, so that click does not
            // return until the dialog has closed, and nothing could be scripted in between.
            script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"), [&](FormDriver& d) {
                // A cast to a reference throws on a form of another type, so a wrong dialog stops
                // the test here instead of handing `dialogo` a null pointer.
                dialogo(d, dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&>(d.form()));
                // Closing is done here for every caller, including a callback that returns early.
                // A callback must leave the dialog open.
                d.close();
            });
            t.click(QStringLiteral("btSubstituir"));
            t.click(QStringLiteral("B_Sair"));
        });
    }

    // Expects the dialog in its "&Gravar" state, since the same button undoes once a title has
    // been generated. The expected text stops before the new key, which is not known beforehand.
    void gera(FormDriver& d)
    {
        script.acknowledge(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave "));
        d.click(QStringLiteral("B_Gravar"));
    }

    // Generated titles are told from the CT-e's own by ORIGEM 'O'. MAX picks the latest if there
    // are several; with none it yields NULL, which becomes 0 here.
    qint64 gerado() { return db.scalar(QStringLiteral("SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM ZORVA_FIN.TITULO_RECEBER WHERE ORIGEM = 'O'")).toLongLong(); }

    // Key of the source title 9001-1, set by SetUp.
    qint64 titulo = 0;
};

TEST_F(Complementar, OSubstitutoPropoeONumeroLivreEOVencimentoDeHoje)
{
    // With 9001-2 and 9001-3 taken, adding one to 9001-1 is not enough: the proposal has to move
    // on to 9001-4.
    tituloDoCte(9001, QStringLiteral("9001-2"));
    tituloDoCte(9001, QStringLiteral("9001-3"));
    abreSubstituto([&](FormDriver&, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Título a Receber Detalhe - Boleto Substituto"));
        EXPECT_EQ(d.v_origem_processo, QStringLiteral("S"));
        EXPECT_EQ(d.edtTitulo->text(), QStringLiteral("9001-4"));
        EXPECT_EQ(d.edtDataVencimento->Date(), hoje.date());
        EXPECT_EQ(d.edtBanco->text(), QStringLiteral("341"));
        EXPECT_EQ(d.edtContaCorrente->text(), QStringLiteral("98765-4"));
        EXPECT_EQ(d.cxRadioGroupValor->Items(), (QStringList{QStringLiteral("Aberto"), QStringLiteral("Atualizado")}));
        EXPECT_EQ(d.cxRadioGroupValor->ItemIndex(), 1) << "the updated value by default";
        EXPECT_EQ(d.txtValor->Caption(), QStringLiteral("500,00"));
        // There is nothing to show or print until a title has been generated.
        EXPECT_FALSE(d.b_detalhe->isEnabled());
        EXPECT_FALSE(d.b_imprime->isEnabled());
    });
}

TEST_F(Complementar, UmaContaDeOutroBancoERecusada)
{
    // Taken before the dialog opens, so the comparison at the end also covers anything that
    // opening or closing it might write.
    const test::Snapshot antes = test::snapshot(db);
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&) {
        substitui(d, QStringLiteral("edtContaCorrente"), QStringLiteral("12345-6"));
        // The message is scripted after this move and before the click, which places the refusal
        // at saving and not at leaving the account edit.
        d.focus(QStringLiteral("edtTitulo"));
        script.acknowledge(QStringLiteral("Número da conta inválido ou não pertence ao Banco! Verifique!"));
        d.click(QStringLiteral("B_Gravar"));
    });
    // The unchanged database alone would also fit a click that did nothing; this shows that the
    // refusal really appeared.
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
}

// The ledger account left in the dialog: an inactive one, or one not kept for finance, is refused
// and the focus stays in it.
TEST_F(Complementar, AContaContabilInativaOuForaDoFinanceiroERecusada)
{
    // Each statement leaves one reason for refusal. The second sets ATIVO back to 1 so that the
    // finance flag alone is at fault.
    const struct {
        const char* sql;
        const char* mensagem;
    } casos[] = {{"UPDATE ZORVA_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = 3101", "Empenho Desativado!!"},
                 {"UPDATE ZORVA_GER.EMPENHO SET ATIVO = 1, TIPO_EMPENHO_FINANCEIRO = 0 WHERE CODIGO_EMPENHO = 3101",
                  "Empenho não ativado para Financeiro!!"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& f) {
            // Changed while the dialog is open, so the refusal has to come from reading the
            // account again when the edit is left.
            db.exec(QString::fromUtf8(caso.sql));
            d.focus(QStringLiteral("edtContaContabil"));
            script.acknowledge(QString::fromUtf8(caso.mensagem));
            d.focus(QStringLiteral("edtTitulo"));
            EXPECT_TRUE(f.edtContaContabil->hasFocus());
            // Made valid again before the callback ends, because the focus is still in this edit
            // when the helper closes the dialog.
            db.exec(QStringLiteral("UPDATE ZORVA_GER.EMPENHO SET ATIVO = 1, TIPO_EMPENHO_FINANCEIRO = 1 WHERE CODIGO_EMPENHO = 3101"));
        });
        EXPECT_TRUE(script.scriptDone());
    }
}

TEST_F(Complementar, GeraMostraImprimeEDesfaz)
{
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& f) {
        gera(d);
        EXPECT_EQ(f.B_Gravar->Caption(), QStringLiteral("&Desfazer"));
        EXPECT_TRUE(f.b_detalhe->isEnabled());
        // Kept in a variable because the undo below deletes the row and gerado() would then return
        // 0.
        const qint64 novo = gerado();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                            {{"t", novo}}).toString(),
                  QStringLiteral("9001-2"));
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza"), [&](FormDriver& v) {
            EXPECT_EQ(v.form().windowTitle(), QStringLiteral("Detalhes Título Receber"));
            EXPECT_EQ(v.find<ui::TDBText>(QStringLiteral("dbtNUMERO_TITULO")).text(), QStringLiteral("9001-2"));
            EXPECT_EQ(v.find<ui::TDBText>(QStringLiteral("dbtVALOR")).text(), QStringLiteral("500,00"));
            v.close();
        });
        d.click(QStringLiteral("b_detalhe"));
        // Without a boleto the new title goes through the homologation check.
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", 1}, {"ID_ESPECIE_COBRANCA", 12}, {"SEQUENCIAL_CONTA_CORRENTE", 2}});
        d.click(QStringLiteral("b_imprime"));
        // Comparing the whole joined list proves a single call by a single route. The row just
        // inserted pairs species 12 with account 2, the ones the source title has.
        EXPECT_EQ(BoletoVisto::chamadas.join(u'|'), QStringLiteral("dialogo %1").arg(novo));
        script.answer(ui::mrYes, QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
        script.acknowledge(QStringLiteral("Conversão desfeita com sucesso!"));
        d.click(QStringLiteral("B_Gravar"));
        EXPECT_EQ(f.B_Gravar->Caption(), QStringLiteral("&Gravar"));
        EXPECT_FALSE(f.b_imprime->isEnabled());
    });
    // Neither the fixture nor this test inserts rows of these kinds itself, so zero means that the
    // undo removed the title, its conversion and the conversion's items.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("ORIGEM = 'O'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER")), 0);
}

TEST_F(Complementar, NaoDesfazDepoisDoBoletoImpresso)
{
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&) {
        gera(d);
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"),
                  {{"ID_TITULO_RECEBER_BOLETO", 2}, {"SEQUENCIAL_TITULO_RECEBER", gerado()}, {"NOME_ARQUIVO", "n.pdf"},
                   {"DATA_CRIACAO", hoje}, {"ORIGEM", "M"}});
        // The account registers at the boleto service ("PA"): printing goes through it.
        d.click(QStringLiteral("b_imprime"));
        EXPECT_EQ(BoletoVisto::chamadas.join(u'|'), QStringLiteral("registrado %1").arg(gerado()));
        // The confirmation comes first and the printed boleto is checked after the Yes, so both
        // replies are queued in this order.
        script.answer(ui::mrYes, QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
        script.acknowledge(QStringLiteral("Operação não permitida o boleto já foi impresso!"));
        d.click(QStringLiteral("B_Gravar"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("ORIGEM = 'O'")), 1);
}

// A write failing at any point of the generation, or of the undo, leaves the database as it was
// and the dialog where it was; the retry does the whole.
TEST_F(Complementar, UmaFalhaNaoDeixaMeioTituloEORetryCompleta)
{
    // Both counts are measured in a rehearsal instead of being written down, so the loops below
    // still reach each write when the generation or the undo gains one.
    int escritasGera = 0;
    int escritasDesfaz = 0;
    {
        // The guard's scope ends, with no commit called on it, before the reference snapshot is
        // taken.
        db::TransactionGuard ensaio(db);
        abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&) {
            // No failure point is set here: the injector just counts.
            test::FaultInjector contagem(db);
            gera(d);
            escritasGera = contagem.writes();
            // The undo needs a count of its own. With five writes in each half, a running total of
            // ten would send the second loop to points six to ten, where nothing fails and the
            // undo would go through.
            contagem.clear();
            script.answer(ui::mrYes, QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
            script.acknowledge(QStringLiteral("Conversão desfeita com sucesso!"));
            d.click(QStringLiteral("B_Gravar"));
            escritasDesfaz = contagem.writes();
        });
    }
    // Loops over a count of zero would pass without testing anything, so the test stops here if
    // the rehearsal saw too few writes.
    ASSERT_GE(escritasGera, 4);
    ASSERT_GE(escritasDesfaz, 4);
    const test::Snapshot antes = test::snapshot(db);
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& f) {
        for (int ponto = 1; ponto <= escritasGera; ++ponto) {
            SCOPED_TRACE(ponto);
            // A new injector for each pass starts its count afresh and is gone before the next
            // pass, so none is left when gera() runs after the loop.
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            d.click(QStringLiteral("B_Gravar"));
            const QString diferenca = test::diff(antes, test::snapshot(db));
            EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
            EXPECT_EQ(f.B_Gravar->Caption(), QStringLiteral("&Gravar"));
        }
        // The retry takes place in the same dialog that went through all the failures, which shows
        // that they left no stale state in the form either.
        gera(d);
        // From here a failed undo has to leave the generated title whole, so the reference is the
        // state after the generation and not `antes`.
        const test::Snapshot gerada = test::snapshot(db);
        for (int ponto = 1; ponto <= escritasDesfaz; ++ponto) {
            SCOPED_TRACE(ponto);
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            script.answer(ui::mrYes, QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
            script.acknowledge(test::FaultInjector::message());
            d.click(QStringLiteral("B_Gravar"));
            const QString diferenca = test::diff(gerada, test::snapshot(db));
            EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
            EXPECT_EQ(f.B_Gravar->Caption(), QStringLiteral("&Desfazer"));
        }
        script.answer(ui::mrYes, QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
        script.acknowledge(QStringLiteral("Conversão desfeita com sucesso!"));
        d.click(QStringLiteral("B_Gravar"));
    });
    // Generation and completed undo together must cancel out, down to the rows they changed in the
    // source title's records.
    const QString diferenca = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// The shared lookup answered: the row whose `coluna` is `valor` is chosen; `valor` Null cancels.
void respondePesquisa(test::ScriptedInteraction& script, const QString& coluna, const QVariant& valor, QStringList* oferecidos = nullptr)
{
    // The callback runs later, when the search opens, so it captures by value. `oferecidos` is
    // copied as a pointer, and the caller's list must still exist at that moment.
    script.onModal(QStringLiteral("F_PesquisaGlobal"), [=](FormDriver& p) {
        db::Dataset& lista = *p.find<ui::TDBGrid>(QStringLiteral("DBGrid1")).DataSet();
        if (oferecidos)
            for (lista.First(); !lista.Eof(); lista.Next())
                oferecidos->append(lista.FieldByName(coluna).AsString());
        // A row that is not found is cancelled as well, so the search closes and the test fails on
        // the unfilled edit. Locate also moves the cursor back after the walk above has left it at
        // the end.
        if (valor.isNull() || !lista.Locate(coluna, valor)) {
            p.click(QStringLiteral("B_Cancela"));
            return;
        }
        p.click(QStringLiteral("B_OK"));
    });
}

// One way of opening one search: the edit and its button by object name, the row to choose, and
// what the dialog must show afterwards.
struct Pesquisa {
    const char* name;
    const char* edit;
    const char* botao;
    // True presses F3 inside the edit, false clicks `botao`.
    bool porF3;
    const char* coluna; // the column the clerk picks the row by
    QVariant escolha;
    QString texto;   // what the edit then holds
    const char* rotulo;
    QString descricao; // and its label
};

// Found by gtest through the argument's namespace; without it a failure would print the struct as
// raw bytes.
void PrintTo(const Pesquisa& caso, std::ostream* os)
{
    *os << caso.name;
}

// Each search appears twice, by button and by F3, with the same expected result. The account is
// picked by its ID, 2, while its edit shows the account number, 98765-4. The bank rows leave the
// description null, and the test reads it from the database.
const Pesquisa kPesquisas[] = {
    {"LedgerAccountByButton", "edtContaContabil", "btnContaContabil", false, "Código", 3101, QStringLiteral("3101"),
     "txtDescricaoContaContabil", QStringLiteral("RECEITA DE FRETES")},
    {"LedgerAccountByF3", "edtContaContabil", "btnContaContabil", true, "Código", 3101, QStringLiteral("3101"),
     "txtDescricaoContaContabil", QStringLiteral("RECEITA DE FRETES")},
    {"SpeciesByButton", "edtEspecieCobranca", "btnEspecieCobranca", false, "Código", 11, QStringLiteral("11"),
     "txtDescricaoEspecieCobranca", QStringLiteral("DEPÓSITO EM CONTA")},
    {"SpeciesByF3", "edtEspecieCobranca", "btnEspecieCobranca", true, "Código", 11, QStringLiteral("11"),
     "txtDescricaoEspecieCobranca", QStringLiteral("DEPÓSITO EM CONTA")},
    {"BankByButton", "edtBanco", "btnBanco", false, "Código", 1, QStringLiteral("1"), "txtDescricaoBanco", QString()},
    {"BankByF3", "edtBanco", "btnBanco", true, "Código", 1, QStringLiteral("1"), "txtDescricaoBanco", QString()},
    {"AccountByButton", "edtContaCorrente", "btnContaCorrente", false, "ID", 2, QStringLiteral("98765-4"),
     "txtDescricaoContaCorrente", QStringLiteral("CONTA COBRANÇA ITAÚ")},
    {"AccountByF3", "edtContaCorrente", "btnContaCorrente", true, "ID", 2, QStringLiteral("98765-4"),
     "txtDescricaoContaCorrente", QStringLiteral("CONTA COBRANÇA ITAÚ")},
};

// Complementar is already a gtest fixture, so the parameter comes from the interface class;
// TestWithParam would bring in a second Test base.
class PesquisasComplementar : public Complementar, public ::testing::WithParamInterface<Pesquisa> {};

TEST_P(PesquisasComplementar, TheChosenRowFillsTheEditAndItsLabel)
{
    const Pesquisa& caso = GetParam();
    const QString descricao = caso.descricao.isNull()
        ? db.scalar(QStringLiteral("SELECT NOME FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 1")).toString()
        : caso.descricao;
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar&) {
        // Emptied so that the text can come from nowhere but the chosen row. The account edit
        // keeps the 98765-4 it opened with, so in those cases the emptied label is what shows the
        // row was taken.
        if (QLatin1String(caso.edit) != QLatin1String("edtContaCorrente"))
            d.find<TNumEdit>(QLatin1String(caso.edit)).clear();
        d.find<ui::TLabel>(QLatin1String(caso.rotulo)).setCaption(QString());
        respondePesquisa(script, QString::fromUtf8(caso.coluna), caso.escolha);
        if (caso.porF3) {
            // The key goes to the focused edit, so without the focus the F3 case would test
            // nothing.
            ASSERT_TRUE(d.focus(QLatin1String(caso.edit)));
            d.pressKey(Qt::Key_F3);
        } else {
            d.click(QLatin1String(caso.botao));
        }
        EXPECT_TRUE(script.scriptDone()) << "the search opened";
        EXPECT_EQ(d.find<ui::TEdit>(QLatin1String(caso.edit)).text(), caso.texto);
        EXPECT_EQ(d.find<ui::TLabel>(QLatin1String(caso.rotulo)).Caption(), descricao);
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, PesquisasComplementar, ::testing::ValuesIn(kPesquisas), test::CaseName());

// A collection species of its own bank locks the bank: its button and F3 open nothing; another
// species unlocks both.
TEST_F(Complementar, ASpeciesWithItsOwnBankLocksTheBankSearch)
{
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& f) {
        substitui(d, QStringLiteral("edtEspecieCobranca"), QStringLiteral("12"));
        // Leaving the species edit is what applies the typed code to the bank.
        d.focus(QStringLiteral("edtTitulo"));
        EXPECT_FALSE(f.edtBanco->isEnabled());
        EXPECT_FALSE(f.btnBanco->isEnabled());
        EXPECT_EQ(f.edtBanco->text(), QStringLiteral("341"));
        substitui(d, QStringLiteral("edtEspecieCobranca"), QStringLiteral("11"));
        d.focus(QStringLiteral("edtTitulo"));
        EXPECT_TRUE(f.btnBanco->isEnabled());
        respondePesquisa(script, QStringLiteral("Código"), 1);
        ASSERT_TRUE(d.focus(QStringLiteral("edtBanco")));
        d.pressKey(Qt::Key_F3);
        EXPECT_TRUE(script.scriptDone());
        EXPECT_EQ(f.edtBanco->text(), QStringLiteral("1"));
    });
}

// Two accounts of the bank carry the typed number: the warning, then the search of the bank's
// accounts; the account chosen is the one the new title gets. Cancelled, no account is chosen.
TEST_F(Complementar, TwoAccountsWithTheTypedNumberOpenTheSearchAndTheChosenOneIsTaken)
{
    // Same bank and number as account 2, so only the key and the name tell the two apart.
    db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
              {{"SEQUENCIAL_CONTA_CORRENTE", 3}, {"CODIGO_BANCO", 341}, {"SEQUENCIAL_AGENCIA", 20}, {"NUMERO_CONTA", "98765-4"},
               {"NOME", "CONTA GARANTIDA ITAÚ"}, {"CODIGO_EMPRESA", 1}, {"TIPO_REMESSA", "SM"}});
    const QString aviso = QStringLiteral("Existem várias contas correntes com o número informado..\n"
                                         " Informe a conta corrente desejada na pesquisa a seguir!");
    // Cancelling goes first and generates nothing, which leaves one generated title for the query
    // after the loop. Inside the loop the flag hides the helper function of the same name.
    for (const bool escolhe : {false, true}) {
        SCOPED_TRACE(escolhe ? "chosen" : "cancelled");
        abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& f) {
            substitui(d, QStringLiteral("edtContaCorrente"), QStringLiteral("98765-4"));
            script.acknowledge(aviso);
            QStringList oferecidos;
            respondePesquisa(script, QStringLiteral("ID"), escolhe ? QVariant(3) : QVariant(), &oferecidos);
            // Leaving the edit raises the warning and the search within this call, while
            // `oferecidos` is still alive.
            d.focus(QStringLiteral("edtTitulo"));
            EXPECT_TRUE(script.scriptDone()) << "warning and search";
            EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("2"), QStringLiteral("3")})) << "both accounts of the number";
            if (!escolhe) {
                // Zero stands for no account chosen.
                EXPECT_EQ(f.v_sequencial_conta_corrente, 0);
                EXPECT_EQ(f.edtContaCorrente->text(), QString());
                EXPECT_EQ(f.txtDescricaoContaCorrente->Caption(), QString());
                // Ends this callback alone; the helper then closes the dialog and the loop goes
                // on.
                return;
            }
            EXPECT_EQ(f.v_sequencial_conta_corrente, 3);
            EXPECT_EQ(f.edtContaCorrente->text(), QStringLiteral("98765-4"));
            EXPECT_EQ(f.txtDescricaoContaCorrente->Caption(), QStringLiteral("CONTA GARANTIDA ITAÚ"));
            gera(d);
        });
    }
    // The source title has account 2, so a 3 here can only come from the choice made in the
    // search.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SEQUENCIAL_CONTA_CORRENTE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                        {{"t", gerado()}}).toInt(),
              3);
}

// The hint of the generation button, and the code edits: whole numbers only, shown with
// thousands separators once left.
TEST_F(Complementar, TheCodeEditsTakeWholeNumbersAndGravarCarriesItsHint)
{
    abreSubstituto([&](FormDriver& d, TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar& f) {
        EXPECT_EQ(f.B_Gravar->toolTip(), QStringLiteral("Gravar boleto complementar"));
        for (TNumEdit* edit : {f.edtContaContabil, f.edtEspecieCobranca, f.edtBanco}) {
            SCOPED_TRACE(edit->objectName().toStdString());
            EXPECT_EQ(edit->Decimals(), 0);
            EXPECT_TRUE(edit->ShowSeparator());
        }
        // The digits 3, 1, 0 and 1 remain, giving 3101. The comma does not start a fraction,
        // because these edits have no decimals.
        substitui(d, QStringLiteral("edtContaContabil"), QStringLiteral("3a1,0x1"));
        EXPECT_EQ(f.edtContaContabil->text(), QStringLiteral("3101")) << "letters and the separator are dropped";
        d.focus(QStringLiteral("edtTitulo"));
        // The separator belongs to the display alone: text() gave 3101 above, and DisplayText()
        // groups it once the focus has left.
        EXPECT_EQ(f.edtContaContabil->DisplayText(), QStringLiteral("3.101"));
    });
}

} // namespace
} // namespace zorva::receivables_test
