// Registered routines: functions in SQL, procedures in blocks with IN, OUT and IN OUT arguments.
#include "database/TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyScope.h"
#include "main/CaseName.h"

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
        c->routines().add("ZORVA_FIS.PKG_CONTA.REGISTRA", RoutineAccess::Writes, [](Connection& conn, RoutineArgs& a) {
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

// Where SQL may call a routine that writes, as Oracle decides it: never inside a query
// (ORA-14551), but from PL/SQL and from a statement that writes, its triggers included. An
// autonomous routine may write from a query too. In the read-only mode nothing writes.
struct WriteCase {
    const char* name;
    const char* sql;
    bool readOnlyMode;
    const char* logged; // LOG rows after the statement; nullptr: the statement is refused
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class RoutinesThatWrite : public Routines, public ::testing::WithParamInterface<WriteCase> {
protected:
    void SetUp() override
    {
        Routines::SetUp();
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.ALVO (ID NUMBER(4))"));
        c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.ALVO VALUES (1)"));
        c->execute(QStringLiteral(
            "CREATE TRIGGER TG_ALVO AFTER INSERT ON ZORVA_FIS.ALVO BEGIN "
            "SELECT ZORVA_FIS.PKG_CONTA.REGISTRA('gatilho'); END"));
        c->routines().add("ZORVA_FIS.PKG_CONTA.AUTONOMA", RoutineAccess::Autonomous, [](Connection& conn, RoutineArgs&) {
            Query::run(conn, QStringLiteral("INSERT INTO ZORVA_FIS.LOG VALUES ('autonoma')"));
            return QVariant(1);
        });
    }

    QString logged()
    {
        Query q(*c, QStringLiteral("SELECT TEXTO FROM ZORVA_FIS.LOG ORDER BY TEXTO"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows.join(u',');
    }
};

TEST_P(RoutinesThatWrite, RunOnlyWhereOracleLetsThem)
{
    const WriteCase& w = GetParam();
    std::optional<ReadOnlyScope> mode;
    if (w.readOnlyMode)
        mode.emplace(*c);
    try {
        Query q(*c, QString::fromLatin1(w.sql));
        q.exec();
        while (q.next()) {
        }
        EXPECT_TRUE(w.logged) << "ran: " << w.sql;
    } catch (const DbError& e) {
        EXPECT_FALSE(w.logged) << e.what();
    }
    mode.reset();
    EXPECT_EQ(logged().toStdString(), w.logged ? w.logged : "") << w.sql;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutinesThatWrite, ::testing::Values(
    WriteCase{"QueryCallingAWriter", "SELECT ZORVA_FIS.PKG_CONTA.REGISTRA('consulta') FROM DUAL", false, nullptr},
    WriteCase{"QueryOverRowsCallingAWriter", "SELECT ID FROM ZORVA_FIS.ALVO WHERE ZORVA_FIS.PKG_CONTA.REGISTRA(ID) IS NULL", false, nullptr},
    WriteCase{"SubqueryOfAQuery", "SELECT * FROM (SELECT pkg_conta.registra('sub') X FROM DUAL)", false, nullptr},
    WriteCase{"Block", "BEGIN ZORVA_FIS.PKG_CONTA.REGISTRA('bloco'); END;", false, "bloco"},
    WriteCase{"AssignmentInABlock", "BEGIN :x := ZORVA_FIS.PKG_CONTA.REGISTRA('atribuicao'); END;", false, "atribuicao"},
    WriteCase{"UpdateCallingAWriter", "UPDATE ZORVA_FIS.ALVO SET ID = ID WHERE ZORVA_FIS.PKG_CONTA.REGISTRA('dml') IS NULL", false, "dml"},
    WriteCase{"TriggerOfAnInsert", "INSERT INTO ZORVA_FIS.ALVO VALUES (2)", false, "gatilho"},
    WriteCase{"AutonomousInAQuery", "SELECT ZORVA_FIS.PKG_CONTA.AUTONOMA FROM DUAL", false, "autonoma"},
    WriteCase{"ReaderInReadOnlyMode", "SELECT ZORVA.SO_NUMERO('a1') FROM DUAL", true, ""},
    WriteCase{"AutonomousInReadOnlyMode", "SELECT ZORVA_FIS.PKG_CONTA.AUTONOMA FROM DUAL", true, nullptr},
    WriteCase{"BlockInReadOnlyMode", "BEGIN ZORVA_FIS.PKG_CONTA.REGISTRA('bloco'); END;", true, nullptr},
    WriteCase{"InsertInReadOnlyMode", "INSERT INTO ZORVA_FIS.LOG VALUES ('direto')", true, nullptr},
    WriteCase{"TriggerInReadOnlyMode", "INSERT INTO ZORVA_FIS.ALVO VALUES (3)", true, nullptr}),
    zorva::test::CaseName());

TEST_F(Routines, ReadOnlyModeJudgesAStatementWithoutRunningIt)
{
    const ReadOnlyScope mode(*c);
    EXPECT_TRUE(mode.allows(QStringLiteral("SELECT ZORVA.SO_NUMERO(TEXTO) FROM ZORVA_FIS.LOG")));
    EXPECT_FALSE(mode.allows(QStringLiteral("SELECT 1 FROM ZORVA_FIS.LOG WHERE ZORVA_FIS.PKG_CONTA.REGISTRA(TEXTO) IS NULL")));
    EXPECT_FALSE(mode.allows(QStringLiteral("DELETE FROM ZORVA_FIS.LOG")));
    EXPECT_FALSE(mode.allows(QStringLiteral("BEGIN NULL; END;")));
    EXPECT_THROW(mode.allows(QStringLiteral("SELECT FROM WHERE")), DbError);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.LOG")).toInt(), 0);
}

TEST_F(Routines, TheReadOnlyModeEndsWithItsScope)
{
    {
        const ReadOnlyScope outer(*c);
        {
            const ReadOnlyScope inner(*c);
        }
        EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.LOG VALUES ('x')")), DbError);
    }
    c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.LOG VALUES ('x')"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.LOG")).toInt(), 1);
}

} // namespace
} // namespace zorva::db
