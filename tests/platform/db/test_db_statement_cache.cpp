// Statement reuse: a statement run again on a connection is compiled once, a routine called on
// every row of a statement prepares its own statement once, and reuse never mixes the rows,
// bindings or columns of two queries.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace zorva::db {
namespace {

// How many statements compiled on the handle carry `fragment`, and how many runs they made.
struct Compiled {
    int statements = 0;
    int runs = 0;
};

Compiled compiled(Connection& c, const char* fragment)
{
    Compiled found;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s)) {
        if (QByteArray(sqlite3_sql(s)).contains(fragment)) {
            ++found.statements;
            found.runs += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
        }
    }
    return found;
}

class StatementCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.ITEM (ID NUMBER(9), NOME VARCHAR2(30))"));
        for (int i = 1; i <= 50; ++i)
            Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.ITEM VALUES (:id, :nome)"),
                       {{QStringLiteral("id"), i}, {QStringLiteral("nome"), QStringLiteral("item %1").arg(i)}});
        // NOME_DO_ITEM(id): a stand-in that reads a row with a statement of its own.
        c->routines().add("ZORVA_FIS.PKG_ITEM.NOME_DO_ITEM", [](Connection& conn, RoutineArgs& a) {
            return Query::scalar(conn, QStringLiteral("SELECT NOME FROM ZORVA_FIS.ITEM WHERE ID = :id /*nome*/"),
                                 {{QStringLiteral("id"), a[0]}});
        });
    }
    std::unique_ptr<Connection> c;
};

TEST_F(StatementCache, ARoutineCalledOnEveryRowPreparesItsStatementOnce)
{
    Query q(*c, QStringLiteral("SELECT ID, ZORVA_FIS.PKG_ITEM.NOME_DO_ITEM(ID) NOME FROM ZORVA_FIS.ITEM ORDER BY ID"));
    q.exec();
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(q.value(QStringLiteral("NOME")).toString(), QStringLiteral("item %1").arg(rows));
    }
    EXPECT_EQ(rows, 50);
    const Compiled inner = compiled(*c, "/*nome*/");
    EXPECT_EQ(inner.statements, 1);
    EXPECT_EQ(inner.runs, 50);
    // the inserts of the fixture, too
    EXPECT_EQ(compiled(*c, "INSERT INTO").statements, 1);
}

TEST_F(StatementCache, TwoQueriesOfOneTextRunAtOnceEachWithItsOwnRows)
{
    const QString sql = QStringLiteral("SELECT NOME FROM ZORVA_FIS.ITEM WHERE ID >= :de ORDER BY ID");
    Query a(*c, sql);
    a.bind(QStringLiteral("de"), 10);
    a.exec();
    ASSERT_TRUE(a.next());
    Query b(*c, sql);
    b.bind(QStringLiteral("de"), 40);
    b.exec();
    ASSERT_TRUE(b.next());
    EXPECT_EQ(a.value(0).toString(), QStringLiteral("item 10"));
    EXPECT_EQ(b.value(0).toString(), QStringLiteral("item 40"));
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.value(0).toString(), QStringLiteral("item 11"));
    // a statement nested in a routine while the outer one runs the same text
    c->routines().add("ZORVA_FIS.PKG_ITEM.CONTA", [](Connection& conn, RoutineArgs& args) {
        return Query::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.ITEM WHERE ID <= :id"),
                             {{QStringLiteral("id"), args[0]}});
    });
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.ITEM WHERE ID <= ZORVA_FIS.PKG_ITEM.CONTA(:id)"),
                            {{QStringLiteral("id"), 7}}).toInt(), 7);
}

// A routine that calls itself through the same statement: each level steps its own, while the
// levels above it are still stepping theirs.
TEST_F(StatementCache, ARoutineCallingItselfThroughItsOwnStatementGetsAStatementPerLevel)
{
    c->routines().add("ZORVA_FIS.PKG_ITEM.FATORIAL", [](Connection& conn, RoutineArgs& args) {
        const qint64 n = args[0].toLongLong();
        if (n <= 1)
            return QVariant(qint64(1));
        const QVariant below = Query::scalar(conn, QStringLiteral("SELECT ZORVA_FIS.PKG_ITEM.FATORIAL(:n - 1) FROM ZORVA_FIS.ITEM"
                                                                  " WHERE ID <= 2 ORDER BY ID"),
                                             {{QStringLiteral("n"), n}});
        return QVariant(n * below.toLongLong());
    });
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT ZORVA_FIS.PKG_ITEM.FATORIAL(:n - 1) FROM ZORVA_FIS.ITEM"
                                               " WHERE ID <= 2 ORDER BY ID"),
                            {{QStringLiteral("n"), 7}}).toLongLong(), 720);
    EXPECT_EQ(compiled(*c, "WHERE ID <= 2").statements, 6) << "one for each level that ran at once";
}

TEST_F(StatementCache, AReusedStatementStartsWithoutTheBindingsOfItsLastRun)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.ITEM WHERE ID = :id OR NOME = :nome");
    EXPECT_EQ(Query::scalar(*c, sql, {{QStringLiteral("id"), 3}, {QStringLiteral("nome"), QStringLiteral("item 4")}}).toInt(), 2);
    EXPECT_EQ(Query::scalar(*c, sql, {{QStringLiteral("id"), 3}}).toInt(), 1);
}

TEST_F(StatementCache, AReusedStatementSeesTheTableAsItIsNow)
{
    const QString sql = QStringLiteral("SELECT * FROM ZORVA_FIS.ITEM WHERE ID = 1");
    Query before(*c, sql);
    before.exec();
    EXPECT_EQ(before.columnCount(), 2);
    before.setSql({});
    c->execute(QStringLiteral("ALTER TABLE ZORVA_FIS.ITEM ADD PESO NUMBER(15,2)"));
    Query after(*c, sql);
    after.exec();
    EXPECT_EQ(after.columnCount(), 3) << "before the first row";
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.columnCount(), 3);
    EXPECT_EQ(after.columnName(2), QStringLiteral("PESO"));
    EXPECT_EQ(after.columnScale(2), 2);
}

TEST_F(StatementCache, AStatementThatFailedIsReusedCleanly)
{
    const QString sql = QStringLiteral("INSERT INTO ZORVA_FIS.ITEM (ID, NOME) VALUES (:id, :nome)");
    c->execute(QStringLiteral("CREATE UNIQUE INDEX ITEM_ID ON ZORVA_FIS.ITEM (ID)"));
    EXPECT_THROW(Query::run(*c, sql, {{QStringLiteral("id"), 1}, {QStringLiteral("nome"), QStringLiteral("x")}}), DbError);
    EXPECT_EQ(Query::run(*c, sql, {{QStringLiteral("id"), 51}, {QStringLiteral("nome"), QStringLiteral("y")}}), 1);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT NOME FROM ZORVA_FIS.ITEM WHERE ID = 51")).toString(), QStringLiteral("y"));
}

// The host closes its own handle after the module let go of it: nothing kept may hold it open.
TEST(StatementCacheHandle, AnAdoptedHandleClosesOnceTheLastConnectionLetsGo)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    {
        auto adopted = Connection::adopt(handle);
        adopted->execute(QStringLiteral("CREATE TABLE T (A NUMBER)"));
        for (int i = 0; i < 3; ++i)
            Query::run(*adopted, QStringLiteral("INSERT INTO T VALUES (:a)"), {{QStringLiteral("a"), i}});
        EXPECT_EQ(Query::scalar(*adopted, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
        EXPECT_NE(sqlite3_next_stmt(handle, nullptr), nullptr);
    }
    EXPECT_EQ(sqlite3_next_stmt(handle, nullptr), nullptr);
    EXPECT_EQ(sqlite3_close(handle), SQLITE_OK);
}

} // namespace
} // namespace zorva::db
