// Registered routines: functions in SQL, procedures in blocks with IN, OUT and IN OUT arguments.
#include "database/TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zorva::db {
namespace {

class Routines : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.LOG (TEXTO VARCHAR2(100))"));
        // DIVIDE(a IN, b IN, quociente OUT, resto IN OUT): resto comes in as a label.
        c->routines().add("ZORVA_FIS.PKG_CONTA.DIVIDE",
                          [](Connection&, RoutineArgs& a) {
                              const qint64 x = a[0].toLongLong();
                              const qint64 y = a[1].toLongLong();
                              a[2] = x / y;
                              a[3] = a[3].toString() + QString::number(x % y);
                              return QVariant();
                          },
                          {ParamMode::In, ParamMode::In, ParamMode::Out, ParamMode::InOut});
        c->routines().add("ZORVA_FIS.PKG_CONTA.REGISTRA", [](Connection& conn, RoutineArgs& a) {
            Query::run(conn, QStringLiteral("INSERT INTO ZORVA_FIS.LOG VALUES (:t)"), {{QStringLiteral("t"), argument(a, 0)}});
            return QVariant();
        });
        c->routines().add("ZORVA.PKG_ZORVA.GET_NO_INSERT", [](Connection&, RoutineArgs&) { return QVariant(1); });
        c->routines().add("ZORVA.SO_NUMERO", [](Connection&, RoutineArgs& a) {
            return QVariant(argument(a, 0).toString().remove(QRegularExpression(QStringLiteral("\\D"))));
        });
    }
    std::unique_ptr<Connection> c;
};

TEST_F(Routines, ProcedureWritesOutArgumentsBack)
{
    Query q(*c, QStringLiteral("BEGIN zorva_fis.pkg_conta.divide(:a, 3 + 1, :q, :r); END;"));
    q.bind(QStringLiteral("a"), 11);
    q.bind(QStringLiteral("r"), QStringLiteral("resto "));
    q.bind(QStringLiteral("q"), 999); // an OUT argument starts NULL whatever was bound
    q.exec();
    EXPECT_EQ(q.boundValue(QStringLiteral("Q")).toInt(), 2);
    EXPECT_EQ(q.boundValue(QStringLiteral("r")).toString().toStdString(), "resto 3");
    EXPECT_EQ(q.boundValue(QStringLiteral("a")).toInt(), 11);
}

TEST_F(Routines, OutArgumentMustBeABindVariable)
{
    EXPECT_THROW(Query::run(*c, QStringLiteral("BEGIN ZORVA_FIS.PKG_CONTA.DIVIDE(1, 1, 5, :r); END;")), DbError);
}

TEST_F(Routines, BlockRunsCallsAssignmentsAndStatementsInOrder)
{
    Query q(*c, QStringLiteral(
        "begin\n"
        "  pkg_conta.registra('um');\n"                     // package without schema
        "  :n := zorva.so_numero(:doc) || '-' || NVL(:x, 0);\n"
        "  INSERT INTO ZORVA_FIS.LOG VALUES (:n);\n"
        "  NULL;\n"
        "end;"));
    q.bind(QStringLiteral("doc"), QStringLiteral("12.345/0001"));
    q.exec();
    EXPECT_EQ(q.boundValue(QStringLiteral("n")).toString().toStdString(), "123450001-0");
    EXPECT_EQ(q.rowsAffected(), 1);
    Query log(*c, QStringLiteral("SELECT TEXTO FROM ZORVA_FIS.LOG ORDER BY ROWID"));
    log.exec();
    QStringList lines;
    while (log.next())
        lines << log.value(0).toString();
    EXPECT_EQ(lines.join(u'|').toStdString(), "um|123450001-0");
}

TEST_F(Routines, FunctionCalledWithoutParenthesesInSql)
{
    EXPECT_EQ(Query::scalar(*c, QStringLiteral(
        "SELECT NVL(zorva.pkg_zorva.get_NO_INSERT,0) NO_INSERT FROM DUAL")).toInt(), 1);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT so_numero('a1b2') FROM DUAL")).toString().toStdString(), "12");
}

TEST_F(Routines, ProcedureWithoutArgumentsAndUnknownNames)
{
    Query::run(*c, QStringLiteral("BEGIN ZORVA_FIS.PKG_CONTA.REGISTRA; END;"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.LOG WHERE TEXTO IS NULL")).toInt(), 1);
    try {
        Query::run(*c, QStringLiteral("BEGIN ZORVA_FIS.PKG_CONTA.NAO_EXISTE(1); END;"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ZORVA_FIS.PKG_CONTA.NAO_EXISTE"))) << e.message().toStdString();
    }
    EXPECT_THROW(Query::scalar(*c, QStringLiteral("SELECT ZORVA_FIS.PKG_CONTA.DIVIDE(1, 2, 3, 4) FROM DUAL")), DbError)
        << "a routine with OUT arguments is no SQL function";
}

TEST_F(Routines, ErrorsOfARoutineReachTheCaller)
{
    c->routines().add("ZORVA.PKG_ZORVA.FALHA", [](Connection&, RoutineArgs&) -> QVariant {
        throw DbError(QStringLiteral("ORA-20001: Empresa bloqueada"));
    });
    for (const char* sql : {"SELECT ZORVA.PKG_ZORVA.FALHA FROM DUAL", "BEGIN ZORVA.PKG_ZORVA.FALHA; END;"}) {
        try {
            Query::scalar(*c, QString::fromLatin1(sql));
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("Empresa bloqueada"))) << sql;
        }
    }
}

TEST(RoutineReplacement, StaysWithItsOwnDatabase)
{
    test::TestDatabase first;
    test::TestDatabase second(QStringLiteral("Other"));
    first.replaceRoutine(QStringLiteral("ZORVA.SO_NUMERO"), [](Connection&, RoutineArgs&) { return QVariant(QStringLiteral("trocado")); });
    EXPECT_EQ(first.scalar(QStringLiteral("SELECT zorva.so_numero('a1') FROM DUAL")).toString().toStdString(), "trocado");
    EXPECT_EQ(second.scalar(QStringLiteral("SELECT zorva.so_numero('a1') FROM DUAL")).toString().toStdString(), "1");
}

} // namespace
} // namespace zorva::db
