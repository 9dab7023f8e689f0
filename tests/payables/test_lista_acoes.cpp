// What the payables list does with its rows: the delete rules, the cheque request of the
// selected titles and the audit row.
#include "FixturePagar.h"
#include "PdfProbe.h"
#include "fakes/FakeSpooler.h"
#include "main/CaseName.h"

#include <QItemSelectionModel>

namespace zorva::pagar_test {
namespace {

// One title with its approval history and payments, and what must come of trying to delete it.
struct Exclusao {
    const char* nome;
    // Column values that override the defaults of titulo(); empty for an ordinary title.
    test::Values titulo;
    // Each letter becomes one approval row, in order: "VA" writes a V and then an A, and an empty
    // text writes none.
    const char* historico;
    // Whether the list is shown before the deletion. The refusal by origin depends on it.
    bool listaMostrada;
    QString mensagem; // empty: deleted
    // Payments the title has: "T" one of its own, "F" one by an invoice.
    const char* pagamentos = "";
    // GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const Exclusao& caso, std::ostream* os) { *os << caso.nome; }
};

class ExclusaoTitulo : public FixturePagar, public ::testing::WithParamInterface<Exclusao> {};

// Sets up one title, tries to delete it, and compares the number of titles left with the expected
// message.
TEST_P(ExclusaoTitulo, DeletesOnlyWhatTheRulesAllow)
{
    const Exclusao& caso = GetParam();
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"APROVACAO_PAGAMENTO", 1}});
    titulo(1, 10, caso.titulo);
    for (const QChar tipo : QString::fromLatin1(caso.historico))
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_APROVACAO"),
                  {{"SEQUENCIAL_TITULO_PAGAR", 1}, {"TIPO", QString(tipo)}, {"USUARIO", "CHEFE"}, {"DATA", hoje(-1)}});
    // Both kinds use key 1, so a case can name each letter at most once.
    for (const QChar tipo : QString::fromLatin1(caso.pagamentos)) {
        if (tipo == u'T')
            db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                      {{"SEQUENCIAL_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"VALOR_PAGO", 50.0}});
        else
            db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_FATURA"),
                      {{"SEQUENCIAL_PAGAMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"VALOR_BRUTO", 50.0}});
    }
    TF_Titulo_Pagar& tela = caso.listaMostrada ? mostraLista() : listaOculta();
    posiciona(1);
    // The replies are queued before the click because the dialogs open during it. The script must
    // be used up at the end, so even a refused deletion asks for confirmation.
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    if (!caso.mensagem.isEmpty())
        script.acknowledge(caso.mensagem);
    // A list that was never shown offers no button to click, so the handler is called directly,
    // without a sender.
    if (caso.listaMostrada)
        test::FormDriver(tela).click(QStringLiteral("B_Exclui"));
    else
        tela.B_ExcluiClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
    // The test creates a single title, so the count is 0 after a deletion and 1 after a refusal.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")), caso.mensagem.isEmpty() ? 0 : 1);
    // The log text is filled in whether or not the deletion goes through.
    EXPECT_TRUE(tela.Log_Zorva.startsWith(QStringLiteral("Número: NF-1; Emissao: "))) << tela.Log_Zorva.toStdString();
}

// Must be defined before kExclusoes, which copies it. Globals of one source file are initialised
// in order of definition, so the reverse would copy a string not yet constructed.
const QString kSoPorSuasTelas = QStringLiteral(
    "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por "
    "suas respectivas Telas!");

// Origin "M" appears twice: refused when the list is shown, deleted when it never was. In
// "aprovado" the history holds both V and A, and the message about approval wins over the one
// about V.
const Exclusao kExclusoes[] = {
    {"outras_despesas", {}, "", true, {}},
    {"nota_de_entrada", {{"ORIGEM", "M"}}, "", true, kSoPorSuasTelas},
    {"contrato", {{"ORIGEM", "T"}}, "", true, kSoPorSuasTelas},
    {"adiantamento", {{"ORIGEM", "A"}}, "", true, kSoPorSuasTelas},
    {"conversao", {{"ORIGEM", "O"}}, "", true, kSoPorSuasTelas},
    {"nota_de_entrada_lista_nunca_mostrada", {{"ORIGEM", "M"}}, "", false, {}},
    {"aprovado", {}, "VA", true, QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!")},
    {"vistado", {}, "V", true, QStringLiteral("Atenção! Não é permitido excluir um título já vistado!")},
    {"reprovado", {}, "R", true, QStringLiteral("Atenção! Não é permitido excluir um título reprovado!")},
    // The database keeps a paid title: the refusal is shown and nothing is deleted.
    {"pago", {}, "", true, QStringLiteral("possui pagamentos e não pode ser excluído"), "T"},
    {"pago_por_fatura", {}, "", true, QStringLiteral("possui pagamentos e não pode ser excluído"), "F"},
};

INSTANTIATE_TEST_SUITE_P(Regras, ExclusaoTitulo, ::testing::ValuesIn(kExclusoes), test::CaseName());

// Three titles in a list ordered by due date, with a selection that deliberately leaves out the
// current row. A request that worked on the current row would therefore mark the wrong title.
class SolicitacaoCheque : public FixturePagar {
protected:
    SolicitacaoCheque()
    {
        // Due dates of 5, 6 and 7 days put the titles in rows 0, 1 and 2, which the selection
        // below relies on.
        titulo(1, 5);
        titulo(2, 6, {{"DESCONTO", 10.0}, {"TIPO_DESCONTO", "P"}});
        titulo(3, 7);
        TF_Titulo_Pagar& tela = mostraLista();
        // The current row is the second; the first and the third are selected.
        tela.Q_TituloPagar->SetRecNo(2);
        auto* selecao = tela.DBGrid1->selectionModel();
        // Clears whatever moving to the second record may have selected, leaving just the two rows
        // chosen next.
        selecao->clearSelection();
        // Select adds to the selection, so row 2 does not replace row 0; Rows extends each index
        // to its full row.
        for (int linha : {0, 2})
            selecao->select(tela.DBGrid1->model()->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The default condition is always true, so the AND stays valid SQL when the caller gives no
    // filter.
    int marcados(const QString& onde = QStringLiteral("1 = 1"))
    {
        return db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("PEDIDO_CHEQUE = 1 AND ") + onde);
    }
    // GoogleTest builds a new fixture for each test, so the job list starts empty.
    fakes::FakeSpooler spooler;
};

// Two counts are needed: the first shows that no more than two titles were marked, the second that
// they are 1 and 3 and not the current title 2.
TEST_F(SolicitacaoCheque, MarksExactlyTheSelectedTitlesOnceTheRequestIsPrinted)
{
    script.confirmPrint(QStringLiteral("Laser"), 1);
    test::FormDriver(*lista).click(QStringLiteral("b_solicitacao"));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, QStringLiteral("Laser"));
    EXPECT_EQ(marcados(), 2);
    EXPECT_EQ(marcados(QStringLiteral("SEQUENCIAL_TITULO_PAGAR IN (1, 3)")), 2);
}

// Title 1 is four days late at 2.50 a day, which gives 10,00. Title 3 has the same daily rate but
// is not yet due, so its interest is 0,00.
TEST_F(SolicitacaoCheque, TheRequestCarriesTheInterestOfTheDaysLateOnly)
{
    // The list was already loaded by the fixture and is not searched again here, so the request
    // cannot take these figures from the rows loaded earlier.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET MORA_DIARIA = 2.5"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = :d WHERE SEQUENCIAL_TITULO_PAGAR = 1"), {{"d", hoje(-4)}});
    script.confirmPrint(QStringLiteral("Laser"), 1);
    test::FormDriver(*lista).click(QStringLiteral("b_solicitacao"));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    const QStringList linhas = report::testing::pdfWords(spooler.jobs[0].pdf);
    // Gives an empty text when the number is not found; the endsWith checks then fail instead of
    // reading a missing line.
    const auto linhaDe = [&](const QString& numero) {
        for (const QString& linha : linhas)
            if (linha.contains(numero))
                return linha;
        return QString();
    };
    EXPECT_TRUE(linhas.contains(QStringLiteral("Chave Número Favorecido Vencimento Valor Mora Desconto"))) << linhas.join('|').toStdString();
    EXPECT_TRUE(linhaDe(QStringLiteral("NF-1")).endsWith(QStringLiteral("100,00 10,00 0,00"))) << linhaDe(QStringLiteral("NF-1")).toStdString();
    EXPECT_TRUE(linhaDe(QStringLiteral("NF-3")).endsWith(QStringLiteral("100,00 0,00 0,00"))) << linhaDe(QStringLiteral("NF-3")).toStdString();
}

// Titles are marked only after printing, so cancelling the dialog must leave both the spooler and
// the table untouched.
TEST_F(SolicitacaoCheque, ACancelledPrintDialogMarksNothing)
{
    script.cancelPrint();
    test::FormDriver(*lista).click(QStringLiteral("b_solicitacao"));
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_EQ(marcados(), 0);
}

// The chosen printer cannot take the job. The error message must appear, which scriptDone
// confirms, and the titles stay unmarked so that the request can be made again.
TEST_F(SolicitacaoCheque, AFailedPrintMarksNothingAndIsReported)
{
    script.confirmPrint(QStringLiteral("Impressora Removida"), 1);
    script.acknowledge();
    test::FormDriver(*lista).click(QStringLiteral("b_solicitacao"));
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_EQ(marcados(), 0);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(SolicitacaoCheque, AMarkedTitleWarnsWhenItsEditorOpens)
{
    // The mark is written straight into the table, so this test does not depend on a successful
    // print.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET PEDIDO_CHEQUE = 1 WHERE SEQUENCIAL_TITULO_PAGAR = 1"));
    posiciona(1);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [](test::FormDriver& f) { f.close(); });
    script.acknowledge(QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"));
    lista->B_Altera->Click();
    EXPECT_TRUE(script.scriptDone());
}

// A value of the audit setting and whether a log row must result from it.
struct Auditoria {
    const char* nome;
    int ativa;
    bool grava;
    friend void PrintTo(const Auditoria& caso, std::ostream* os) { *os << caso.nome; }
};

class AuditoriaLista : public FixturePagar, public ::testing::WithParamInterface<Auditoria> {};

// Opening the editor fills Log_Zorva with a description of the title, and Registra_Log_Zorva then
// stores it if the setting allows.
TEST_P(AuditoriaLista, TheAuditRowFollowsItsSetting)
{
    const Auditoria& caso = GetParam();
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"ATIVA_LOG_AUDITORIA", caso.ativa}});
    titulo(1, 5, {{"VALOR", 1500.5}});
    TF_Titulo_Pagar& tela = mostraLista();
    posiciona(1);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [](test::FormDriver& f) { f.close(); });
    tela.B_Altera->Click();
    // An unset settlement date leaves "Baixa: " blank, while an unset paid value reads 0,00. The
    // amount 1500.5 is written as 1.500,50.
    const QString texto = QStringLiteral("Chave: 1; Emissao: ") + hoje(-10).toString(QStringLiteral("dd/MM/yyyy"))
                          + QStringLiteral("; Vencimento: ") + hoje(5).toString(QStringLiteral("dd/MM/yyyy"))
                          + QStringLiteral("; Valor: 1.500,50; Baixa: ; Valor Pago: 0,00; Local de cobrança: 1");
    // Compared before the call below, which may empty the text.
    EXPECT_EQ(tela.Log_Zorva, texto);
    tela.Registra_Log_Zorva(tela.Log_Zorva, QStringLiteral("Alterar"), QStringLiteral("F_Titulo_Pagar"));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.LOG_ZORVA"), QStringLiteral("USUARIO = 'DEMO' AND FORM = 'F_Titulo_Pagar' AND "
                                                                          "ACTION = 'Alterar' AND OBSERVACAO = :o"),
                       {{"o", texto}}),
              caso.grava ? 1 : 0);
    // The text is emptied exactly when its row was written; with the audit off it stays as it was.
    EXPECT_EQ(tela.Log_Zorva.isEmpty(), caso.grava);
}

const Auditoria kAuditorias[] = {{"ligada", 1, true}, {"desligada", 0, false}};

INSTANTIATE_TEST_SUITE_P(Log, AuditoriaLista, ::testing::ValuesIn(kAuditorias), test::CaseName());

TEST_F(FixturePagar, AFailedAuditWriteIsReportedAndLeavesNoRow)
{
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"ATIVA_LOG_AUDITORIA", 1}});
    TF_Titulo_Pagar& tela = mostraLista();
    // Created after the setup so that the statements of the insert and of the opening list do not
    // use up the count: the first one to fail belongs to the audit write.
    test::FaultInjector falhas(db);
    falhas.failAt(1);
    // A named variable, because the call can change its argument. After a failure the text must
    // still be there, unlike after a successful write.
    QString log = QStringLiteral("Chave: 1");
    EXPECT_THROW(tela.Registra_Log_Zorva(log, QStringLiteral("Alterar"), QStringLiteral("F_Titulo_Pagar")), std::exception);
    EXPECT_TRUE(falhas.fired());
    EXPECT_EQ(log, QStringLiteral("Chave: 1"));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.LOG_ZORVA")), 0);
}

} // namespace
} // namespace zorva::pagar_test
