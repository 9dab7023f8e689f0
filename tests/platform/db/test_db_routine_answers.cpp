// Routines that answer from the stored rows and the session alone: a statement calling one again
// with the same arguments is given its last answer, and never once the rows may have changed (a
// write of the same connection in the middle of a statement, a commit of another connection
// between two statements, a write of the same connection between two statements) nor the
// session's user.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"
#include "platform/db/TransactionGuard.h"
#include "main/CaseName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zorva::db {
namespace {

const QString kPreco = QStringLiteral("ZORVA_FIS.PKG_ITEM.PRECO");

class RoutineAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c = open();
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.ITEM (ID NUMBER(9), PRECO NUMBER(15,2))"));
        for (int i = 1; i <= 20; ++i)
            Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.ITEM VALUES (:id, :preco)"),
                       {{QStringLiteral("id"), i}, {QStringLiteral("preco"), i * 10}});
    }

    // A connection on the test's file, with PRECO(id) (the item's price, its runs counted) and
    // REAJUSTA(id, preco), which writes the item's price and answers 1.
    std::unique_ptr<Connection> open()
    {
        auto conn = Connection::open(dir.filePath(QStringLiteral("itens.db")));
        conn->routines().addFromRows(kPreco, [this](Connection& on, RoutineArgs& a) {
            ++runs;
            return Query::scalar(on, QStringLiteral("SELECT PRECO FROM ZORVA_FIS.ITEM WHERE ID = :id"),
                                 {{QStringLiteral("id"), argument(a, 0)}});
        });
        conn->routines().add("ZORVA_FIS.PKG_ITEM.REAJUSTA", RoutineAccess::Autonomous, [](Connection& on, RoutineArgs& a) {
            Query::run(on, QStringLiteral("UPDATE ZORVA_FIS.ITEM SET PRECO = :preco WHERE ID = :id"),
                       {{QStringLiteral("id"), argument(a, 0)}, {QStringLiteral("preco"), argument(a, 1)}});
            return QVariant(1);
        });
        return conn;
    }

    // The first row of `sql` on `on`, every column.
    static std::vector<double> firstRow(Connection& on, const QString& sql)
    {
        Query q(on, sql);
        q.exec();
        std::vector<double> row;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                row.push_back(q.value(i).toDouble());
        return row;
    }

    QTemporaryDir dir;
    std::unique_ptr<Connection> c;
    int runs = 0;
};

TEST_F(RoutineAnswers, TheSameCallAgainInAStatementRunsTheRoutineOnce)
{
    Query q(*c, QStringLiteral("SELECT ID, ZORVA_FIS.PKG_ITEM.PRECO(ID) A, ZORVA_FIS.PKG_ITEM.PRECO(ID) B,"
                               " ZORVA_FIS.PKG_ITEM.PRECO(7) C FROM ZORVA_FIS.ITEM ORDER BY ID"));
    q.exec();
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(q.value(1).toDouble(), rows * 10.0);
        EXPECT_EQ(q.value(2).toDouble(), rows * 10.0);
        EXPECT_EQ(q.value(3).toDouble(), 70.0);
    }
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(runs, 20 + 1) << "once a row, and the same item's price once for the statement";
}

TEST_F(RoutineAnswers, AWriteOfTheSameConnectionInTheMiddleOfAStatementIsSeen)
{
    const std::vector<double> row = firstRow(*c, QStringLiteral(
        "SELECT ZORVA_FIS.PKG_ITEM.PRECO(3) ANTES, ZORVA_FIS.PKG_ITEM.REAJUSTA(3, 35) R, ZORVA_FIS.PKG_ITEM.PRECO(3) DEPOIS"
        "  FROM ZORVA_FIS.ITEM WHERE ID = 1"));
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], 30.0);
    EXPECT_EQ(row[2], 35.0) << "the price the statement itself wrote";
}

TEST_F(RoutineAnswers, AWriteOfTheSameConnectionOnAnEarlierRowIsSeenOnTheNextRows)
{
    // Row 2 raises item 5's price: rows 1 and 2 read it before, rows 3 and 4 after.
    Query q(*c, QStringLiteral("SELECT ID, ZORVA_FIS.PKG_ITEM.PRECO(5) P,"
                               " CASE WHEN ID = 2 THEN ZORVA_FIS.PKG_ITEM.REAJUSTA(5, 55) END R"
                               "  FROM ZORVA_FIS.ITEM WHERE ID <= 4 ORDER BY ID"));
    q.exec();
    std::vector<double> precos;
    while (q.next())
        precos.push_back(q.value(1).toDouble());
    EXPECT_EQ(precos, (std::vector<double>{50, 50, 55, 55}));
}

struct Between {
    const char* name;
    bool anotherConnection; // else the same connection writes, between the two statements
};

class RoutineAnswersBetweenStatements : public RoutineAnswers, public ::testing::WithParamInterface<Between> {};

TEST_P(RoutineAnswersBetweenStatements, AWriteBetweenTwoStatementsIsSeenByTheSecond)
{
    const QString sql = QStringLiteral("SELECT ZORVA_FIS.PKG_ITEM.PRECO(4) P, ZORVA_FIS.PKG_ITEM.PRECO(4) Q"
                                       "  FROM ZORVA_FIS.ITEM WHERE ID = 1");
    EXPECT_EQ(firstRow(*c, sql), (std::vector<double>{40, 40}));
    EXPECT_EQ(runs, 1) << "the second call was given the first one's answer";

    std::unique_ptr<Connection> other = GetParam().anotherConnection ? open() : nullptr;
    Connection& writer = other ? *other : *c;
    TransactionGuard guard(writer);
    Query::run(writer, QStringLiteral("UPDATE ZORVA_FIS.ITEM SET PRECO = 44 WHERE ID = 4"));
    guard.commit();

    EXPECT_EQ(firstRow(*c, sql), (std::vector<double>{44, 44}));
}

INSTANTIATE_TEST_SUITE_P(Writers, RoutineAnswersBetweenStatements,
                         ::testing::Values(Between{"AnotherConnectionCommits", true}, Between{"TheSameConnectionWrites", false}),
                         zorva::test::CaseName());

// QUEM(): the session user, as a routine reading the rights of the user would see it.
TEST_F(RoutineAnswers, AChangeOfTheSessionUserIsSeen)
{
    c->routines().addFromRows("ZORVA_FIS.PKG_ITEM.QUEM", [](Connection& on, RoutineArgs&) {
        return Query::scalar(on, QStringLiteral("SELECT USER FROM DUAL"));
    });
    auto quem = [&] {
        Query q(*c, QStringLiteral("SELECT ZORVA_FIS.PKG_ITEM.QUEM() A, ZORVA_FIS.PKG_ITEM.QUEM() B FROM ZORVA_FIS.ITEM WHERE ID = 1"));
        q.exec();
        return q.next() ? q.value(0).toString() + u'/' + q.value(1).toString() : QString();
    };
    c->setParams({QStringLiteral("USER NAME=ana")});
    EXPECT_EQ(quem(), QStringLiteral("ANA/ANA"));
    c->setParams({QStringLiteral("USER NAME=bia")});
    EXPECT_EQ(quem(), QStringLiteral("BIA/BIA")) << "the user of the connection's parameters";
    c->setSessionUser(QStringLiteral("caio"));
    EXPECT_EQ(quem(), QStringLiteral("CAIO/CAIO")) << "the session's own user";
    {
        TransactionGuard guard(*c);
        c->setSessionUser(QStringLiteral("dora"));
        EXPECT_EQ(quem(), QStringLiteral("DORA/DORA"));
        guard.rollback();
    }
    EXPECT_EQ(quem(), QStringLiteral("CAIO/CAIO")) << "the user the rollback took back";
}

TEST_F(RoutineAnswers, ARoutineOutsideAReadOfTheStoredRowsRunsEveryTime)
{
    // DUAL is no stored table: nothing holds the rows' read between the calls.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(firstRow(*c, QStringLiteral("SELECT ZORVA_FIS.PKG_ITEM.PRECO(2) FROM DUAL")), std::vector<double>{20});
    EXPECT_EQ(runs, 3);
}

TEST_F(RoutineAnswers, ARoutineReplacedGivesItsOwnAnswers)
{
    const QString sql = QStringLiteral("SELECT ZORVA_FIS.PKG_ITEM.PRECO(2) FROM ZORVA_FIS.ITEM WHERE ID = 1");
    Query q(*c, sql);
    q.exec();
    ASSERT_TRUE(q.next()); // holds the read: the answer stays good
    EXPECT_EQ(firstRow(*c, sql), std::vector<double>{20});
    c->routines().addFromRows(kPreco, [](Connection&, RoutineArgs&) { return QVariant(99.0); });
    EXPECT_EQ(firstRow(*c, sql), std::vector<double>{99});
}

} // namespace
} // namespace zorva::db
