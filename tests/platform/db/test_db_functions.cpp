// The Oracle functions registered on every connection, evaluated through SQL.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "main/CaseName.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zorva::db {
namespace {

// A result as text: dates "yyyy-MM-dd hh:mm:ss", NULL "<null>", errors "!" + the message.
std::string render(Connection& c, const QString& expression)
{
    try {
        const QVariant v = Query::scalar(c, QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM DUAL"));
        if (v.isNull())
            return "<null>";
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
        return v.toString().toStdString();
    } catch (const DbError& e) {
        return "!" + e.message().toStdString();
    }
}

struct Case {
    const char* expression;
    const char* expected; // "!ORA-nnnnn" expects an error starting so
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.expression;
}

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
    if (expected.rfind('!', 0) == 0)
        EXPECT_EQ(got.substr(0, expected.size()), expected);
    else
        EXPECT_EQ(got, expected);
}

#define D(text) "TO_DATE('" text "', 'DD/MM/YYYY HH24:MI:SS')"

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
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = Query::scalar(*c, QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    EXPECT_GE(now, QDateTime(before.date(), QTime(before.time().hour(), before.time().minute(), before.time().second())));
    EXPECT_EQ(now.time().msec(), 0) << "SYSDATE has whole seconds";

    c->setClockOffset(3 * 3600 + 60);
    const QDateTime ahead = Query::scalar(*c, QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    EXPECT_NEAR(double(now.secsTo(ahead)), 3 * 3600 + 60, 2);

    c->setParams({QStringLiteral("USER NAME=maria")});
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString().toStdString(), "MARIA");
    c->setSessionUser(QStringLiteral("jose"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString().toStdString(), "JOSE");

    const QString zone = Query::scalar(*c, QStringLiteral("SELECT SESSIONTIMEZONE FROM DUAL")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[+-]\\d\\d:\\d\\d$")).match(zone).hasMatch()) << zone.toStdString();
}

// SQLite allows only deterministic functions in index expressions: a pure function indexes, one
// that reads the clock, the session or the database is refused there (and never folded once for
// a whole statement).
TEST(FunctionPurity, OnlyFunctionsOfTheirArgumentsAreDeterministic)
{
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
    c->execute(QStringLiteral("CREATE TABLE T (A VARCHAR2(10), N NUMBER, D DATE)"));
    int i = 0;
    for (const Uso& uso : usos) {
        const QString sql = QStringLiteral("CREATE INDEX T_%1 ON T (%2)").arg(++i).arg(QLatin1String(uso.expression));
        bool indexed = true;
        try {
            c->execute(sql);
        } catch (const DbError& e) {
            indexed = false;
            EXPECT_TRUE(e.message().contains(QLatin1String("non-deterministic"))) << e.message().toStdString();
        }
        EXPECT_EQ(indexed, uso.pure) << uso.expression;
    }
}

} // namespace
} // namespace zorva::db
