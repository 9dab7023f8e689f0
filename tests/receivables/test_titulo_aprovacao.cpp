// Approval of a manual title from the title editor: when the button and the state panel show,
// the panel's colours, sending with the report stored as a PDF attachment, taking it back, the
// refusals, and a failed write leaving nothing.
#include "test_titulo_fixture.h"

#include "platform/db/TransactionGuard.h"
#include "platform/ui/Colors.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace zorva::receivables_test {
namespace {

// Prepares a database in which manual titles need approval, with document 9001 ready to carry a
// title. The tests create the title in the state they need, open the editor on it through
// alteraCobranca() and judge the stored row after the editor has closed.
class Aprovacao : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        // Without this parameter the editor offers neither the button nor the panel.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 1"));
        cte(9001, {{"TOMADOR_PAPEL", 3}});
    }

    // Reads the stored letter afresh at each call, so it can be set against what the editor shows.
    // The letters in use are P pending, N waiting, A approved and R rejected.
    QString situacao() { return doTitulo(QStringLiteral("9001-1"), "SITUACAO_APROVACAO").toString(); }

    // The text of the stored PDF, as pdftotext reads it.
    QString textoDoAnexo()
    {
        // Removed with everything in it when the function returns.
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("anexo.pdf"));
        QFile arquivo(pdf);
        arquivo.open(QIODevice::WriteOnly);
        // Asks for no particular title, so it relies on the table holding a single attachment;
        // tests that send more than once empty the table in between.
        arquivo.write(db.scalar(QStringLiteral("SELECT RELATORIO_APROVACAO FROM ZORVA_FIN.TITULO_RECEBER_ANEXO")).toByteArray());
        // Closed before the reader starts, so that the whole PDF is on disk.
        arquivo.close();
        QProcess leitor;
        // The "-" sends the text to standard output instead of a file. If the program cannot be
        // started, the result is an empty text and the checks for words in it fail.
        leitor.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        leitor.waitForFinished();
        return QString::fromUtf8(leitor.readAllStandardOutput());
    }

    // Lays down the Yes before the click, since the question comes up during it. When this
    // returns, the send has run its course, and the editor is still open.
    void enviaAprovacao(FormDriver& t)
    {
        script.answer(ui::mrYes, QStringLiteral("Deseja Enviar para Aprovação o Título à Receber?"));
        t.click(QStringLiteral("B_EnviarAprovacao"));
    }
};

// A stored state and the look the editor must give it. The state is a QVariant because it goes
// straight into the title's column.
struct Situacao {
    const char* name;
    QVariant situacao;
    const char* descricao;
    const char* rotulo;
    ui::TColor fundo;
    ui::TColor letra;
    const char* botao;
};

// Gives GoogleTest the case's name to print in place of the struct's bytes.
void PrintTo(const Situacao& caso, std::ostream* os)
{
    *os << caso.name;
}

class SituacaoAprovacao : public Aprovacao, public ::testing::WithParamInterface<Situacao> {};

TEST_P(SituacaoAprovacao, ColoursThePanelAndNamesTheButton)
{
    const Situacao& caso = GetParam();
    // The state is stored before the editor opens, so the panel is tested as it is first shown.
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"SITUACAO_APROVACAO", caso.situacao}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        // Asks whether the control would show within its form, which also holds while the form
        // itself is not on screen.
        ASSERT_TRUE(e.B_EnviarAprovacao->isVisibleTo(&e));
        ASSERT_TRUE(e.pnlSituacaoAprovacao->isVisibleTo(&e));
        EXPECT_EQ(e.pnlSituacaoAprovacao->Color(), caso.fundo);
        EXPECT_EQ(e.lbSituacaoAprovacao->FontColor(), caso.letra);
        EXPECT_EQ(e.lbAprovacao->Caption(), QString::fromUtf8(caso.rotulo));
        EXPECT_EQ(e.lbSituacaoAprovacao->Caption(), QString::fromUtf8(caso.descricao));
        EXPECT_EQ(e.B_EnviarAprovacao->Caption(), QString::fromUtf8(caso.botao));
        t.click(QStringLiteral("B_Sair"));
    });
}

// Only the pending title offers sending; the other three offer the way back, and only the rejected
// one changes the label to "Reprovação". The colours are put together with red in the lowest byte,
// then green, then blue: 43, 120 and 228 make 0xE4782B.
const Situacao kSituacoes[] = {
    {"Pending", "P", "Pendente", "Aprovação", ui::TColor(43 | (120 << 8) | (228 << 16)), ui::clWhite, "Enviar Aprovação"},
    {"Waiting", "N", "Aguardando Aprovação", "Aprovação", ui::clYellow, ui::clBlack, "Retornar Edição"},
    {"Approved", "A", "Aprovado", "Aprovação", ui::TColor(0 | (158 << 8) | (15 << 16)), ui::clWhite, "Retornar Edição"},
    {"Rejected", "R", "Reprovado", "Reprovação", ui::clRed, ui::clWhite, "Retornar Edição"},
};

INSTANTIATE_TEST_SUITE_P(Aprovacao, SituacaoAprovacao, ::testing::ValuesIn(kSituacoes), test::CaseName());

// Takes away one of the two conditions at a time: first a title not typed by hand with the
// parameter on, then a manual title with the parameter off.
TEST_F(Aprovacao, NeitherButtonNorPanelWithoutTheParameterOrForATitleNotTypedByHand)
{
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"MANUAL", 0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.B_EnviarAprovacao->isVisibleTo(&e));
        EXPECT_FALSE(e.pnlSituacaoAprovacao->isVisibleTo(&e));
        t.click(QStringLiteral("B_Sair"));
    });
    // Makes the title manual again, so that the missing parameter is the only reason left to hide
    // the button.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET MANUAL = 1"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 0"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.B_EnviarAprovacao->isVisibleTo(&e));
        t.click(QStringLiteral("B_Sair"));
    });
}

// Sending stores the report (replacing an earlier one) and locks the title; a second send is
// refused while the approval is pending.
TEST_F(Aprovacao, SendingStoresTheReportAsTheOnlyAttachmentAndASecondSendIsRefused)
{
    const qint64 chave = tituloDoCte(9001, QStringLiteral("9001-1"));
    // An earlier attachment with a name and content that the new report cannot have, so it is
    // clear afterwards which of the two was kept.
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_ANEXO"), {{"ID_TITULO_RECEBER_ANEXO", 37500}, {"SEQUENCIAL_TITULO_RECEBER", chave},
                                                               {"NOME_RELATORIO", "antigo.PDF"}, {"RELATORIO_APROVACAO", QByteArray("x")}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        enviaAprovacao(t);
        // The editor follows the new state at once, without being opened again.
        EXPECT_EQ(e.B_EnviarAprovacao->Caption(), QStringLiteral("Retornar Edição"));
        EXPECT_EQ(e.lbSituacaoAprovacao->Caption(), QStringLiteral("Aguardando Aprovação"));
        // Either way of locking is accepted, disabled or read-only; the check fails only if the
        // value could still be changed.
        EXPECT_FALSE(e.dbeValor->isEnabled() && !e.dbeValor->ReadOnly()) << "a title sent for approval is locked";
        // No question is laid down for this second click: with the approval pending, the refusal
        // comes straight away, although the button now reads "Retornar Edição".
        script.acknowledge(QStringLiteral("Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo "
                                          "processo de Aprovação para Reabrir e realizar novas alterações!."));
        t.click(QStringLiteral("B_EnviarAprovacao"));
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(situacao(), QStringLiteral("N"));
    // One row, so the new report took the place of the old one and was not added to it.
    ASSERT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_ANEXO")), 1);
    // The first bytes tell a PDF from the single "x" stored before.
    const QByteArray pdf = db.scalar(QStringLiteral("SELECT RELATORIO_APROVACAO FROM ZORVA_FIN.TITULO_RECEBER_ANEXO")).toByteArray();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The file name starts with the title's key: for key 57 it would be "TR57_", followed by a
    // part the test leaves open.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NOME_RELATORIO FROM ZORVA_FIN.TITULO_RECEBER_ANEXO")).toString()
                    .startsWith(QStringLiteral("TR%1_").arg(chave)));
    const QString texto = textoDoAnexo();
    EXPECT_TRUE(texto.contains(QStringLiteral("9001-1"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Título a Receber Manual"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Página:"))) << "the footer numbers the page";
}

// The stored report carries the current company's logo when the company has one.
TEST_F(Aprovacao, TheReportCarriesTheCompanysLogo)
{
    // The pass without a logo shows that the image found in the second pass is the logo and not
    // something the report draws anyway.
    for (const bool comLogotipo : {false, true}) {
        SCOPED_TRACE(comLogotipo ? "with a logo" : "without a logo");
        // Leaves one attachment per pass, which the unconditioned query below depends on.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_RECEBER_ANEXO"));
        QByteArray png;
        if (comLogotipo) {
            QImage imagem(40, 20, QImage::Format_RGB32);
            imagem.fill(Qt::red);
            // Writes straight into the byte array, which holds the complete picture once the image
            // is saved.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            imagem.save(&buffer, "PNG");
        }
        // An empty value removes the logo, so the first pass does not depend on what the company
        // had before.
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET LOGOTIPO = :logo"), {{"logo", comLogotipo ? QVariant(png) : QVariant()}});
        // The second pass needs a title that has not been sent yet, hence a second document; 9001
        // was created in SetUp().
        const qint64 idCte = comLogotipo ? 9002 : 9001;
        if (comLogotipo)
            cte(idCte, {{"TOMADOR_PAPEL", 3}});
        tituloDoCte(idCte, QStringLiteral("%1-1").arg(idCte));
        alteraCobranca(idCte, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
            enviaAprovacao(t);
            t.click(QStringLiteral("B_Sair"));
        });
        const QByteArray pdf = db.scalar(QStringLiteral("SELECT RELATORIO_APROVACAO FROM ZORVA_FIN.TITULO_RECEBER_ANEXO")).toByteArray();
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        // An image object in a PDF carries this entry in its dictionary, which stays readable even
        // when the picture's own data is compressed.
        EXPECT_EQ(pdf.contains("/Subtype /Image"), comLogotipo);
    }
}

// The updated value of the report: for a title in a foreign index, its value less what was
// settled up to the report's day, at that day's rate; otherwise the title's updated value.
TEST_F(Aprovacao, TheReportValuesAForeignTitleAtTodaysRate)
{
    const struct {
        const char* nome;
        int indice;
        QString esperado;
    } casos[] = {
        // (500,00 - 100,00 settled yesterday; 50,00 settled tomorrow does not count) x 5,25 = 2.100,00
        {"dollar", 2, QStringLiteral("2.100,00")},
        // the open value 500 - 150 received, plus 7,00 expenses = 357,00
        {"real", 1, QStringLiteral("357,00")},
    };
    // Dated the day before, at midnight: the expected 2.100,00 is reached only if this rate still
    // holds on the day of the report.
    db.insert(QStringLiteral("ZORVA_FIN.COTACAO_INDICE"),
              {{"CODIGO_INDICE", 2}, {"DATA", QDateTime(hoje.date().addDays(-1), QTime(0, 0))}, {"VALOR", 5.25}});
    // Counts on through both cases, because the receipts of the first title are still stored when
    // those of the second are added.
    int recebimento = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_RECEBER_ANEXO"));
        const qint64 idCte = caso.indice == 2 ? 9001 : 9002;
        if (idCte != 9001)
            cte(idCte, {{"TOMADOR_PAPEL", 3}});
        // Both titles carry 7,00 of expenses, but only the one in index 1 has them in its expected
        // value.
        const qint64 chave = tituloDoCte(idCte, QStringLiteral("%1-1").arg(idCte), {{"CODIGO_INDICE", caso.indice}, {"DESPESAS", 7.0}});
        // One receipt before the report's day and one after it. If the later one counted for the
        // foreign title, the result would be 350 x 5,25 = 1.837,50.
        for (const auto& [dias, valor] : {std::pair{-1, 100.0}, {1, 50.0}})
            db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                      {{"ID_RECEBIMENTO_FATURA", ++recebimento}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_TIPO_BAIXA", 1},
                       {"DATA", hoje.addDays(dias)}, {"VALOR_BRUTO", valor}, {"VALOR_LIQUIDO", valor}});
        alteraCobranca(idCte, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
            enviaAprovacao(t);
            t.click(QStringLiteral("B_Sair"));
        });
        const QString texto = textoDoAnexo();
        EXPECT_TRUE(texto.contains(caso.esperado)) << texto.toStdString();
    }
}

// A state from which the title can be taken back, with the question the editor asks in that state.
struct Retorno {
    const char* name;
    const char* situacao;
    const char* pergunta;
};

void PrintTo(const Retorno& caso, std::ostream* os)
{
    *os << caso.name;
}

class RetornoEdicao : public Aprovacao, public ::testing::WithParamInterface<Retorno> {};

// The title carries an approver and a date from the start, so that their removal can be seen. The
// same button that sends a pending title takes this one back, and the editor shows it as pending
// at once.
TEST_P(RetornoEdicao, TakesTheTitleBackToPendingWithoutAttachment)
{
    const Retorno& caso = GetParam();
    tituloDoCte(9001, QStringLiteral("9001-1"),
                {{"SITUACAO_APROVACAO", caso.situacao}, {"USUARIO_APROVACAO", "GERENTE"}, {"DATA_APROVACAO", hoje}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        script.answer(ui::mrYes, QString::fromUtf8(caso.pergunta));
        t.click(QStringLiteral("B_EnviarAprovacao"));
        EXPECT_EQ(e.B_EnviarAprovacao->Caption(), QStringLiteral("Enviar Aprovação"));
        EXPECT_EQ(e.lbSituacaoAprovacao->Caption(), QStringLiteral("Pendente"));
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(situacao(), QStringLiteral("P"));
    // Going back to pending also removes who decided; otherwise the next approval would begin with
    // the name of the last one.
    EXPECT_TRUE(doTitulo(QStringLiteral("9001-1"), "USUARIO_APROVACAO").isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_ANEXO")), 0);
}

// An approved title gets a question of its own, since answering Yes gives up an approval already
// granted.
const Retorno kRetornos[] = {
    {"Approved", "A", "Título a Receber já Aprovado! Deseja Deseja remover a aprovação?"},
    {"Rejected", "R", "Deseja Retornar para Edição o Título à Receber?"},
};

INSTANTIATE_TEST_SUITE_P(Aprovacao, RetornoEdicao, ::testing::ValuesIn(kRetornos), test::CaseName());

// The settlement is checked before anything is asked: the script holds only the refusal and no
// answer to a question. The state stays at P and no report is stored.
TEST_F(Aprovacao, ASettledTitleIsNeitherSentNorReturned)
{
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"DATA_BAIXA", hoje}, {"VALOR_RECEBIDO", 500.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
        script.acknowledge(QStringLiteral("Operação não permitida! O Título já foi baixado."));
        t.click(QStringLiteral("B_EnviarAprovacao"));
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(situacao(), QStringLiteral("P"));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_ANEXO")), 0);
}

// A failure at any write of the send (state, attachment) leaves the title pending and without
// attachment, told once; sending again succeeds.
TEST_F(Aprovacao, AFailedWriteOfTheSendLeavesTheTitlePendingAndTheRetrySends)
{
    tituloDoCte(9001, QStringLiteral("9001-1"));
    // Taken with the title in place but before any send, so it is the state that each failed
    // attempt must return to.
    const test::Snapshot antes = test::snapshot(db);
    int escritas = 0;
    {
        // A rehearsal to learn how many writes a send makes. The guard is not committed, so
        // leaving the block takes the whole rehearsal back and the title can be sent again.
        db::TransactionGuard ensaio(db);
        test::FaultInjector contagem(db);
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
            enviaAprovacao(t);
            // Read right after the send, so that writes made while the editor closes are not
            // counted.
            escritas = contagem.writes();
            t.click(QStringLiteral("B_Sair"));
        });
    }
    // The state and the attachment need at least two writes; with fewer, the loop below would not
    // cover both.
    ASSERT_GE(escritas, 2);
    // Makes sure that the rehearsal left no trace, as the later comparisons use the same snapshot.
    ASSERT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        // Lets a different write fail in each pass, beginning with the first. The editor stays
        // open throughout, so each attempt also shows that the failure before it did not spoil the
        // form.
        for (int ponto = 1; ponto <= escritas; ++ponto) {
            SCOPED_TRACE(ponto);
            // A new injector in each pass begins counting at zero again, and its end leaves the
            // next attempt undisturbed.
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            // Written out here because the failure message must also be laid down before the
            // click, which enviaAprovacao() makes immediately.
            script.answer(ui::mrYes, QStringLiteral("Deseja Enviar para Aprovação o Título à Receber?"));
            script.acknowledge(QStringLiteral("Falha ao enviar o Título à Receber para Aprovação. Erro: ")
                               + test::FaultInjector::message());
            t.click(QStringLiteral("B_EnviarAprovacao"));
            // Without this, a failure point that was not reached would pass for a send well
            // undone.
            EXPECT_TRUE(falhas.fired());
            // When the second write fails, the first one has to be undone too; a difference in any
            // recorded row would show it.
            const QString diferenca = test::diff(antes, test::snapshot(db));
            EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
            EXPECT_EQ(e.B_EnviarAprovacao->Caption(), QStringLiteral("Enviar Aprovação"));
        }
        // No injector is alive here, so the send goes through from the same editor that saw the
        // failures.
        enviaAprovacao(t);
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(situacao(), QStringLiteral("N"));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_ANEXO")), 1);
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// Another station changes the title after this editor opened it on a pending title: the send
// acts on the row as stored, never on the one shown. The Yes of the first question finds the
// change; the editor shows the title again as stored and its own checks and question follow.
struct MudancaAlheia {
    const char* name;
    Values mudanca;        // what the other station stored
    const char* mensagem;  // the refusal shown, or
    const char* pergunta;  // the question asked about the title as stored
    // Counts only for a row with a question; rows with a refusal leave it at 0.
    int resposta;
    const char* situacaoFinal;
    // Whether "GERENTE", stored by the other station, is still the approver at the end.
    bool aprovadorMantido;
};

// Names the case in GoogleTest's output.
void PrintTo(const MudancaAlheia& caso, std::ostream* os)
{
    *os << caso.name;
}

class AprovacaoAlheia : public Aprovacao, public ::testing::WithParamInterface<MudancaAlheia> {};

TEST_P(AprovacaoAlheia, TheSendActsOnTheTitleAsStored)
{
    const MudancaAlheia& caso = GetParam();
    const qint64 chave = tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        // Confirms that the editor has read the title as pending before the other station's change
        // is made.
        ASSERT_EQ(e.B_EnviarAprovacao->Caption(), QStringLiteral("Enviar Aprovação"));
        // Builds the UPDATE from the row of the table, using each column's name for its parameter
        // as well: "SITUACAO_APROVACAO = :SITUACAO_APROVACAO, USUARIO_APROVACAO =
        // :USUARIO_APROVACAO".
        QStringList sets;
        Values valores{{"k", chave}};
        for (const auto& [coluna, valor] : caso.mudanca) {
            sets << coluna + QStringLiteral(" = :") + coluna;
            valores.push_back({coluna, valor});
        }
        // Goes past the open editor, which still shows the title as pending when the button is
        // clicked.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET ") + sets.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE SEQUENCIAL_TITULO_RECEBER = :k"),
                valores);
        // The first question still speaks of sending, since the editor learns of the change only
        // after this Yes.
        script.answer(ui::mrYes, QStringLiteral("Deseja Enviar para Aprovação o Título à Receber?"));
        // A row has either a refusal or a second question, and an empty message marks the latter.
        if (*caso.mensagem)
            script.acknowledge(QString::fromUtf8(caso.mensagem));
        else
            script.answer(caso.resposta, QString::fromUtf8(caso.pergunta));
        t.click(QStringLiteral("B_EnviarAprovacao"));
        EXPECT_TRUE(script.scriptDone());
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(situacao(), QString::fromLatin1(caso.situacaoFinal));
    // The name shows whether the other station's data survived: it goes only when the user agrees
    // to withdraw the approval.
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "USUARIO_APROVACAO").toString(),
              caso.aprovadorMantido ? QStringLiteral("GERENTE") : QString());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_ANEXO")), 0) << "no report of a send that did not happen";
}

// The last two rows differ only in the answer. With No the title stays at A and keeps its
// approver; with Yes it returns to P and loses the name. In the first row the state remains P,
// because a settlement alone does not change it.
const MudancaAlheia kMudancasAlheias[] = {
    {"SettledMeanwhile", {{"DATA_BAIXA", QDateTime(QDate(2026, 12, 1), QTime())}, {"USUARIO_APROVACAO", "GERENTE"}},
     "Operação não permitida! O Título já foi baixado.", "", 0, "P", true},
    {"SentByAnotherStation", {{"SITUACAO_APROVACAO", "N"}, {"USUARIO_APROVACAO", "GERENTE"}},
     "Existem Solicitações Pendentes de Aprovação para este Título!", "", 0, "N", true},
    {"ApprovedMeanwhileKept", {{"SITUACAO_APROVACAO", "A"}, {"USUARIO_APROVACAO", "GERENTE"}}, "",
     "Título a Receber já Aprovado! Deseja Deseja remover a aprovação?", ui::mrNo, "A", true},
    {"ApprovedMeanwhileWithdrawn", {{"SITUACAO_APROVACAO", "A"}, {"USUARIO_APROVACAO", "GERENTE"}}, "",
     "Título a Receber já Aprovado! Deseja Deseja remover a aprovação?", ui::mrYes, "P", false},
};

INSTANTIATE_TEST_SUITE_P(Aprovacao, AprovacaoAlheia, ::testing::ValuesIn(kMudancasAlheias), test::CaseName());

} // namespace
} // namespace zorva::receivables_test
