// The data grid over a long statement: it reads the rows it shows, and more as it scrolls.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/DBGrids.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

constexpr int kRows = 1000;
constexpr int kBatch = 100; // rows the dataset reads at open and at each fetch

class DBGridFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = db::Connection::open(QStringLiteral(":memory:"));
        db->execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(15,2))"));
        db::TransactionGuard guard(*db);
        for (int id = 1; id <= kRows; ++id)
            db::Query::run(*db, QStringLiteral("INSERT INTO ITEM VALUES (:ID, :VALOR)"),
                           {{QStringLiteral("ID"), id}, {QStringLiteral("VALOR"), id * 0.5}});
        guard.commit();
        ds.SetConnection(db.get());
        ds.SQL.SetText(QStringLiteral("SELECT ID, VALOR FROM ITEM ORDER BY ID"));
        source.SetDataSet(&ds);
        grid.setDataSource(&source);
        grid.resize(400, 200);
        grid.show();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    int shown() const { return grid.model()->rowCount(); }

    std::unique_ptr<db::Connection> db;
    db::Dataset ds;
    db::DataSource source;
    TDBGrid grid{nullptr, "DBGrid1"};
};

TEST_F(DBGridFetchTest, ReadsOnlyTheRowsItShowsUntilScrolled)
{
    ds.Open();
    settle();
    EXPECT_EQ(ds.FetchedRecordCount(), kBatch);
    EXPECT_EQ(shown(), kBatch);
    EXPECT_EQ(grid.CellText(99, 0), "100");

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(ds.FetchedRecordCount(), 2 * kBatch);
    EXPECT_EQ(shown(), 2 * kBatch);
    EXPECT_EQ(grid.CellText(150, 0), "151");
    EXPECT_EQ(ds.RecNo(), 1); // scrolling reads, it does not move the dataset
}

TEST_F(DBGridFetchTest, FollowsTheDatasetOntoRowsItReadsForSomeoneElse)
{
    ds.Open();
    settle();
    ds.SetRecNo(250);
    EXPECT_EQ(grid.currentIndex().row(), 249);
    EXPECT_GE(shown(), 250);

    ds.Last();
    EXPECT_EQ(shown(), kRows);
    EXPECT_EQ(grid.currentIndex().row(), kRows - 1);
}

TEST_F(DBGridFetchTest, WhoeverWalksItAndItsFootersSeeEveryRow)
{
    ds.Open();
    settle();
    EXPECT_EQ(grid.RowCount(), kRows);
    EXPECT_EQ(shown(), kRows);
    EXPECT_EQ(grid.CellText(kRows - 1, 0), "1000");

    ds.Close();
    ds.Open();
    grid.Columns(1).setFooter(fkSum);
    grid.Columns(0).setFooter(fkCount);
    settle();
    EXPECT_FALSE(ds.CanFetchMore());
    EXPECT_EQ(grid.FooterText(1), "250250");
    EXPECT_EQ(grid.FooterText(0), "1000");
    EXPECT_EQ(shown(), kRows);
}

} // namespace
} // namespace zorva::ui
