// The Oracle functions registered on every connection, evaluated through SQL.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/OracleFormat.h"
#include "platform/db/Query.h"
#include "main/CaseName.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <random>
#include <gtest/gtest.h>

namespace zorva::db {
namespace {

// A result as text: dates "yyyy-MM-dd hh:mm:ss", NULL "<null>", errors "!" + the message.
std::string render(Connection& c, const QString& expression)
{
    // An error is turned into text like any other result, so one table can list values and
    // failures side by side.
    try {
        const QVariant v = Query::scalar(c, QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM DUAL"));
        // Null is tested before the type, since a null would otherwise read as an empty string and
        // could not be told from real text.
        if (v.isNull())
            return "<null>";
        // Dates are formatted explicitly because the variant's own conversion to text uses another
        // layout.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
        return v.toString().toStdString();
    } catch (const DbError& e) {
        return "!" + e.message().toStdString();
    }
}

// One expression and its expected rendering, both UTF-8 because the texts hold accented letters.
struct Case {
    const char* expression;
    const char* expected; // "!ORA-nnnnn" expects an error starting so
};

// GoogleTest finds this by the argument's namespace and shows the expression when a case fails, in
// place of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.expression;
}

// Shares one in-memory connection among the cases of an instantiation, which is sound because the
// cases merely select from DUAL and leave no state. GoogleTest treats each instantiation as a
// suite of its own, so the connection is opened and deleted once for each group below. The raw
// pointer owns it between the two static methods.
class Functions : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { c = Connection::open(QStringLiteral(":memory:")).release(); }
    static void TearDownTestSuite() { delete c; }
    static Connection* c;
};

Connection* Functions::c = nullptr;

TEST_P(Functions, Evaluate)
{
    const Case& tc = GetParam();
    const std::string got = render(*c, QString::fromUtf8(tc.expression));
    const std::string expected = tc.expected;
    // Errors are compared by prefix: for "!ORA-01722" the first 11 characters at most matter,
    // whatever wording follows the code. If the expression gives a value instead of failing, the
    // mismatch shows that value.
    if (expected.rfind('!', 0) == 0)
        EXPECT_EQ(got.substr(0, expected.size()), expected);
    else
        EXPECT_EQ(got, expected);
}

// Builds a date expression by joining adjacent string literals, so the argument has to be a
// literal. The time may be left out, as in D("01/02/2024"), and then reads as midnight.
#define D(text) "TO_DATE('" text "', 'DD/MM/YYYY HH24:MI:SS')"

// The empty string counts as NULL, so NVL('', 'x') gives x, while 0 is a value like any other for
// NVL2. DECODE takes two NULLs as equal, unlike the = operator, matches '07' with the number 7,
// and gives NULL when nothing matches and no default is listed. GREATEST becomes NULL through a
// single NULL argument; CONCAT skips it.
INSTANTIATE_TEST_SUITE_P(NullHandling, Functions, ::testing::Values(
    Case{"NVL(NULL, 5)", "5"},
    Case{"NVL('', 'x')", "x"},
    Case{"NVL(3, 5)", "3"},
    Case{"NVL(" D("01/02/2024") ", NULL)", "2024-02-01 00:00:00"},
    Case{"NVL2(NULL, 'a', 'b')", "b"},
    Case{"NVL2(0, 'a', 'b')", "a"},
    Case{"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
    Case{"DECODE(9, 1, 'um', 'outro')", "outro"},
    Case{"DECODE(9, 1, 'um')", "<null>"},
    Case{"DECODE(NULL, NULL, 'nulo', 'x')", "nulo"},
    Case{"DECODE('07', 7, 'sete', 'x')", "sete"},
    Case{"GREATEST(1, 5, 3)", "5"},
    Case{"GREATEST(1, NULL)", "<null>"},
    Case{"LEAST('b', 'a', 'c')", "a"},
    Case{"CONCAT('a', NULL)", "a"},
    Case{"CONCAT(NULL, NULL)", "<null>"}),
    zorva::test::CaseName());

// Halves round away from zero, negative places round left of the point (1234.5678 at -2 is 1200),
// MOD takes the sign of its first argument, and whole numbers divide to a fraction. In masks, D
// and G print comma and dot, but a literal dot stays a dot. Without FM the result is padded to the
// mask's width plus one for the sign: '9G990D000' has 9 places, so 5 fills 10 characters. A number
// too wide for its mask becomes # signs of that same width: '999' gives four.
INSTANTIATE_TEST_SUITE_P(Numbers, Functions, ::testing::Values(
    Case{"TRUNC(15.79)", "15"},
    Case{"TRUNC(15.79, 1)", "15.7"},
    Case{"TRUNC(-15.79)", "-15"},
    Case{"ROUND(2.5)", "3"},
    Case{"ROUND(-2.5)", "-3"},
    Case{"ROUND(2.675, 2)", "2.68"},
    Case{"ROUND(1234.5678, -2)", "1200"},
    Case{"MOD(10, 3)", "1"},
    Case{"10 / 4", "2.5"},
    Case{"TRUNC(1 / 24, 4)", "0.0416"},
    Case{"MOD(-7, 3)", "-1"},
    Case{"MOD(5, 0)", "5"},
    Case{"TO_NUMBER('1,5')", "1.5"},
    Case{"TO_NUMBER('1.5')", "1.5"},
    Case{"TO_NUMBER(' -12 ')", "-12"},
    Case{"TO_NUMBER('1.234,56', '9G999D99')", "1234.56"},
    Case{"TO_NUMBER('')", "<null>"},
    Case{"TO_NUMBER('abc')", "!ORA-01722"},
    Case{"TO_CHAR(1234.5, 'FM9990D00')", "1234,50"},
    Case{"TO_CHAR(1234567.891, 'FM99G999G990D00')", "1.234.567,89"},
    Case{"TO_CHAR(0.5, 'FM9990D00')", "0,50"},
    Case{"TO_CHAR(-0.5, 'FM9990D00')", "-0,50"},
    Case{"TO_CHAR(1234.5, '9G990D000')", " 1.234,500"},
    Case{"TO_CHAR(5, '9G990D000')", "     5,000"},
    Case{"TO_CHAR(-5, '9G990D000')", "    -5,000"},
    Case{"TO_CHAR(1234.5, 'FML999G999D00')", "R$1.234,50"},
    Case{"TO_CHAR(1234.5, 'L999G999D00')", "           R$1.234,50"},
    Case{"TO_CHAR(2.675, 'FM0D00')", "2,68"},
    Case{"TO_CHAR(1234.5, 'FM9999999999990.00')", "1234.50"},
    Case{"TO_CHAR(1.5, 'FM9990D99')", "1,5"},
    Case{"TO_CHAR(1, '09')", " 01"},
    Case{"TO_CHAR(0, '999')", "   0"},
    Case{"TO_CHAR(12345, '999')", "####"},
    Case{"TO_CHAR(1.5)", "1,5"},
    Case{"TO_CHAR(0.25)", ",25"},
    Case{"TO_CHAR(15)", "15"},
    Case{"TO_CHAR(1, 'FM9D9D9')", "!ORA-01481"}),
    zorva::test::CaseName());

// Month names are Portuguese and padded to nine characters, the length of the longest, unless FM
// is on. Text shorter than its mask is accepted, but left-over text is an error. RR picks the
// century: 24 is 2024, 99 is 1999. Subtracting dates gives days: 10/03 at midnight less 01/03 at
// noon is 8.5. ROUND goes up from noon, and with 'MM' on day 16. ADD_MONTHS sends the last day of
// a month to the last day of the target, so 28/02/2023 becomes 31/03, and keeps the time.
INSTANTIATE_TEST_SUITE_P(Dates, Functions, ::testing::Values(
    Case{D("05/03/2024 14:07:09"), "2024-03-05 14:07:09"},
    Case{"TO_DATE('01/02/2024', 'DD-MM-YYYY')", "2024-02-01 00:00:00"},
    Case{"TO_DATE('2024-02-29 23:59:59', 'YYYY-MM-DD HH24:MI:SS')", "2024-02-29 23:59:59"},
    Case{"TO_DATE('15/03/24', 'DD/MM/RR')", "2024-03-15 00:00:00"},
    Case{"TO_DATE('15/03/99', 'DD/MM/RR')", "1999-03-15 00:00:00"},
    Case{"TO_DATE('15 de março de 2024', 'DD \"de\" MONTH \"de\" YYYY')", "2024-03-15 00:00:00"},
    Case{"TO_DATE('01/02/2024')", "2024-02-01 00:00:00"},
    Case{"ROUND((TO_DATE('02:30 PM', 'HH:MI AM') - TRUNC(TO_DATE('02:30 PM', 'HH:MI AM'))) * 24, 6)", "14.5"},
    Case{"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "!ORA-01847"},
    Case{"TO_DATE('01/13/2024', 'DD/MM/YYYY')", "!ORA-01843"},
    Case{"TO_DATE('01/02/2024 10', 'DD/MM/YYYY')", "!ORA-01830"},
    Case{"TO_DATE('xx/02/2024', 'DD/MM/YYYY')", "!ORA-01858"},
    Case{"TO_CHAR(" D("05/03/2024 14:07:09") ", 'DD/MM/YYYY HH24:MI:SS')", "05/03/2024 14:07:09"},
    Case{"TO_CHAR(" D("05/03/2024 14:07:09") ", 'YYYY-MM-DD HH24:MI:SS')", "2024-03-05 14:07:09"},
    Case{"TO_CHAR(" D("05/03/2024") ", 'YY')", "24"},
    Case{"TO_CHAR(" D("05/03/2024") ", 'MM')", "03"},
    Case{"TO_CHAR(" D("05/03/2024") ", 'Month')", "Março    "},
    Case{"TO_CHAR(" D("05/03/2024") ", 'FMMonth')", "Março"},
    Case{"TO_CHAR(" D("05/03/2024") ", 'MONTH')", "MARÇO    "},
    Case{"TO_CHAR(" D("05/03/2024") ", 'DD \"de\" FMMonth \"de\" YYYY')", "05 de Março de 2024"},
    Case{"TO_CHAR(" D("05/03/2024") ", 'FMDay, DY, D')", "Terça-Feira, TER, 3"},
    Case{"TO_CHAR(" D("05/03/2024 14:07:00") ", 'HH:MI AM')", "02:07 PM"},
    Case{"TO_CHAR(" D("05/03/2024 00:15:00") ", 'HH12')", "12"},
    Case{"TO_CHAR(" D("05/03/2024 12:40:00") ", 'HH12:MI AM')", "12:40 PM"},
    Case{"TO_CHAR(" D("05/03/2024 00:40:00") ", 'HH:MI AM')", "12:40 AM"},
    Case{"TO_CHAR(" D("31/03/2024") ", 'Q')", "1"},
    Case{"TO_CHAR(" D("01/04/2024") ", 'Q')", "2"},
    Case{"TO_CHAR(" D("31/12/2024") ", 'Q')", "4"},
    Case{"TO_CHAR(" D("05/03/2024") ", 'XYZ')", "!ORA-01821"},
    Case{"TO_CHAR(" D("10/03/2024") " - 30, 'DD/MM/YYYY')", "09/02/2024"},
    Case{D("10/03/2024") " - " D("01/03/2024 12:00:00"), "8.5"},
    Case{"TRUNC(" D("15/03/2024 13:45:00") ")", "2024-03-15 00:00:00"},
    Case{"TRUNC(" D("15/03/2024 13:45:00") ", 'MM')", "2024-03-01 00:00:00"},
    Case{"TRUNC(" D("15/03/2024 13:45:00") ", 'YYYY')", "2024-01-01 00:00:00"},
    Case{"ROUND(" D("15/03/2024 13:00:00") ")", "2024-03-16 00:00:00"},
    Case{"ROUND(" D("16/03/2024") ", 'MM')", "2024-04-01 00:00:00"},
    Case{"ADD_MONTHS(" D("31/01/2024 08:00:00") ", 1)", "2024-02-29 08:00:00"},
    Case{"ADD_MONTHS(" D("28/02/2023") ", 1)", "2023-03-31 00:00:00"},
    Case{"ADD_MONTHS(" D("15/01/2024") ", -2)", "2023-11-15 00:00:00"},
    Case{"LAST_DAY(" D("10/02/2023") ")", "2023-02-28 00:00:00"}),
    zorva::test::CaseName());

// Positions count from 1, and 0 means not found. A negative start makes INSTR search backwards,
// yet the answer is still counted from the left: in banana, 'an' from -1 is at 4, and its second
// occurrence at 2. SUBSTR takes start 0 as 1 and a negative start from the end. LPAD also
// shortens, keeping the left part. A result with no characters is NULL. Case changes cover
// accented letters, and INITCAP starts a word after a space or hyphen but not after a digit, hence
// 2a.
INSTANTIATE_TEST_SUITE_P(Texts, Functions, ::testing::Values(
    Case{"LPAD('7', 3, '0')", "007"},
    Case{"LPAD(90, 3, '0')", "090"},
    Case{"LPAD('12345', 3)", "123"},
    Case{"LPAD('x', 0)", "<null>"},
    Case{"RPAD('ab', 5, 'xy')", "abxyx"},
    Case{"INSTR('banana', 'an')", "2"},
    Case{"INSTR('banana', 'an', 1, 2)", "4"},
    Case{"INSTR('banana', 'a', 3)", "4"},
    Case{"INSTR('banana', 'an', -1)", "4"},
    Case{"INSTR('banana', 'an', -1, 2)", "2"},
    Case{"INSTR('banana', 'x')", "0"},
    Case{"INSTR('banana', 'b')", "1"},
    Case{"SUBSTR('abcdef', 0, 2)", "ab"},
    Case{"SUBSTR('abcdef', -3)", "def"},
    Case{"SUBSTR('abcdef', 3, 2)", "cd"},
    Case{"SUBSTR('abc', 5)", "<null>"},
    Case{"UPPER('ação')", "AÇÃO"},
    Case{"LOWER('AÇÃO')", "ação"},
    Case{"INITCAP('SÃO JOSÉ dos-campos 2a')", "São José Dos-Campos 2a"},
    Case{"TRIM('  x  ')", "x"},
    Case{"TRIM('   ')", "<null>"},
    Case{"LTRIM('xxab', 'x')", "ab"},
    Case{"REPLACE('a-b-c', '-')", "abc"},
    Case{"REPLACE('abc', 'b', '')", "ac"},
    Case{"CHR(65) || CHR(231)", "Aç"},
    Case{"LENGTH('')", "<null>"}),
    zorva::test::CaseName());

TEST(SessionFunctions, ClockUserAndZone)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    // SYSDATE drops the fraction of a second, so the lower bound is taken one second early and cut
    // to whole seconds before the comparison.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = Query::scalar(*c, QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    EXPECT_GE(now, QDateTime(before.date(), QTime(before.time().hour(), before.time().minute(), before.time().second())));
    EXPECT_EQ(now.time().msec(), 0) << "SYSDATE has whole seconds";

    // The offset is in seconds: 3 * 3600 + 60 is 10860, three hours and one minute ahead. The
    // tolerance of 2 allows for seconds that pass between the two queries.
    c->setClockOffset(3 * 3600 + 60);
    const QDateTime ahead = Query::scalar(*c, QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    EXPECT_NEAR(double(now.secsTo(ahead)), 3 * 3600 + 60, 2);

    // The user name is first taken from the connection parameters; a session user set later takes
    // its place. USER gives both in capitals.
    c->setParams({QStringLiteral("USER NAME=maria")});
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString().toStdString(), "MARIA");
    c->setSessionUser(QStringLiteral("jose"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString().toStdString(), "JOSE");

    // The zone depends on the machine running the test, so its form alone is checked: a sign, two
    // digits, a colon, two digits, as in -03:00.
    const QString zone = Query::scalar(*c, QStringLiteral("SELECT SESSIONTIMEZONE FROM DUAL")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[+-]\\d\\d:\\d\\d$")).match(zone).hasMatch()) << zone.toStdString();
}

// SQLite allows only deterministic functions in index expressions: a pure function indexes, one
// that reads the clock, the session or the database is refused there (and never folded once for
// a whole statement).
TEST(FunctionPurity, OnlyFunctionsOfTheirArgumentsAreDeterministic)
{
    // An expression and whether an index over it must be accepted. The flag speaks for the
    // function as registered: the date functions are expected to be refused even with a fixed mask
    // or a plain column.
    struct Uso {
        const char* expression;
        bool pure;
    };
    const Uso usos[] = {
        {"NVL(A, 'x')", true},
        {"NVL2(A, 1, 2)", true},
        {"DECODE(A, 'a', 1, 2)", true},
        {"SUBSTR(A, 1, 2)", true},
        {"CONCAT(A, 'b')", true},
        {"TRIM(A)", true},
        {"UPPER(A)", true},
        {"LPAD(A, 5, '0')", true},
        {"TO_NUMBER(N)", true},
        {"TO_CHAR(D, 'DD/MM/YYYY')", false},
        {"TO_DATE(A, 'DD/MM/YYYY')", false},
        {"TRUNC(D)", false},
        {"ADD_MONTHS(D, 1)", false},
        {"zorva_sysdate()", false},
        {"zorva_user()", false},
    };
    auto c = Connection::open(QStringLiteral(":memory:"));
    // The columns cover what the expressions above refer to, so that a refusal can be due to the
    // function and not to an unknown name.
    c->execute(QStringLiteral("CREATE TABLE T (A VARCHAR2(10), N NUMBER, D DATE)"));
    int i = 0;
    for (const Uso& uso : usos) {
        // The running number keeps the index names apart, since accepted indexes stay in the
        // database for the rest of the loop.
        const QString sql = QStringLiteral("CREATE INDEX T_%1 ON T (%2)").arg(++i).arg(QLatin1String(uso.expression));
        bool indexed = true;
        try {
            c->execute(sql);
        } catch (const DbError& e) {
            indexed = false;
            // The refusal must come for the expected reason. Without this, a misspelt expression
            // listed as not pure would fail to index and seem to pass.
            EXPECT_TRUE(e.message().contains(QLatin1String("non-deterministic"))) << e.message().toStdString();
        }
        EXPECT_EQ(indexed, uso.pure) << uso.expression;
    }
}

// TRUNC and ROUND of a bound value answer once for a run of the statement: another place on a
// row, or another value bound for the next run, is answered again.
TEST(DecimalRounding, BoundValueRoundedOnEveryRowAndRunAlike)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE T (ID NUMBER, N NUMBER)"));
    // N takes 0, 1, 2, 0. The last row goes back to the place of the first, so an answer
    // remembered from the row before would show up as wrong.
    for (int i = 0; i < 4; ++i)
        Query::run(*c, QStringLiteral("INSERT INTO T VALUES (:id, :n)"), {{QStringLiteral("id"), i}, {QStringLiteral("n"), i % 3}});
    // The same bound value is used four ways: two with a place that changes by row, one with no
    // place and one with a constant place. An answer kept for one must not leak into another.
    Query q(*c, QStringLiteral("SELECT ROUND(:v, N), TRUNC(:v, N), TRUNC(:v), ROUND(:v, 1) FROM T ORDER BY ID"));
    // Places 0, 1, 2, 0 down the rows: 2.675 rounds to 3, 2.7, 2.68 (its digits' 5), 3 and cuts
    // to 2, 2.6, 2.67, 2; -8.35 rounds to -8, -8.4 (away from zero), -8.35, -8 and cuts to -8,
    // -8.3, -8.35, -8.
    const struct {
        // The expected results of one run: the lists hold one entry per row, whole and tenths the
        // value that repeats on all rows.
        double value;
        QStringList rounded, cut;
        QString whole, tenths;
    } runs[] = {
        {2.675, {"3", "2.7", "2.68", "3"}, {"2", "2.6", "2.67", "2"}, "2", "2.7"},
        {-8.35, {"-8", "-8.4", "-8.35", "-8"}, {"-8", "-8.3", "-8.35", "-8"}, "-8", "-8.4"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.value);
        // The statement is bound and run again without being created anew, so that answers kept
        // from 2.675 would be caught when -8.35 follows.
        q.bind(QStringLiteral("v"), run.value);
        q.exec();
        QStringList rounded, cut;
        while (q.next()) {
            rounded << q.value(0).toString();
            cut << q.value(1).toString();
            EXPECT_EQ(q.value(2).toString(), run.whole);
            EXPECT_EQ(q.value(3).toString(), run.tenths);
        }
        // Comparing whole lists also checks the number and order of rows; a run that returned none
        // would skip the checks inside the loop but fail here.
        EXPECT_EQ(rounded, run.rounded);
        EXPECT_EQ(cut, run.cut);
    }
}

// ROUND and TRUNC work on the digits a value shows, its shortest decimal text, not on its binary
// value: 1.005 is stored as 1.00499999999999989..., and rounds to 1.01. The reference here does
// it by hand on that text (std::to_chars' shortest fixed form): cut at the place, add one to the
// last kept digit when rounding and the first cut digit is 5 or more, read the text back. Every
// value must come out bit for bit the same, whichever way the layer takes.
double byTheDigits(double value, int places, bool truncate)
{
    // Room for any finite double in fixed form: the largest has 309 digits before the point, the
    // smallest needs 324 after it.
    char buffer[400];
    // The sign is left out and put back at the end, so adding one to the last digit always moves
    // away from zero.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    EXPECT_EQ(error, std::errc());
    std::string text(buffer, end);
    const std::size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // Pads with zeros to at least one digit past the place, so that the digit deciding the
    // rounding exists: 123.4 at 2 places turns "4" into "400". Places must not be negative, since
    // they serve as an unsigned length.
    fraction.resize(std::max<std::size_t>(fraction.size(), std::size_t(places) + 1), '0');
    // Whole part and kept decimals are joined without the point, so a carry can run through both.
    // For 9.995 at 2 places this is "999", and the digit that decides is 5.
    std::string digits = whole + fraction.substr(0, std::size_t(places));
    if (!truncate && fraction[std::size_t(places)] >= '5') {
        std::size_t i = digits.size();
        // Trailing nines become zeros until a digit can take the carry. If none can, a 1 goes in
        // front: "999" becomes "000" and then "1000".
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // Counted from the right, the point stays correct even when the carry has added a digit:
    // "1000" reads as 10.00. At 0 places it ends the text, which still reads as a number.
    digits.insert(digits.size() - std::size_t(places), ".");
    const double read = std::strtod(digits.c_str(), nullptr);
    // Negating also gives a negative zero where a small negative value is cut away, as with -0.004
    // at 2 places.
    return value < 0 ? -read : read;
}

TEST(DecimalRounding, RoundsTheDigitsTheValueShows)
{
    struct Case {
        double value;
        int places;
        double rounded;   // worked out on the digits by hand
        double truncated; // likewise
    };
    const Case cases[] = {
        {1.005, 2, 1.01, 1.0},      // stored just under the tie: the digits say 5
        {2.675, 2, 2.68, 2.67},
        {-1.005, 2, -1.01, -1.0},   // half away from zero on both sides
        {0.125, 2, 0.13, 0.12},     // an exact binary tie
        {8.345, 2, 8.35, 8.34},
        {1.0049999, 2, 1.0, 1.0},
        {0.29, 2, 0.29, 0.29},      // 0.29 * 100 = 28.999999999999996 in binary: stays 0.29
        {123.45, 1, 123.5, 123.4},
        {-0.004, 2, -0.0, -0.0},
        {9.995, 2, 10.0, 9.99},     // the carry runs into the whole part
        {1e-20, 2, 0.0, 0.0},
        {123456789012.345, 2, 123456789012.35, 123456789012.34}, // past the margin of the short way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " at " << c.places);
        EXPECT_EQ(oracle::roundNumber(c.value, c.places), c.rounded);
        EXPECT_EQ(oracle::truncateNumber(c.value, c.places), c.truncated);
        // The comparisons above take 0.0 and -0.0 as equal, so the sign is checked by itself:
        // -0.004 must round to -0.0.
        EXPECT_EQ(std::signbit(oracle::roundNumber(c.value, c.places)), std::signbit(c.rounded));
    }

    // Every value of three decimals up to 20 (each tie of two places among them), the fines and
    // interest a title's figures give, and values of every size: each rounded and cut at 0 to 6
    // places, the same as the digits give.
    std::vector<double> values;
    // Dividing a whole number by 1000.0 gives the double nearest to the decimal, the same one a
    // literal would give: k = 2675 is 2.675.
    for (int k = -1000; k <= 20000; ++k)
        values.push_back(k / 1000.0);
    // Here the products carry the small binary errors of real arithmetic, so their shortest text
    // can be long. The step of 97 cents spreads the amounts and keeps the count near 8,200.
    for (int cents = 1; cents < 200000; cents += 97)
        for (double percent : {2.0, 1.5, 0.033, 10.0})
            values.push_back(cents / 100.0 * percent / 100);
    // A fixed seed makes the engine give the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(66);
    std::uniform_real_distribution<double> exponent(-8, 13);
    // The exponent is drawn evenly, not the value, so that tiny and huge sizes are equally
    // frequent; a value drawn directly would nearly always be large. The signs alternate.
    for (int i = 0; i < 5000; ++i)
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exponent(random)));
    int differ = 0;
    for (double value : values)
        for (int places = 0; places <= 6; ++places) {
            const bool rounds = oracle::roundNumber(value, places) == byTheDigits(value, places, false);
            const bool cuts = oracle::truncateNumber(value, places) == byTheDigits(value, places, true);
            // Mismatches are all counted but only the first five are printed, since about 240,000
            // pairs of value and place are tried. When both results differ, the message names the
            // rounding.
            if ((!rounds || !cuts) && ++differ <= 5)
                ADD_FAILURE() << value << " at " << places << (rounds ? ": cut " : ": rounded ") << "unlike its digits";
        }
    // Fails with the full count, including the mismatches that were not printed.
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace zorva::db
