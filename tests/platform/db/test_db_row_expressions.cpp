// Routines that are an expression over one row of a table: a statement that reads the table under
// an alias and passes the alias's key gets the expression in the call's place, and the answer of
// every statement, read in place or not, is the routine's answer for that key (a NULL key, or a
// key no row has, gives NULL). The same routines are defined both ways, as SQL and as C++ over
// the row's values, and give the same answers.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"
#include "platform/db/Translator.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::db {
namespace {

// The open value of a title at a date with a surcharge per day late, and its open value alone,
// the first written through the second.
const QString kAberto = QStringLiteral("ZORVA_FIS.PKG_TITULO.ABERTO");
const QString kAtualizado = QStringLiteral("ZORVA_FIS.PKG_TITULO.ATUALIZADO");

class RowExpressions : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.TITULO (CHAVE NUMBER(9), VALOR NUMBER(15,2), PAGO NUMBER(15,2),"
                                  " BAIXA DATE, OUTRA NUMBER(9))"));
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.PARCELA (CHAVE NUMBER(9), TITULO NUMBER(9), VALOR NUMBER(15,2))"));
        // Title 1 half paid, 2 settled, 3 never paid (PAGO NULL); parcel 30 names no title.
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.TITULO VALUES (1, 100, 50, NULL, 3)"));
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.TITULO VALUES (2, 80, 0, SYSDATE, 1)"));
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.TITULO VALUES (3, 70, NULL, NULL, 2)"));
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.PARCELA VALUES (10, 1, 5)"));
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.PARCELA VALUES (20, 3, 7)"));
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.PARCELA VALUES (30, NULL, 9)"));
        define();
    }

    virtual void define()
    {
        c->routines().addRowExpression(kAberto, "ZORVA_FIS.TITULO", "CHAVE",
                                       "CASE WHEN T.BAIXA IS NOT NULL THEN 0 ELSE NVL(T.VALOR, 0) - NVL(T.PAGO, 0) END");
        c->routines().addRowExpression(kAtualizado, "ZORVA_FIS.TITULO", "CHAVE",
                                       "ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) + :p1 * 2");
    }

    // Every value of every row of `sql`, as text, in order.
    QStringList rows(const QString& sql) const
    {
        Query q(*c, sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << row.join(u'|');
        }
        return out;
    }

    std::unique_ptr<Connection> c;
};

struct Case {
    const char* name;
    const char* sql;
    bool inPlace;        // the statement calls no routine: every call was read in place
    const char* answer;  // its rows, "|" between values, ";" between rows
};

// The answers were worked out by hand from the rows above: ABERTO is VALOR - PAGO (1: 50, 3: 70)
// or 0 once settled (2); ATUALIZADO adds twice its second argument.
const Case kCases[] = {
    {"AliasOfTheTable", "SELECT T.CHAVE, ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE",
     true, "1|50;2|0;3|70"},
    {"AliasWithAs", "SELECT ZORVA_FIS.PKG_TITULO.ABERTO(X.CHAVE) FROM ZORVA_FIS.TITULO AS X ORDER BY X.CHAVE", true,
     "50;0;70"},
    {"TableNameAsItsOwnAlias",
     "SELECT ZORVA_FIS.PKG_TITULO.ABERTO(TITULO.CHAVE) FROM ZORVA_FIS.TITULO TITULO ORDER BY TITULO.CHAVE", true,
     "50;0;70"},
    {"WithoutSchemaInTheCall", "SELECT PKG_TITULO.ABERTO(t.chave) FROM zorva_fis.titulo t ORDER BY t.chave", true,
     "50;0;70"},
    {"FurtherArgumentsEachReadOnce",
     "SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, 1 + 2) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", true,
     "56;6;76"},
    {"ParameterAndColumnArguments",
     "SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, T.OUTRA) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", true,
     "56;2;74"},
    {"MissingFurtherArgumentIsNull",
     "SELECT NVL(ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE), -1) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", true,
     "-1;-1;-1"},
    {"NoRowOfAnOuterJoinIsNull",
     "SELECT P.CHAVE, ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) FROM ZORVA_FIS.PARCELA P"
     " LEFT JOIN ZORVA_FIS.TITULO T ON T.CHAVE = P.TITULO ORDER BY P.CHAVE",
     true, "10|50;20|70;30|null"},
    {"InAWhereClause", "SELECT T.CHAVE FROM ZORVA_FIS.TITULO T WHERE ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) > 0 ORDER BY 1",
     true, "1;3"},
    // Calls that stay calls, with the same answers.
    {"KeyColumnOfAnotherTable",
     "SELECT P.CHAVE, ZORVA_FIS.PKG_TITULO.ABERTO(P.CHAVE) FROM ZORVA_FIS.PARCELA P ORDER BY P.CHAVE", false,
     "10|null;20|null;30|null"},
    {"ForeignKeyOfAnotherTable",
     "SELECT P.CHAVE, ZORVA_FIS.PKG_TITULO.ABERTO(P.TITULO) FROM ZORVA_FIS.PARCELA P ORDER BY P.CHAVE", false,
     "10|50;20|70;30|null"},
    {"AnotherColumnOfTheTable",
     "SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.OUTRA) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", false, "70;50;0"},
    {"AliasAlsoBoundToAnotherTable",
     "SELECT T.CHAVE, (SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) FROM ZORVA_FIS.PARCELA T WHERE T.CHAVE = 10)"
     " FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE",
     false, "1|null;2|null;3|null"},
    {"AliasOfADerivedTable",
     "SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) FROM (SELECT CHAVE FROM ZORVA_FIS.TITULO) T ORDER BY T.CHAVE",
     false, "50;0;70"},
    {"AliasAlsoAColumnsAlias",
     "SELECT P.TITULO X, ZORVA_FIS.PKG_TITULO.ABERTO(X.CHAVE) FROM ZORVA_FIS.PARCELA P, ZORVA_FIS.TITULO X"
     " WHERE X.CHAVE = P.TITULO AND X.CHAVE = 3",
     false, "3|70"},
    {"AQueryAsAFurtherArgument",
     "SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, (SELECT MAX(VALOR) FROM ZORVA_FIS.PARCELA))"
     " FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE",
     false, "68;18;88"},
    {"ARoutineAsAFurtherArgument",
     "SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE))"
     " FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE",
     false, "150;0;210"},
    {"TheClockAsAFurtherArgument",
     "SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, TRUNC(SYSDATE) - TRUNC(SYSDATE) + 1)"
     " FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE",
     false, "52;2;72"},
    {"CalledAlone", "SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(1, 10), ZORVA_FIS.PKG_TITULO.ABERTO(99) FROM DUAL", false,
     "70|null"},
};

// The same two routines computed in C++: ABERTO from the row's columns, ATUALIZADO from ABERTO
// (a row expression among its values) and its further argument.
class RowFunctions : public RowExpressions {
protected:
    void define() override
    {
        c->routines().addRowFunction(kAberto, "ZORVA_FIS.TITULO", "CHAVE", {"T.BAIXA", "T.VALOR", "T.PAGO"}, 0,
                                     [](const RowValues& t) {
                                         if (!t.isNull(0))
                                             return RowAnswer::number(0);
                                         return RowAnswer::number(t.numberOrZero(1) - t.numberOrZero(2));
                                     });
        c->routines().addRowFunction(kAtualizado, "ZORVA_FIS.TITULO", "CHAVE", {"ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE)"}, 1,
                                     [](const RowValues& t) {
                                         if (t.isNull(0) || t.isNull(1))
                                             return RowAnswer{};
                                         return RowAnswer::number(t.number(0) + t.number(1) * 2);
                                     });
    }
};

void expectCase(Connection& c, const QStringList& answer, const Case& k)
{
    EXPECT_EQ(answer.join(u';'), QString::fromUtf8(k.answer));
    const QString translated = c.translate(QString::fromUtf8(k.sql));
    EXPECT_EQ(!translated.contains(QLatin1String(kRoutineFunction)), k.inPlace) << translated.toStdString();
}

class RowExpressionCases : public RowExpressions, public ::testing::WithParamInterface<Case> {};
class RowFunctionCases : public RowFunctions, public ::testing::WithParamInterface<Case> {};

TEST_P(RowExpressionCases, TheAnswerIsTheRoutinesAndTheCallIsReadInPlaceOnlyWhereSure)
{
    expectCase(*c, rows(QString::fromUtf8(GetParam().sql)), GetParam());
}

TEST_P(RowFunctionCases, TheAnswerIsTheRoutinesAndTheCallIsReadInPlaceOnlyWhereSure)
{
    expectCase(*c, rows(QString::fromUtf8(GetParam().sql)), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Statements, RowExpressionCases, ::testing::ValuesIn(kCases), zorva::test::CaseName());
INSTANTIATE_TEST_SUITE_P(Statements, RowFunctionCases, ::testing::ValuesIn(kCases), zorva::test::CaseName());

// A body replaced under the same name answers from then on, in the very statement text that was
// read in place before; a number answers as SQL's functions do (whole: an integer), a decimal as
// a real number even when whole.
TEST_F(RowFunctions, TheBodyOfTheMomentAnswersAsANumberOrADecimal)
{
    const QString sql = QStringLiteral("SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE");
    ASSERT_EQ(rows(sql).join(u';'), QStringLiteral("50;0;70"));
    c->routines().addRowFunction(kAberto, "ZORVA_FIS.TITULO", "CHAVE", {"T.BAIXA", "T.VALOR", "T.PAGO"}, 0,
                                 [](const RowValues& t) { return RowAnswer::decimal(t.number(1) / 4); });
    Query q(*c, sql);
    q.exec();
    QStringList quarters;
    while (q.next()) {
        EXPECT_EQ(q.value(0).typeId(), QMetaType::Double);
        quarters << q.value(0).toString();
    }
    EXPECT_EQ(quarters.join(u';'), QStringLiteral("25;20;17.5"));
    // ATUALIZADO of title 1: its quarter, 25, plus 2 = 27, a whole number.
    const QVariant atualizado = Query::scalar(
        *c, QStringLiteral("SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, 1) FROM ZORVA_FIS.TITULO T WHERE T.CHAVE = 1"));
    EXPECT_EQ(atualizado.typeId(), QMetaType::LongLong);
    EXPECT_EQ(atualizado.toString(), QStringLiteral("27"));
}

TEST_F(RowExpressions, AReplacedRoutineIsCalledAgainNotReadInPlace)
{
    const QString sql = QStringLiteral("SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE");
    ASSERT_EQ(rows(sql).join(u';'), QStringLiteral("50;0;70"));
    c->routines().addFromRows(kAberto, [](Connection&, RoutineArgs& a) { return QVariant(argument(a, 0).toInt() * 1000); });
    EXPECT_EQ(rows(sql).join(u';'), QStringLiteral("1000;2000;3000"));
    EXPECT_TRUE(c->translate(sql).contains(QLatin1String(kRoutineFunction)));
}

TEST_F(RowExpressions, ARowChangedByTheStatementsTransactionIsReadAsItIsNow)
{
    Query::run(*c, QStringLiteral("UPDATE ZORVA_FIS.TITULO SET PAGO = 100 WHERE CHAVE = 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE), ZORVA_FIS.PKG_TITULO.ABERTO(1)"
                                  " FROM ZORVA_FIS.TITULO T WHERE T.CHAVE = 1")),
              QStringList{QStringLiteral("0|0")});
}

// A call may leave a routine's last further arguments out (NULL) but give no more than the routine
// takes: such a call is not read in place (none of its arguments is dropped from the text) and is
// refused when run, as Oracle refuses it. PAGO takes two further arguments it does not read.
void expectArity(Connection& c)
{
    c.routines().addRowExpression(QStringLiteral("ZORVA_FIS.PKG_TITULO.PAGO"), "ZORVA_FIS.TITULO", "CHAVE", "COALESCE(T.PAGO, 0)", 2);
    const struct {
        const char* sql;
        const char* answer; // null: refused
    } calls[] = {
        {"SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, 1) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", "52;2;72"},
        {"SELECT ZORVA_FIS.PKG_TITULO.ATUALIZADO(T.CHAVE, 1, 'it''s') FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", nullptr},
        {"SELECT ZORVA_FIS.PKG_TITULO.ABERTO(T.CHAVE, 'it''s') FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", nullptr},
        {"SELECT ZORVA_FIS.PKG_TITULO.ABERTO(1, 2) FROM DUAL", nullptr},
        {"SELECT ZORVA_FIS.PKG_TITULO.PAGO(T.CHAVE, 1, 2) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", "50;0;0"},
        {"SELECT ZORVA_FIS.PKG_TITULO.PAGO(T.CHAVE) FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", "50;0;0"},
        {"SELECT ZORVA_FIS.PKG_TITULO.PAGO(T.CHAVE, 1, 2, 'it''s') FROM ZORVA_FIS.TITULO T ORDER BY T.CHAVE", nullptr},
        {"SELECT ZORVA_FIS.PKG_TITULO.PAGO(1, 2, 3, 4) FROM DUAL", nullptr},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.sql);
        const QString sql = QString::fromUtf8(call.sql);
        const QString translated = c.translate(sql);
        EXPECT_EQ(translated.contains(QLatin1String(kRoutineFunction)), !call.answer) << translated.toStdString();
        if (sql.contains(QLatin1String("'it''s'"))) {
            EXPECT_TRUE(translated.contains(QLatin1String("'it''s'"))) << translated.toStdString();
        }
        try {
            Query q(c, sql);
            q.exec();
            QStringList answer;
            while (q.next())
                answer << q.value(0).toString();
            EXPECT_EQ(answer.join(u';'), QString::fromUtf8(call.answer ? call.answer : "refused"));
        } catch (const DbError& e) {
            EXPECT_FALSE(call.answer) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String("PLS-306"))) << e.message().toStdString();
        }
    }
}

TEST_F(RowExpressions, ACallGivesAtMostTheFurtherArgumentsTheRoutineTakes)
{
    expectArity(*c);
}

TEST_F(RowFunctions, ACallGivesAtMostTheFurtherArgumentsTheRoutineTakes)
{
    expectArity(*c);
}

// Calls written by hand that name no row function, or give it fewer values than it reads, are
// refused as SQL errors.
TEST_F(RowFunctions, ACallThatIsNoRowFunctionsIsRefused)
{
    const struct {
        const char* sql;
        const char* error;
    } calls[] = {
        {"SELECT zorva_row_function() FROM DUAL", "ORA-00909"},
        {"SELECT zorva_call() FROM DUAL", "ORA-00909"},
        {"SELECT zorva_row_function('ZORVA_FIS.NADA') FROM DUAL", "ORA-00904"},
        {"SELECT zorva_row_function('ZORVA_FIS.PKG_TITULO.DOBRO') FROM DUAL", "ORA-06553"},
    };
    c->routines().addRowFunction("ZORVA_FIS.PKG_TITULO.DOBRO", "ZORVA_FIS.TITULO", "CHAVE", {"T.VALOR"}, 0,
                                 [](const RowValues& t) { return RowAnswer::number(t.number(0) * 2); });
    for (const auto& call : calls) {
        SCOPED_TRACE(call.sql);
        try {
            Query::scalar(*c, QString::fromUtf8(call.sql));
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(call.error))) << e.message().toStdString();
        }
    }
}

// A value is read as the dialect's functions read an argument: a number as it is, an empty text
// as NULL, a text that spells a number as that number, any other text refused (ORA-01722); a
// value read twice reads the same (2.5: 2.5 + 2.5 + TRUNC(2.5) - 100 = -93).
TEST_F(RowFunctions, ValuesAreReadAsTheDialectsFunctionsReadThem)
{
    c->routines().addRowFunction("ZORVA_FIS.PKG_TITULO.DOBRO", "ZORVA_FIS.TITULO", "CHAVE", {"T.VALOR"}, 1,
                                 [](const RowValues& t) {
                                     if (t.isNull(1))
                                         return RowAnswer::number(-t.number(0));
                                     return RowAnswer::number(t.number(1) + t.numberOrZero(1) + t.day(1) - t.number(0));
                                 });
    const struct {
        const char* argument;
        const char* answer; // of title 1 (VALOR 100); null: refused
    } calls[] = {
        {"NULL", "-100"}, {"''", "-100"}, {"25", "-25"}, {"2.5", "-93"}, {"'25'", "-25"}, {"'x'", nullptr},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.argument);
        const QString sql = QStringLiteral("SELECT ZORVA_FIS.PKG_TITULO.DOBRO(T.CHAVE, %1) FROM ZORVA_FIS.TITULO T WHERE T.CHAVE = 1")
                                .arg(QString::fromUtf8(call.argument));
        try {
            EXPECT_EQ(Query::scalar(*c, sql).toString(), QString::fromUtf8(call.answer ? call.answer : "refused"));
        } catch (const DbError& e) {
            EXPECT_FALSE(call.answer) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String("ORA-01722"))) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace zorva::db
