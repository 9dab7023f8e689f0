// What a session sees while a list is open with rows still to fetch, on a database file in WAL
// mode as the host keeps it: the module's connection and the host's are two Connection objects
// on one handle (of one copy of this layer, or of two: the module library carries its own, and
// the host may read through its own driver), and another workstation (or the module's own
// session) is a second handle on the same file. Whoever commits, the session's next query and
// the next dataset it opens or refreshes see the commit, whoever runs them; the open list keeps
// the rows it had at its open; nobody's write fails for the list.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "platform/db/TransactionGuard.h"
#include "main/CaseName.h"
#include "second_copy/SecondCopy.h"
#include "raw_driver.h"
#include "main/TestLocations.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <sqlite3.h>

namespace zorva::db::dataset_test {
namespace {

constexpr int kRows = 250; // more than the rows a dataset reads at open

const QString kSelect = QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID");
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM ITEM");

// The connections of one process and of a second workstation.
enum class Who {
    Host,    // the handle's own Connection (the host's)
    Module,  // a second Connection object on the same handle, of the same copy of this layer
    Another, // another handle on the same file (another session or workstation)
};

QStringList walk(Dataset& ds)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.Fields(0).AsString() + u':' + ds.Fields(1).AsString();
    return out;
}

// kRows items, "N1" to "N250".
void createItems(Connection& c)
{
    c.execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(10))"));
    TransactionGuard guard(c);
    for (int id = 1; id <= kRows; ++id)
        Query::run(c, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (:ID, 'N' || :ID)"), {{QStringLiteral("ID"), id}});
    guard.commit();
}

// The list's rows as it read them at its open.
QStringList rowsAtOpen()
{
    QStringList rows;
    for (int id = 1; id <= kRows; ++id)
        rows << QStringLiteral("%1:N%1").arg(id);
    return rows;
}

struct SnapshotCase {
    const char* name;
    Who listOn;   // where the list with rows left is open
    Who writer;   // who writes the new rows and commits
    bool inTransaction; // the writer's explicit transaction, else a statement on its own
    Who readOn;   // where the next query, dataset and refresh run
};

class DatasetSnapshot : public ::testing::TestWithParam<SnapshotCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host = Connection::open(dir.filePath(QStringLiteral("snapshot.db")));
        ASSERT_EQ(Query::scalar(*host, QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
        createItems(*host);
        module = host->openShared(QStringLiteral("snapshot-module"));
        another = host->openSession(QStringLiteral("snapshot-another"));
    }

    Connection& of(Who who) const
    {
        switch (who) {
        case Who::Host: return *host;
        case Who::Module: return *module;
        case Who::Another: return *another;
        }
        return *host;
    }

    // Three rows added after the list opened, committed.
    void writeRows(Connection& writer, bool inTransaction)
    {
        const auto insert = [&writer] {
            for (int id = kRows + 1; id <= kRows + 3; ++id)
                Query::run(writer, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (:ID, 'Novo')"),
                           {{QStringLiteral("ID"), id}});
        };
        if (!inTransaction) {
            insert();
            return;
        }
        TransactionGuard guard(writer);
        insert();
        guard.commit();
    }

    void openOn(Dataset& ds, Who who)
    {
        ds.SetConnection(&of(who));
        ds.SQL.SetText(kSelect);
        ds.Open();
    }

    QTemporaryDir dir;
    std::unique_ptr<Connection> host;
    std::unique_ptr<Connection> module;
    std::unique_ptr<Connection> another;
};

TEST_P(DatasetSnapshot, TheNextReadSeesTheCommitAndTheOpenListKeepsItsRows)
{
    const SnapshotCase& c = GetParam();
    Dataset list;
    openOn(list, c.listOn);
    // A second list open before the write, refreshed after it, as a screen's grid is.
    Dataset other;
    openOn(other, c.readOn);
    ASSERT_TRUE(list.CanFetchMore()) << "the list must have rows left for the case to mean anything";
    ASSERT_TRUE(other.CanFetchMore());
    ASSERT_EQ(list.FetchedRecordCount(), 100);

    writeRows(of(c.writer), c.inTransaction);

    Connection& reader = of(c.readOn);
    EXPECT_EQ(Query::scalar(reader, kCount).toInt(), kRows + 3) << "a new query";
    EXPECT_EQ(Query::scalar(reader, QStringLiteral("SELECT MAX(ID) FROM ITEM")).toInt(), kRows + 3);

    Dataset opened;
    openOn(opened, c.readOn);
    EXPECT_EQ(opened.RecordCount(), kRows + 3) << "a dataset opened after the commit";
    opened.Last();
    EXPECT_EQ(opened.Fields(1).AsString(), "Novo");

    other.Refresh();
    EXPECT_EQ(other.RecordCount(), kRows + 3) << "a dataset refreshed after the commit";

    // The list that was open all along gives the rows it would have read at its open.
    EXPECT_EQ(walk(list), rowsAtOpen()) << "the open list's own rows";

    list.Refresh();
    EXPECT_EQ(list.RecordCount(), kRows + 3) << "the open list refreshed";
}

const SnapshotCase kSnapshotCases[] = {
    // Another workstation commits while a list of this process has rows left.
    {"AnotherCommitsListOnHostReadOnHost", Who::Host, Who::Another, false, Who::Host},
    {"AnotherCommitsListOnHostReadOnModule", Who::Host, Who::Another, false, Who::Module},
    {"AnotherCommitsListOnModuleReadOnHost", Who::Module, Who::Another, false, Who::Host},
    {"AnotherCommitsListOnModuleReadOnModule", Who::Module, Who::Another, false, Who::Module},
    {"AnotherCommitsATransactionListOnModuleReadOnHost", Who::Module, Who::Another, true, Who::Host},
    {"AnotherCommitsATransactionListOnHostReadOnModule", Who::Host, Who::Another, true, Who::Module},
    // The session itself writes while its list has rows left.
    {"HostWritesListOnHostReadOnHost", Who::Host, Who::Host, false, Who::Host},
    {"HostCommitsListOnModuleReadOnModule", Who::Module, Who::Host, true, Who::Module},
    {"ModuleCommitsListOnHostReadOnHost", Who::Host, Who::Module, true, Who::Host},
    {"ModuleWritesListOnModuleReadOnHost", Who::Module, Who::Module, false, Who::Host},
    // The list on the other handle: this session reads while that one keeps its list open.
    {"ListOnAnotherHostCommitsReadOnAnother", Who::Another, Who::Host, true, Who::Another},
    {"ListOnAnotherModuleWritesReadOnHost", Who::Another, Who::Module, false, Who::Host},
};

INSTANTIATE_TEST_SUITE_P(Sessions, DatasetSnapshot, ::testing::ValuesIn(kSnapshotCases), zorva::test::CaseName());

// --- the host working on the handle without this copy of the layer ------------------------------

// The host opened the database with its own driver and hands the handle to the module, which
// adopts it; the host goes on reading and writing on it while the module's list is open.
TEST(DatasetSnapshotHostDriver, TheHostSeesTheCommitAndWritesWhileTheModulesListIsOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = dir.filePath(QStringLiteral("host.db")).toUtf8();
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(handle, 10000);
    ASSERT_EQ(raw(handle, "PRAGMA journal_mode = WAL").code, SQLITE_ROW);
    {
        auto module = Connection::adopt(handle, QStringLiteral("snapshot-module"));
        createItems(*module);
        auto another = module->openSession(QStringLiteral("snapshot-another"));
        Dataset list;
        list.SetConnection(module.get());
        list.SQL.SetText(kSelect);
        list.Open();

        Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Outro')"));
        const RawResult count = raw(handle, "SELECT COUNT(*) FROM ITEM");
        EXPECT_EQ(count.value, kRows + 1) << "the host's read after another workstation's commit";
        const RawResult write = raw(handle, "INSERT INTO ITEM (ID, NOME) VALUES (902, 'Host')");
        EXPECT_EQ(write.code, SQLITE_DONE) << "the host's write: " << write.error.toStdString();

        EXPECT_EQ(walk(list), rowsAtOpen()) << "the module's list keeps the rows of its open";
        EXPECT_EQ(Query::scalar(*module, kCount).toInt(), kRows + 2);
    }
    sqlite3_close(handle);
}

// The module library with its own copy of this layer, as the host loads it.
class SecondCopy {
public:
    SecondCopy()
    {
        library_ = dlopen(zorva::test::location("ZORVA_DB_SECOND_COPY").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library_)
            return;
        adopt = reinterpret_cast<SecondCopyAdopt>(dlsym(library_, "secondCopyAdopt"));
        release = reinterpret_cast<SecondCopyRelease>(dlsym(library_, "secondCopyRelease"));
        openList = reinterpret_cast<SecondCopyOpenList>(dlsym(library_, "secondCopyOpenList"));
        closeList = reinterpret_cast<SecondCopyCloseList>(dlsym(library_, "secondCopyCloseList"));
        canFetchMore = reinterpret_cast<SecondCopyCanFetchMore>(dlsym(library_, "secondCopyCanFetchMore"));
        recordCount = reinterpret_cast<SecondCopyRecordCount>(dlsym(library_, "secondCopyRecordCount"));
        run = reinterpret_cast<SecondCopyRun>(dlsym(library_, "secondCopyRun"));
    }
    ~SecondCopy()
    {
        if (library_)
            dlclose(library_);
    }
    bool loaded() const { return adopt && release && openList && closeList && canFetchMore && recordCount && run; }

    // The first value of a query, or the rows a write touched; the failure's message otherwise.
    std::pair<qint64, QString> value(void* connection, const char* sql) const
    {
        long long result = 0;
        char error[512] = {};
        if (!run(connection, sql, &result, error, int(sizeof error)))
            return {-1, QString::fromUtf8(error)};
        return {result, {}};
    }

    SecondCopyAdopt adopt = nullptr;
    SecondCopyRelease release = nullptr;
    SecondCopyOpenList openList = nullptr;
    SecondCopyCloseList closeList = nullptr;
    SecondCopyCanFetchMore canFetchMore = nullptr;
    SecondCopyRecordCount recordCount = nullptr;
    SecondCopyRun run = nullptr;

private:
    void* library_ = nullptr;
};

class DatasetSnapshotTwoCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copy.loaded()) << dlerror();
        ASSERT_TRUE(dir.isValid());
        host = Connection::open(dir.filePath(QStringLiteral("copies.db")), QStringLiteral("snapshot-host"));
        createItems(*host);
        another = host->openSession(QStringLiteral("snapshot-another"));
        module = copy.adopt(host->handle());
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override
    {
        if (module)
            copy.release(module);
    }

    SecondCopy copy;
    QTemporaryDir dir;
    std::unique_ptr<Connection> host;
    std::unique_ptr<Connection> another;
    void* module = nullptr;
};

TEST_F(DatasetSnapshotTwoCopies, TheHostSeesTheCommitAndWritesWhileTheModulesListIsOpen)
{
    void* list = copy.openList(module, kSelect.toUtf8().constData());
    ASSERT_NE(list, nullptr);
    Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Outro')"));

    EXPECT_EQ(Query::scalar(*host, kCount).toInt(), kRows + 1) << "the host's read after another workstation's commit";
    try {
        Query::run(*host, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (902, 'Host')"));
    } catch (const DbError& e) {
        ADD_FAILURE() << "the host's write: " << e.message().toStdString();
    }
    EXPECT_EQ(copy.recordCount(list), kRows) << "the module's list keeps the rows of its open";
    EXPECT_EQ(copy.value(module, kCount.toUtf8().constData()).first, kRows + 2);
    copy.closeList(list);
}

TEST_F(DatasetSnapshotTwoCopies, TheModuleSeesTheCommitAndWritesWhileTheHostsListIsOpen)
{
    // The module has been at work on the handle before the host opens its list.
    ASSERT_EQ(copy.value(module, kCount.toUtf8().constData()).first, kRows);
    Dataset list;
    list.SetConnection(host.get());
    list.SQL.SetText(kSelect);
    list.Open();
    Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Outro')"));

    EXPECT_EQ(copy.value(module, kCount.toUtf8().constData()).first, kRows + 1)
        << "the module's read after another workstation's commit";
    const auto write = copy.value(module, "INSERT INTO ITEM (ID, NOME) VALUES (902, 'Modulo')");
    EXPECT_EQ(write.first, 1) << "the module's write: " << write.second.toStdString();
    EXPECT_EQ(walk(list), rowsAtOpen()) << "the host's list keeps the rows of its open";
    EXPECT_EQ(Query::scalar(*host, kCount).toInt(), kRows + 2);
}

// --- linked files ---------------------------------------------------------------------------------

class DatasetSnapshotLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mine = Connection::open(dir.filePath(QStringLiteral("local.db")));
        createItems(*mine);
        list.SetConnection(mine.get());
        list.SQL.SetText(kSelect);
    }
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    std::unique_ptr<Connection> mine;
    Dataset list;
};

TEST_F(DatasetSnapshotLinks, AnotherSessionsCommitOnTheLinkedFileShowsToTheNextRead)
{
    auto master = Connection::open(file("master.db"));
    master->execute(QStringLiteral("CREATE TABLE ZORVA_VEN.LOTE (ID NUMBER(10))"));
    Query::run(*master, QStringLiteral("INSERT INTO ZORVA_VEN.LOTE (ID) VALUES (1)"));
    mine->attachLink(QStringLiteral("MASTER"), file("master.db"));
    list.Open();
    ASSERT_TRUE(list.CanFetchMore());
    const QString linked = QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.LOTE@MASTER");
    ASSERT_EQ(Query::scalar(*mine, linked).toInt(), 1);

    Query::run(*master, QStringLiteral("INSERT INTO ZORVA_VEN.LOTE (ID) VALUES (2)"));
    EXPECT_EQ(Query::scalar(*mine, linked).toInt(), 2) << "the linked file as it is now";
    EXPECT_EQ(walk(list), rowsAtOpen());
}

TEST_F(DatasetSnapshotLinks, ALinkedFileWithoutWalIsNeverHeldByTheList)
{
    // A file another program keeps with a rollback journal: a read left open on it would hold
    // off that program's writes.
    const QByteArray path = file("journal.db").toUtf8();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(other, 200);
    ASSERT_EQ(raw(other, "CREATE TABLE ZORVA_VEN__LOTE (ID INTEGER)").code, SQLITE_DONE);
    mine->attachLink(QStringLiteral("DIARIO"), file("journal.db"));
    list.Open();
    EXPECT_EQ(Query::scalar(*mine, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.LOTE@DIARIO")).toInt(), 0);

    const RawResult write = raw(other, "INSERT INTO ZORVA_VEN__LOTE (ID) VALUES (1)");
    EXPECT_EQ(write.code, SQLITE_DONE) << "the other program's write: " << write.error.toStdString();
    EXPECT_EQ(walk(list), rowsAtOpen());
    EXPECT_EQ(Query::scalar(*mine, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.LOTE@DIARIO")).toInt(), 1);
    list.Close();
    sqlite3_close(other);
}

} // namespace
} // namespace zorva::db::dataset_test
