// A second named connection on the same session: found by its own name, sharing rows and
// transactions with the first, and leaving the first usable when it goes.
#include "database/TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <gtest/gtest.h>

namespace zorva::db {
namespace {

TEST(SharedConnection, SecondNameSameRowsSameTransaction)
{
    auto main = Connection::open(QStringLiteral(":memory:"), QStringLiteral("Data_Base"));
    main->setParams({QStringLiteral("USER NAME=ANA")});
    main->execute(QStringLiteral("CREATE TABLE T (N NUMBER)"));
    {
        auto other = main->openShared(QStringLiteral("DBXConnection"));
        EXPECT_EQ(Connection::byName(QStringLiteral("dbxconnection")), other.get());
        EXPECT_EQ(Connection::byName(QStringLiteral("Data_Base")), main.get());
        EXPECT_EQ(other->param(QStringLiteral("USER NAME")).toStdString(), "ANA");

        {
            TransactionGuard guard(*other);
            Query::run(*other, QStringLiteral("INSERT INTO T (N) VALUES (1)"));
            EXPECT_TRUE(main->inTransaction()) << "one session: one transaction";
        }
        EXPECT_EQ(Query::scalar(*main, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0) << "rolled back for both";

        TransactionGuard guard(*other);
        Query::run(*other, QStringLiteral("INSERT INTO T (N) VALUES (2)"));
        guard.commit();
    }
    EXPECT_EQ(Connection::byName(QStringLiteral("DBXConnection")), nullptr);
    EXPECT_EQ(Query::scalar(*main, QStringLiteral("SELECT NVL(SUM(N), 0) + 1 FROM T")).toInt(), 3)
        << "the first connection keeps its handle and its SQL functions";
}

TEST(SharedConnection, RefusedWithoutSession)
{
    auto main = Connection::open(QStringLiteral(":memory:"));
    main->release();
    EXPECT_THROW(main->openShared(QStringLiteral("DBXConnection")), DbError);
}

} // namespace
} // namespace zorva::db
