// Fetching on demand: a dataset reads its first rows at open and more as they are asked for,
// and gives exactly the rows reading all of them at open would have given, whatever the session
// runs meanwhile.
#include "test_dataset_fixture.h"

#include "platform/db/TransactionGuard.h"
#include "main/CaseName.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

namespace zorva::db::dataset_test {
namespace {

constexpr int kRows = 250;   // two and a half batches
// The expected counts below are worked out from this number, so they hold while the dataset reads
// by the same step.
constexpr int kBatch = 100;  // rows a dataset reads at open and at each fetch

const QString kSelect = QStringLiteral("SELECT ID, NOME, VALOR FROM ITEM ORDER BY ID");

// NOME and VALOR follow from the ID, N250 and 375 for row 250, so a row read from the wrong place
// or after a change shows in its text.
void createItems(Connection& c, int count)
{
    c.execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(10), VALOR NUMBER(15,2))"));
    TransactionGuard guard(c);
    for (int id = 1; id <= count; ++id)
        Query::run(c, QStringLiteral("INSERT INTO ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), QStringLiteral("N%1").arg(id)},
                    {QStringLiteral("VALOR"), id * 1.5}});
    guard.commit();
}

// Every visible row as "ID:NOME:VALOR", walking from the first; the cursor is left at the end.
QStringList walk(Dataset& ds)
{
    QStringList out;
    // First() rewinds, so a caller may have moved before. Stepping past the last row read makes
    // Next() fetch, so the walk also drives the reading.
    for (ds.First(); !ds.Eof(); ds.Next())
        out << QStringLiteral("%1:%2:%3").arg(ds.Fields(0).AsString(), ds.Fields(1).AsString(), ds.Fields(2).AsString());
    return out;
}

// Gives the reference that other tests compare with: a separate dataset, read to the end before it
// is walked and gone on return.
QStringList rowsOf(Connection& c, const QString& sql)
{
    Dataset all;
    all.SetConnection(&c);
    all.SQL.SetText(sql);
    all.Open();
    all.FetchAll();
    return walk(all);
}

class DatasetFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = Connection::open(QStringLiteral(":memory:"));
        createItems(*db, kRows);
        expected = rowsOf(*db, kSelect);
        ds.SetConnection(db.get());
        ds.SQL.SetText(kSelect);
    }

    // Declared before ds, so it is destroyed after it and the raw pointer given to SetConnection()
    // does not dangle while ds is torn down.
    std::unique_ptr<Connection> db;
    Dataset ds;
    QStringList expected;
};

TEST_F(DatasetFetchTest, TheRowsBeforeAnyFetchAreEveryRowOfTheTable)
{
    // Checks the reference itself: were it empty, an empty walk would match it in the other tests.
    ASSERT_EQ(expected.size(), kRows);
    EXPECT_EQ(expected.front(), "1:N1:1,5");
    EXPECT_EQ(expected.back(), "250:N250:375");
}

// What the dataset says after an operation, and how many rows it has read by then.
struct FetchCase {
    const char* name;
    std::function<QString(Dataset&)> act;
    QString result;
    // Compared with FetchedRecordCount(), which follows the rows the dataset holds: a filter
    // leaves out those it hides, a delete takes one off and an append adds one.
    int fetched;
    bool more; // rows still left in the statement
};

class DatasetFetchCases : public DatasetFetchTest, public ::testing::WithParamInterface<FetchCase> {};

// Joins the ID and the record number, which counts from 1. They agree on the plain statement,
// ordered by ID, and part once a filter, a delete or an append comes in, as in 151@1.
QString here(Dataset& ds)
{
    return QStringLiteral("%1@%2").arg(ds.FieldByName(QStringLiteral("ID")).AsString()).arg(ds.RecNo());
}

// Each case starts on row 1 with 100 rows read. SetRecNo(150) can stop after the second batch,
// while RecordCount() and Last() cannot answer before the end.
const FetchCase kFetchCases[] = {
    {"Open", [](Dataset& ds) { return here(ds); }, "1@1", kBatch, true},
    {"MoveWithinTheBatch", [](Dataset& ds) { ds.MoveBy(kBatch - 1); return here(ds); }, "100@100", kBatch, true},
    {"NextPastTheBatch",
     [](Dataset& ds) {
         // Moves from row 1 to row 100, the last one read, so that Next() has to fetch instead of
         // reporting the end.
         ds.MoveBy(kBatch - 1);
         ds.Next();
         return here(ds) + (ds.Eof() ? " eof" : "");
     },
     "101@101", 2 * kBatch, true},
    {"MoveByPastTheEnd", [](Dataset& ds) { ds.MoveBy(1000); return here(ds) + (ds.Eof() ? " eof" : ""); }, "250@250 eof", kRows, false},
    {"RecordCount", [](Dataset& ds) { return QString::number(ds.RecordCount()); }, "250", kRows, false},
    {"Last", [](Dataset& ds) { ds.Last(); return here(ds) + (ds.Eof() ? " eof" : ""); }, "250@250 eof", kRows, false},
    {"SetRecNo", [](Dataset& ds) { ds.SetRecNo(150); return here(ds); }, "150@150", 2 * kBatch, true},
    {"SetRecNoPastTheEnd", [](Dataset& ds) { ds.SetRecNo(900); return here(ds); }, "250@250", kRows, false},
    {"LocateInALaterBatch",
     [](Dataset& ds) {
         const QString found = ds.Locate(QStringLiteral("ID"), 180) ? QStringLiteral("found ") : QString();
         return found + here(ds);
     },
     "found 180@180", 2 * kBatch, true},
    {"LocateOfNoRow",
     [](Dataset& ds) {
         const QString found = ds.Locate(QStringLiteral("ID"), 999) ? QStringLiteral("found ") : QString();
         return found + here(ds);
     },
     "1@1", kRows, false},
    {"Lookup", [](Dataset& ds) { return ds.Lookup(QStringLiteral("ID"), 230, QStringLiteral("NOME")).toString(); }, "N230", kRows, false},
    {"RowValue", [](Dataset& ds) { return ds.RowValue(120, 0).toString(); }, "121", 2 * kBatch, true},
    {"WalkSumsEveryRow",
     [](Dataset& ds) {
         // The IDs 1 to 250 add up to 250 * 251 / 2 = 31375; a batch skipped or read twice would
         // change the sum.
         qint64 sum = 0;
         for (ds.First(); !ds.Eof(); ds.Next())
             sum += ds.Fields(0).AsInteger();
         return QString::number(sum);
     },
     "31375", kRows, false},
    {"FilterCountsEveryRow",
     [](Dataset& ds) {
         // Keeps 50, 100, 150, 200 and 250. The whole statement is read to count them, yet the
         // fetched count is 5, as hidden rows are not in it.
         ds.SetOnFilterRecord([](Dataset& d) { return d.Fields(0).AsInteger() % 50 == 0; });
         ds.SetFiltered(true);
         return QString::number(ds.RecordCount());
     },
     "5", 5, false},
    {"FilterHidingTheFirstBatch",
     [](Dataset& ds) {
         // Hides the whole first batch, so the dataset must read on or it would look empty. The
         // second batch brings 151 to 200: 50 rows, with the third still unread.
         ds.SetOnFilterRecord([](Dataset& d) { return d.Fields(0).AsInteger() > 150; });
         ds.SetFiltered(true);
         return here(ds) + (ds.IsEmpty() ? " empty" : "");
     },
     "151@1", 50, true},
    {"AppendComesAfterEveryRow",
     [](Dataset& ds) {
         ds.SetCachedUpdates(true);
         // A new row goes after the last one, so the 150 rows left are read first and it becomes
         // record 251.
         ds.Append();
         ds.Fields(0).SetValue(999);
         ds.Post();
         return here(ds);
     },
     "999@251", kRows + 1, false},
    {"DeleteOfTheLastRowRead",
     [](Dataset& ds) {
         ds.SetCachedUpdates(true);
         // Stands on the last row read: once it is deleted, row 101 must be fetched to take its
         // place. That leaves 200 - 1 = 199 rows.
         ds.MoveBy(kBatch - 1);
         ds.Delete();
         return here(ds);
     },
     "101@100", 2 * kBatch - 1, true},
    {"RefreshKeepsThePlace",
     [](Dataset& ds) {
         ds.SetRecNo(180);
         ds.Refresh();
         return here(ds);
     },
     "180@180", 2 * kBatch, true},
};

TEST_P(DatasetFetchCases, ReadsWhatItNeedsAndGivesWhatAFullReadWould)
{
    ds.Open();
    EXPECT_EQ(GetParam().act(ds), GetParam().result);
    // A dataset that read everything at open would still give the right results, but would fail
    // here in the cases that expect rows left.
    EXPECT_EQ(ds.FetchedRecordCount(), GetParam().fetched);
    EXPECT_EQ(ds.CanFetchMore(), GetParam().more);
}

INSTANTIATE_TEST_SUITE_P(Operations, DatasetFetchCases, ::testing::ValuesIn(kFetchCases),
                         zorva::test::CaseName());

// A statement the session runs while the dataset still has rows left; `inTransaction`: the
// dataset was opened inside a transaction (and savepoint) that the statement ends.
struct Interruption {
    const char* name;
    bool inTransaction;
    std::function<void(Connection&)> run;
};

class DatasetFetchInterrupted : public DatasetFetchTest, public ::testing::WithParamInterface<Interruption> {};

// These run with 100 rows read and the rest still to come. Some alter or remove rows not yet read,
// one puts ID 0 ahead of them, and those marked true end the transaction or savepoint the rows
// were read in.
const Interruption kInterruptions[] = {
    {"Update", false, [](Connection& c) { Query::run(c, QStringLiteral("UPDATE ITEM SET NOME = 'X', VALOR = 0")); }},
    {"DeleteOfTheRowsLeft", false, [](Connection& c) { Query::run(c, QStringLiteral("DELETE FROM ITEM WHERE ID > 50")); }},
    {"Insert", false,
     [](Connection& c) { Query::run(c, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (0, 'Zero')")); }},
    {"Block", false,
     [](Connection& c) { Query::run(c, QStringLiteral("BEGIN UPDATE ITEM SET NOME = 'B' WHERE ID > 120; END;")); }},
    {"Script", false,
     [](Connection& c) {
         c.execute(QStringLiteral("UPDATE ITEM SET VALOR = 1; DELETE FROM ITEM WHERE ID = 249"));
     }},
    {"StartTransaction", false, [](Connection& c) { c.startTransaction(); }},
    {"SessionValue", false, [](Connection& c) { c.setSessionValue(QStringLiteral("ZORVA_TEST"), 1); }},
    {"ClockMoved", false, [](Connection& c) { c.setClockOffset(3600); }},
    {"RollbackOfTheTransaction", true, [](Connection& c) { c.rollback(); }},
    {"RollbackToTheSavepoint", true, [](Connection& c) { c.rollbackToSavepoint(QStringLiteral("FETCH_TEST")); }},
    {"ReleaseOfTheSavepoint", true, [](Connection& c) { c.releaseSavepoint(QStringLiteral("FETCH_TEST")); }},
    {"CommitOfTheTransaction", true, [](Connection& c) { c.commit(); }},
    {"RollbackAsAStatement", true, [](Connection& c) { Query::run(c, QStringLiteral("ROLLBACK")); }},
};

TEST_P(DatasetFetchInterrupted, StillGivesTheRowsAFullReadBeforeItWould)
{
    if (GetParam().inTransaction) {
        db->startTransaction();
        // The names T1 to T250 and the delete of 241 to 250 are not committed, so the reference is
        // read again here. A rollback undoes them in the table, but the dataset must go on giving
        // them.
        Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'T' || ID"));
        db->savepoint(QStringLiteral("FETCH_TEST"));
        Query::run(*db, QStringLiteral("DELETE FROM ITEM WHERE ID > 240"));
        expected = rowsOf(*db, kSelect);
        ASSERT_EQ(expected.size(), 240);
    }
    ds.Open();
    // Moves off row 1, so the check of record 11 below shows that the statement left the cursor
    // where it was.
    ds.MoveBy(10);
    ASSERT_TRUE(ds.CanFetchMore());
    GetParam().run(*db);
    EXPECT_EQ(ds.RecNo(), 11);
    EXPECT_EQ(walk(ds), expected);
    // StartTransaction and the two savepoint cases leave a transaction open, which ends here.
    db->rollback();
}

INSTANTIATE_TEST_SUITE_P(Statements, DatasetFetchInterrupted, ::testing::ValuesIn(kInterruptions),
                         zorva::test::CaseName());

TEST_F(DatasetFetchTest, ReadsOfTheSameSessionLeaveTheRowsUnread)
{
    ds.Open();
    EXPECT_EQ(Query::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), kRows);
    // The same text at once: the query gets a statement of its own, not the dataset's.
    EXPECT_EQ(rowsOf(*db, kSelect), expected);
    // A write makes the dataset read ahead, but a read changes nothing it still has to give, so it
    // stays at 100 rows.
    EXPECT_TRUE(ds.CanFetchMore());
    EXPECT_EQ(ds.FetchedRecordCount(), kBatch);
    EXPECT_EQ(walk(ds), expected);
}

TEST_F(DatasetFetchTest, TwoDatasetsOnTheSameStatementReadTurnByTurn)
{
    Dataset other;
    other.SetConnection(db.get());
    other.SQL.SetText(kSelect);
    ds.Open();
    other.Open();
    QStringList mine;
    QStringList theirs;
    ds.First();
    other.First();
    // Goes on until both are done, a row from each per round. With a shared cursor each would miss
    // rows the other took.
    while (!ds.Eof() || !other.Eof()) {
        if (!ds.Eof()) {
            mine << ds.Fields(0).AsString();
            ds.Next();
        }
        if (!other.Eof()) {
            theirs << other.Fields(0).AsString();
            other.Next();
        }
    }
    EXPECT_EQ(mine.size(), kRows);
    EXPECT_EQ(mine, theirs);
}

TEST_F(DatasetFetchTest, ClosedRefreshedOrDestroyedMidFetchItLetsTheStatementGo)
{
    ds.Open();
    ds.Close();
    EXPECT_FALSE(ds.CanFetchMore());
    ds.Open();
    EXPECT_EQ(walk(ds), expected);

    ds.Close();
    ds.Open();
    // Lands on row 151 with 200 rows read, so the refresh comes in mid-fetch and must restore the
    // place.
    ds.MoveBy(150);
    ds.Refresh();
    EXPECT_TRUE(ds.CanFetchMore());
    EXPECT_EQ(ds.RecNo(), 151);
    EXPECT_EQ(walk(ds), expected);

    {
        Dataset gone;
        gone.SetConnection(db.get());
        gone.SQL.SetText(kSelect);
        gone.Open();
        ASSERT_TRUE(gone.CanFetchMore());
    }
    // Nothing left of it for the write to finish.
    Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'Z' WHERE ID = 1"));
    EXPECT_EQ(rowsOf(*db, kSelect).front(), "1:Z:1,5");
}

TEST_F(DatasetFetchTest, ItsConnectionGoingItReadsTheRestFirst)
{
    auto copy = Connection::openCopy(*db);
    Dataset onCopy;
    onCopy.SetConnection(copy.get());
    onCopy.SQL.SetText(kSelect);
    onCopy.Open();
    ASSERT_TRUE(onCopy.CanFetchMore());
    // Destroys the connection with 150 rows still to read. They must be taken over before it goes,
    // as the walk has nothing to fetch from.
    copy.reset();
    EXPECT_EQ(walk(onCopy), expected);
}

TEST_F(DatasetFetchTest, ATypeTheLaterRowsTellIsTheTypeAFullReadGives)
{
    // The value 180.5 is in the second batch: the first 100 values are whole and make the field
    // Integer, and reading the rest turns it into Float.
    ds.SQL.SetText(QStringLiteral("SELECT ID, CASE WHEN ID = 180 THEN ID + 0.5 ELSE ID END AS MEDIDA FROM ITEM ORDER BY ID"));
    ds.Open();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("MEDIDA")).DataType(), FieldType::Integer);
    ds.FetchAll();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("MEDIDA")).DataType(), FieldType::Float);
}

TEST_F(DatasetFetchTest, CalculatedFieldsOfEveryBatch)
{
    ds.AddField(QStringLiteral("DOBRO"), FieldType::Integer, 0, FieldKind::Calculated);
    ds.OnCalcFields = [](Dataset& d) { d.FieldByName(QStringLiteral("DOBRO")).SetValue(d.Fields(0).AsInteger() * 2); };
    ds.Open();
    ds.SetRecNo(220);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO")).AsInteger(), 440);
}

TEST_F(DatasetFetchTest, RowsReadForAnotherWriteRunTheHandlersWhenAskedFor)
{
    int calculated = 0;
    ds.AddField(QStringLiteral("DOBRO"), FieldType::Integer, 0, FieldKind::Calculated);
    ds.OnCalcFields = [&](Dataset& d) {
        ++calculated;
        d.FieldByName(QStringLiteral("DOBRO")).SetValue(d.Fields(0).AsInteger() * 2);
    };
    ds.Open();
    EXPECT_EQ(calculated, kBatch);
    Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'X'"));
    EXPECT_EQ(calculated, kBatch); // read inside the write, not calculated there
    // The 150 rows read ahead for the update are kept aside and not counted until something asks
    // for them.
    EXPECT_EQ(ds.FetchedRecordCount(), kBatch);
    ds.Last();
    EXPECT_EQ(calculated, kRows);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO")).AsInteger(), 2 * kRows);
    EXPECT_EQ(walk(ds), expected);
}

TEST_F(DatasetFetchTest, AHandlerThatWritesHasTheRestReadFirst)
{
    // Row 50 is calculated during Open() and row 150 during the walk, so the handler writes inside
    // the first read in one round and inside a later fetch in the other.
    for (const int writingAt : {50, 150}) {
        SCOPED_TRACE(writingAt);
        // The round before left W in the names; this puts back the N1 to N250 that expected holds.
        Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'N' || ID"));
        Dataset calculated;
        calculated.SetConnection(db.get());
        calculated.SQL.SetText(kSelect);
        calculated.AddField(QStringLiteral("DOBRO"), FieldType::Integer, 0, FieldKind::Calculated);
        bool written = false;
        calculated.OnCalcFields = [&](Dataset& d) {
            const qint64 id = d.Fields(0).AsInteger();
            if (id == writingAt && !written) {
                // Set before the update runs, so a calculation started from within it cannot write
                // a second time.
                written = true;
                Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'W'"));
            }
            d.FieldByName(QStringLiteral("DOBRO")).SetValue(id * 2);
        };
        calculated.Open();
        EXPECT_EQ(walk(calculated), expected);
        EXPECT_TRUE(written);
        calculated.Last();
        EXPECT_EQ(calculated.FieldByName(QStringLiteral("DOBRO")).AsInteger(), 2 * kRows);
    }
}

// A file shared by two sessions, as two workstations share the database.
class DatasetFetchSessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mine = Connection::open(dir.filePath(QStringLiteral("fetch.db")));
        createItems(*mine, kRows);
        theirs = mine->openSession();
        expected = rowsOf(*mine, kSelect);
        ds.SetConnection(mine.get());
        ds.SQL.SetText(kSelect);
    }

    // Declared first and so destroyed last: its destructor removes the folder once both
    // connections to the file in it are gone.
    QTemporaryDir dir;
    std::unique_ptr<Connection> mine;
    std::unique_ptr<Connection> theirs;
    Dataset ds;
    QStringList expected;
};

TEST_F(DatasetFetchSessions, AnotherSessionsCommitShowsToTheNextReadAndNotToTheRowsLeft)
{
    ds.Open();
    ASSERT_TRUE(ds.CanFetchMore());
    EXPECT_EQ(Query::scalar(*mine, QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), kRows);
    EXPECT_TRUE(ds.CanFetchMore()); // nobody committed: reading on leaves it as it is

    Query::run(*theirs, QStringLiteral("DELETE FROM ITEM WHERE ID > 200"));
    Query::run(*theirs, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (300, 'Novo')"));
    // The session's next read sees the database as it is now, as it would have had the
    // dataset read every row at open.
    EXPECT_EQ(Query::scalar(*mine, QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 201);
    EXPECT_EQ(walk(ds), expected);
}

TEST_F(DatasetFetchSessions, ADatasetOpenedAfterAnotherSessionsCommitReadsItsRows)
{
    ds.Open();
    Query::run(*theirs, QStringLiteral("UPDATE ITEM SET NOME = 'Depois'"));
    Dataset later;
    later.SetConnection(mine.get());
    // The same text as ds on the same connection: sharing what ds has open would give this dataset
    // the old names.
    later.SQL.SetText(kSelect);
    later.Open();
    EXPECT_EQ(later.Fields(1).AsString(), "Depois");
    EXPECT_EQ(walk(ds), expected);
    EXPECT_EQ(later.RecordCount(), kRows);
}

TEST_F(DatasetFetchSessions, TheOtherSessionWritesWhileTheRowsAreLeft)
{
    ds.Open();
    theirs->startTransaction();
    Query::run(*theirs, QStringLiteral("UPDATE ITEM SET VALOR = 0"));
    theirs->commit();
    // The unfinished fetch does not hold up the other session's commit, nor does the commit end
    // it; the rows left still carry their old VALOR.
    EXPECT_TRUE(ds.CanFetchMore());
    EXPECT_EQ(walk(ds), expected);
}

} // namespace
} // namespace zorva::db::dataset_test
