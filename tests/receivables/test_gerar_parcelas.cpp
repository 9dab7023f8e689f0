// "Gerar Parcelas Contas Receber": how instalments number, when they fall due, that they are born
// open, that a series is written whole or not at all, and the editor's button that opens it.
#include "test_titulo_fixture.h"

#include "receivables/U_GerarParcelasContasReceber.h"
#include "platform/db/TransactionGuard.h"

namespace zorva::receivables_test {
namespace {

struct Numeracao {
    const char* name;
    const char* origem;
    const char* primeira;
    const char* segunda;
};

void PrintTo(const Numeracao& caso, std::ostream* os)
{
    *os << caso.name;
}

class NumeroDaParcela : public ::testing::TestWithParam<Numeracao> {};

TEST_P(NumeroDaParcela, FollowsTheTitlesNumber)
{
    const Numeracao& caso = GetParam();
    const NumeracaoParcela numeracao{QString::fromLatin1(caso.origem)};
    EXPECT_EQ(numeracao.numero(1), QString::fromLatin1(caso.primeira));
    EXPECT_EQ(numeracao.numero(2), QString::fromLatin1(caso.segunda));
}

// The part after the separator is read as a number and the copy's position is added: 4711-1 gives
// 1 + 1 = 2 for the first copy. An empty part counts as 1 and a non-numeric part as 0, so 4711-A
// starts at 4711-1. Without a separator the whole number counts on. A slash used as the separator
// comes out as a dash, yet a slash after the instalment belongs to the suffix and stays.
const Numeracao kNumeracoes[] = {
    {"DashAndInstalment", "4711-1", "4711-2", "4711-3"},
    {"SlashCountsAsDash", "4711/1", "4711-2", "4711-3"},
    {"SuffixKept", "4711-1/A", "4711-2/A", "4711-3/A"},
    {"NoSeparatorCountsOnItself", "4711", "4712", "4713"},
    {"EmptyInstalmentCountsAsOne", "4711-", "4711-2", "4711-3"},
    {"InstalmentNotANumberStartsAtOne", "4711-A", "4711-1", "4711-2"},
};

INSTANTIATE_TEST_SUITE_P(Parcelas, NumeroDaParcela, ::testing::ValuesIn(kNumeracoes), test::CaseName());

// The generator over a stored title, as the title editor hands it its row.
class Parcelas : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        vencimento = diaUtil(30);
        origem = tituloDoCte(9001, QStringLiteral("9001-1"),
                             {{"DATA_VENCIMENTO_ORIGINAL", vencimento}, {"DATA_VENCIMENTO", vencimento}, {"VALOR", 250.0}});
        linha.SetConnection(&db.connection());
        linha.SQL.SetText(QStringLiteral("SELECT T.*, T.SEQUENCIAL_TITULO_RECEBER CHAVE FROM ZORVA_FIN.TITULO_RECEBER T"
                                         " WHERE T.SEQUENCIAL_TITULO_RECEBER = :t"));
        linha.ParamByName(QStringLiteral("t")).SetValue(origem);
        linha.Open();
        dialogo = std::make_unique<TF_GerarParcelasContasReceber>(nullptr, linha, [] {});
        for (QWidget* w : std::initializer_list<QWidget*>{dialogo->Label5, dialogo->Label8, dialogo->Label6, dialogo->DBText1})
            w->setVisible(false);
    }

    void TearDown() override
    {
        dialogo.reset();
        Titulos::TearDown();
    }

    // Shows the dialog, types the count (and the days apart with `prazo`), generates and leaves.
    void gera(const QString& quantidade, int modo, const std::function<void(FormDriver&)>& antesDeSair = {})
    {
        // ShowModal blocks until the dialog closes, so the steps are registered first and run from
        // inside it. modo is the radio index: 0 keeps the due date, 1 spaces the copies by the
        // days in Edit2. antesDeSair runs after the count and mode are set and before B_Sair; an
        // empty function is skipped.
        script.onModal(QStringLiteral("F_GerarParcelasContasReceber"), [&](FormDriver& d) {
            dialogo->Edit1->setText(quantidade);
            dialogo->RadioGroup1->setItemIndex(modo);
            if (antesDeSair)
                antesDeSair(d);
            d.click(QStringLiteral("B_Sair"));
        });
        dialogo->ShowModal();
    }

    void confirmaESucesso(FormDriver& d)
    {
        // The replies are queued in the order in which the prompts appear, and before the click,
        // because B_OK raises both before it returns.
        script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
        script.acknowledge(QStringLiteral("Parcelas geradas com sucesso !"));
        d.click(QStringLiteral("B_OK"));
    }

    // The copies: number, due date, value, settlement, bank number.
    QStringList copias()
    {
        // Joins the checked columns into one text per copy, with '-' for a null settlement date or
        // user. The original title shares the 9001- prefix and is left out by its key.
        db::Query q(db, QStringLiteral(
            "SELECT NUMERO_TITULO || '|' || TO_CHAR(DATA_VENCIMENTO_ORIGINAL, 'DD/MM/YYYY') || '|'"
            "       || TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') || '|' || TO_CHAR(VALOR, 'FM9990.00') || '|'"
            "       || NVL(TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), '-') || '|' || VALOR_RECEBIDO || '|' || NVL(USUARIO_BAIXA, '-')"
            "       || '|' || NUMERO_TITULO_BANCO"
            "  FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO LIKE '9001-%' AND SEQUENCIAL_TITULO_RECEBER <> :o"
            " ORDER BY NUMERO_TITULO"));
        q.bind(QStringLiteral("o"), origem);
        q.exec();
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }

    QString copia(const char* numero, const QDateTime& dia) const
    {
        // %2 is used twice, so one day must appear as both original and current due date. The rest
        // is the same for each copy: the original's 250.00 undivided, no settlement date, 0
        // received, no settling user, and '.' as bank number.
        return QStringLiteral("%1|%2|%2|250.00|-|0|-|.").arg(QLatin1String(numero), data(dia));
    }

    // The database stamps a new title with the clock's time: one time for both runs compared.
    void criacaoFixa()
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET DATA_CRIACAO = :d WHERE SEQUENCIAL_TITULO_RECEBER <> :o"
                               " AND NUMERO_TITULO LIKE '9001-%'"),
                {{"d", hoje}, {"o", origem}});
    }

    db::Dataset linha;
    std::unique_ptr<TF_GerarParcelasContasReceber> dialogo;
    QDateTime vencimento;
    qint64 origem = 0;
};

TEST_F(Parcelas, DaysApartAddUpFromTheTitlesDueDate)
{
    gera(QStringLiteral("3"), 1, [&](FormDriver& d) {
        dialogo->Edit2->setText(QStringLiteral("30"));
        confirmaESucesso(d);
    });
    EXPECT_EQ(copias(), (QStringList{copia("9001-2", vencimento.addDays(30)), copia("9001-3", vencimento.addDays(60)),
                                     copia("9001-4", vencimento.addDays(90))}));
    // After a successful run v_new_sequencial holds the key of the last copy, not of the first.
    EXPECT_EQ(qint64(dialogo->v_new_sequencial),
              db.scalar(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '9001-4'"))
                  .toLongLong());
}

TEST_F(Parcelas, FixedKeepsTheTitlesDueDateForEveryCopy)
{
    gera(QStringLiteral("2"), 0, [&](FormDriver& d) { confirmaESucesso(d); });
    EXPECT_EQ(copias(), (QStringList{copia("9001-2", vencimento), copia("9001-3", vencimento)}));
}

TEST_F(Parcelas, CopiesOfASettledTitleAreBornOpen)
{
    // The original gets a value in each field that a copy must not inherit; copia still expects
    // '-', 0, '-' and '.' for them.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = :d, VALOR_RECEBIDO = 250, USUARIO_BAIXA = 'DEMO',"
                           " NUMERO_TITULO_BANCO = '00012345' WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
            {{"d", hoje}, {"t", origem}});
    gera(QStringLiteral("1"), 0, [&](FormDriver& d) { confirmaESucesso(d); });
    EXPECT_EQ(copias(), QStringList{copia("9001-2", vencimento)});
}

// confirma tells how far the run gets: true reaches the question and is answered No, so mensagem
// is unused; false is stopped earlier by mensagem and the question is not asked.
struct Recusa {
    const char* name;
    const char* quantidade;
    bool confirma;
    const char* mensagem;
};

void PrintTo(const Recusa& caso, std::ostream* os)
{
    *os << caso.name;
}

class ParcelasRecusadas : public Parcelas, public ::testing::WithParamInterface<Recusa> {};

TEST_P(ParcelasRecusadas, WriteNothing)
{
    const Recusa& caso = GetParam();
    // Taken after SetUp, so the CT-e and its title are in the snapshot and the difference shows
    // just what the dialog wrote.
    const test::Snapshot antes = test::snapshot(db);
    gera(QString::fromLatin1(caso.quantidade), 1, [&](FormDriver& d) {
        if (caso.confirma)
            script.answer(ui::mrNo, QStringLiteral("Confirma a criação das parcelas?"));
        else
            script.acknowledge(QString::fromUtf8(caso.mensagem));
        d.click(QStringLiteral("B_OK"));
    });
    const QString diferenca = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    EXPECT_EQ(dialogo->v_new_sequencial, 0);
}

const Recusa kRecusas[] = {
    {"NoCount", "", false, "Digite a quantidade de parcelas !"},
    {"CountZero", "0", false, "Digite a quantidade de parcelas !"},
    {"AnsweredNo", "3", true, ""},
};

INSTANTIATE_TEST_SUITE_P(Parcelas, ParcelasRecusadas, ::testing::ValuesIn(kRecusas), test::CaseName());

// A number already taken in the middle of the series stops it: none of its copies stays.
TEST_F(Parcelas, ATakenNumberInTheMiddleWritesNoneOfTheSeries)
{
    // The series would be 9001-2, 9001-3, 9001-4, so the first copy can be written before the
    // second meets the taken number. The empty difference shows that this first copy is undone
    // too. The snapshot follows the insert so that the blocking title is not counted as a change.
    tituloDoCte(9001, QStringLiteral("9001-3"));
    const test::Snapshot antes = test::snapshot(db);
    gera(QStringLiteral("3"), 1, [&](FormDriver& d) {
        script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
        script.acknowledge(QStringLiteral("Operação não permitida! Já existe um título a receber com este mesmo número, cliente, "
                                          "data emissão, espécie e empresa!"));
        d.click(QStringLiteral("B_OK"));
    });
    const QString diferenca = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    EXPECT_EQ(dialogo->v_new_sequencial, 0);
}

// A failure at any write of the series leaves the database as it was and tells the user once;
// generating again stores what an undisturbed series stores.
TEST_F(Parcelas, AFailedWriteLeavesNoPartialSeriesAndTheRetryStoresItWhole)
{
    const test::Snapshot antes = test::snapshot(db);
    test::Snapshot inteiro;
    int escritas = 0;
    {
        // A rehearsal run inside a transaction: it counts the writes and records the finished
        // state to compare with. Leaving the block destroys the guard, which undoes the run, so
        // the same numbers are free again for the real one.
        db::TransactionGuard ensaio(db);
        test::FaultInjector contagem(db);
        gera(QStringLiteral("3"), 1, [&](FormDriver& d) { confirmaESucesso(d); });
        // Read before criacaoFixa, whose UPDATE would otherwise risk being counted as a write of
        // the series.
        escritas = contagem.writes();
        criacaoFixa();
        inteiro = test::snapshot(db);
    }
    ASSERT_GE(escritas, 3);
    // Fatal because a rehearsal left in the database would take the numbers that the next runs
    // need.
    ASSERT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());

    gera(QStringLiteral("3"), 1, [&](FormDriver& d) {
        // Each pass fails one write later than the pass before, from 1 to escritas, in the same
        // open dialog. The injector is new in each pass and gone when the pass ends, so the run
        // after the loop meets no fault.
        for (int ponto = 1; ponto <= escritas; ++ponto) {
            SCOPED_TRACE(ponto);
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
            script.acknowledge(test::FaultInjector::message());
            d.click(QStringLiteral("B_OK"));
            EXPECT_TRUE(falhas.fired());
            const QString diferenca = test::diff(antes, test::snapshot(db));
            EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
            // The rehearsal left a key in this same dialog, so zero here shows that a failed run
            // does not keep the earlier result.
            EXPECT_EQ(dialogo->v_new_sequencial, 0);
        }
        confirmaESucesso(d);
    });
    criacaoFixa();
    const QString diferenca = test::diff(inteiro, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

// From the title editor: a new title typed, "G&erar Parcelas" saves it and makes the series, and
// the editor follows the last instalment.
TEST_F(Titulos, TheInstalmentButtonSavesTheNewTitleAndSplitsIt)
{
    cte(9002, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9002, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        // The first click comes with no value typed: the editor asks for one and does not open the
        // generator, for which no handler is registered yet.
        script.acknowledge(QStringLiteral("Valor deve ser digitado !"));
        t.click(QStringLiteral("b_parcela"));
        digitaTitulo(t);
        script.onModal(QStringLiteral("F_GerarParcelasContasReceber"), [&](FormDriver& d) {
            auto& gerador = dynamic_cast<TF_GerarParcelasContasReceber&>(d.form());
            EXPECT_EQ(gerador.Edit1->text(), QStringLiteral("1"));
            EXPECT_EQ(gerador.RadioGroup1->ItemIndex(), 1);
            EXPECT_EQ(gerador.Label7->Caption(), QStringLiteral("1.234,56"));
            EXPECT_FALSE(gerador.Label6->isVisible());
            gerador.Edit1->setText(QStringLiteral("2"));
            script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
            script.acknowledge(QStringLiteral("Parcelas geradas com sucesso !"));
            d.click(QStringLiteral("B_OK"));
            d.click(QStringLiteral("B_Sair"));
        });
        t.click(QStringLiteral("b_parcela"));
        // Two copies of 9002-1 end at 9002-3, and the list's dataset must stand on that row, in
        // Edit state, once the generator closes.
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString(), QStringLiteral("9002-3"));
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->State(), db::DatasetState::Edit);
        t.click(QStringLiteral("B_Sair"));
    });
    // The count asks for copies beside the original: 2 typed gives three titles.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO IN ('9002-1', '9002-2', '9002-3')")), 3);
}

} // namespace
} // namespace zorva::receivables_test
