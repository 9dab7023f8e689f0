// The module on the host's handle (opened by the host's own driver and adopted, as in
// production): a list with rows still to fetch waits on a reading handle of the layer's own on
// the same file, so the host's statements on its handle read today's database and write, while
// the list gives the rows it would have read whole at its open. What cannot read apart (a
// transaction of the handle, its temporary tables, a file without WAL) reads whole on it.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/RoutineRegistry.h"
#include "platform/db/TransactionGuard.h"
#include "main/CaseName.h"
#include "raw_driver.h"

#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

namespace zorva::db::dataset_test {
namespace {

constexpr int kRows = 250; // more than the rows a dataset reads at open

const QString kSelect = QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID");
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM ITEM");

QStringList walk(Dataset& ds)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values;
        for (int i = 0; i < ds.FieldCount(); ++i)
            values << ds.Fields(i).AsString();
        out << values.join(u':');
    }
    return out;
}

QStringList rowsAtOpen()
{
    QStringList rows;
    for (int id = 1; id <= kRows; ++id)
        rows << QStringLiteral("%1:N%1").arg(id);
    return rows;
}

sqlite3* openRaw(const QString& file, const char* journal)
{
    sqlite3* handle = nullptr;
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(handle, 10000);
    const QByteArray pragma = QByteArrayLiteral("PRAGMA journal_mode = ") + journal;
    raw(handle, pragma.constData());
    return handle;
}

// The host's handle on a file, adopted by the module; another workstation on the same file.
class ReadingHandle : public ::testing::Test {
public:
    void SetUp() override { open("wal"); }
    void TearDown() override
    {
        list.Close();
        another.reset();
        module.reset();
        if (host)
            sqlite3_close(host);
    }

    void open(const char* journal)
    {
        TearDown();
        ASSERT_TRUE(dir.isValid());
        host = openRaw(dir.filePath(QStringLiteral("host-%1.db").arg(QLatin1String(journal))), journal);
        ASSERT_NE(host, nullptr);
        module = Connection::adopt(host, QStringLiteral("reading-module"));
        module->execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(10))"));
        TransactionGuard guard(*module);
        for (int id = 1; id <= kRows; ++id)
            Query::run(*module, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (:ID, 'N' || :ID)"), {{QStringLiteral("ID"), id}});
        guard.commit();
        another = module->openSession(QStringLiteral("reading-another"));
    }

public:
    void openList(Dataset& ds, const QString& sql = kSelect)
    {
        ds.SetConnection(module.get());
        ds.SQL.SetText(sql);
        ds.Open();
    }

protected:
    // A checkpoint that must empty the log: it cannot while a read holds a moment older than
    // the last commit.
    int truncateLog()
    {
        sqlite3* checkpointer = nullptr;
        const QByteArray path = module->path().toUtf8();
        sqlite3_open_v2(path.constData(), &checkpointer, SQLITE_OPEN_READWRITE, nullptr);
        raw(checkpointer, "PRAGMA journal_mode"); // learns the file is in WAL mode
        int log = 0;
        int done = 0;
        const int rc = sqlite3_wal_checkpoint_v2(checkpointer, "main", SQLITE_CHECKPOINT_TRUNCATE, &log, &done);
        EXPECT_GE(log, 0) << "a checkpoint of a file in WAL mode";
        sqlite3_close(checkpointer);
        return rc;
    }

    QTemporaryDir dir;
    sqlite3* host = nullptr;
    std::unique_ptr<Connection> module;
    std::unique_ptr<Connection> another;
    Dataset list;
};

TEST_F(ReadingHandle, TheListWaitsWhileTheHostReadsOthersCommitsAndWrites)
{
    openList(list);
    ASSERT_TRUE(list.CanFetchMore());
    EXPECT_EQ(list.FetchedRecordCount(), 100) << "the rows wait";

    Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Outro')"));
    EXPECT_EQ(raw(host, "SELECT COUNT(*) FROM ITEM").value, kRows + 1) << "the host's read after another's commit";
    const RawResult write = raw(host, "INSERT INTO ITEM (ID, NOME) VALUES (902, 'Host')");
    EXPECT_EQ(write.code, SQLITE_DONE) << "the host's write: " << write.error.toStdString();
    EXPECT_EQ(list.FetchedRecordCount(), 100) << "nothing of the module's ran: the rows still wait";

    EXPECT_EQ(walk(list), rowsAtOpen()) << "the rows of its open";
    EXPECT_EQ(list.RecordCount(), kRows);
    EXPECT_EQ(Query::scalar(*module, kCount).toInt(), kRows + 2);
}

// Functions reading the session (its clock, user and values) and a routine that reads through
// its connection give on the reading handle what the adopted handle gives, read whole.
TEST_F(ReadingHandle, TheRowsAreThoseOfAReadWhole)
{
    module->routines().add(QStringLiteral("ZORVA_VEN.PKG_LEITURA.ROTULO"), [](Connection& c, RoutineArgs& args) {
        const QVariant nome = Query::scalar(c, QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :ID"),
                                            {{QStringLiteral("ID"), argument(args, 0)}});
        return QVariant(nome.toString() + u'/' + c.sessionValue(QStringLiteral("EMPRESA")).toString());
    });
    module->setClockOffset(-40 * 86400.0);
    module->setSessionUser(QStringLiteral("leitor"));
    module->setSessionValue(QStringLiteral("EMPRESA"), 7);
    const QString select = QStringLiteral(
        "SELECT I.ID, ZORVA_VEN.PKG_LEITURA.ROTULO(I.ID) ROTULO, TO_CHAR(SYSDATE, 'DD/MM/YYYY') HOJE, USER USUARIO, "
        "DECODE(MOD(I.ID, 2), 0, 'par', 'impar') PARIDADE, (SELECT COUNT(*) FROM DUAL) UM "
        "FROM ITEM I WHERE I.NOME LIKE 'N1%' OR I.ID > 200 ORDER BY I.ID");
    openList(list, select);
    ASSERT_TRUE(list.CanFetchMore()) << "the list must wait for the case to mean anything";

    Dataset whole;
    module->startTransaction(); // inside one the dataset reads on the adopted handle, whole
    openList(whole, select);
    EXPECT_FALSE(whole.CanFetchMore());
    const QStringList expected = walk(whole);
    module->rollback();

    ASSERT_GT(expected.size(), 100);
    EXPECT_EQ(expected.front(), QStringLiteral("1:N1/7:%1:LEITOR:impar:1")
                                    .arg(QDate::currentDate().addDays(-40).toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(walk(list), expected);
}

TEST_F(ReadingHandle, InsideATransactionTheListSeesItsWrites)
{
    const auto uncommitted = [](Dataset& ds) {
        ds.Last();
        return ds.Fields(1).AsString();
    };
    {
        TransactionGuard guard(*module);
        Query::run(*module, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Modulo')"));
        openList(list);
        EXPECT_FALSE(list.CanFetchMore()) << "read whole on the adopted handle";
        EXPECT_EQ(list.RecordCount(), kRows + 1);
        EXPECT_EQ(uncommitted(list), "Modulo");
        list.Close();
    }
    // The host's own transaction, begun through its driver.
    ASSERT_EQ(raw(host, "BEGIN").code, SQLITE_DONE);
    ASSERT_EQ(raw(host, "INSERT INTO ITEM (ID, NOME) VALUES (902, 'Host')").code, SQLITE_DONE);
    openList(list);
    EXPECT_FALSE(list.CanFetchMore());
    EXPECT_EQ(list.RecordCount(), kRows + 1);
    EXPECT_EQ(uncommitted(list), "Host");
    list.Close();
    ASSERT_EQ(raw(host, "ROLLBACK").code, SQLITE_DONE);
}

TEST_F(ReadingHandle, TheModulesWriteHasTheWaitingRowsReadFirst)
{
    openList(list);
    ASSERT_TRUE(list.CanFetchMore());
    Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (900, 'Outro')"));
    ASSERT_EQ(truncateLog(), SQLITE_BUSY) << "the waiting list holds its moment of the log";

    Query::run(*module, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Modulo')"));
    EXPECT_EQ(truncateLog(), SQLITE_OK) << "the list read its rest before the write";
    EXPECT_EQ(walk(list), rowsAtOpen());
}

// The host commits on its own handle: the module's next list reads today's database, not the
// moment of the list still waiting on the reading handle.
TEST_F(ReadingHandle, TheHostsCommitShowsToTheNextList)
{
    openList(list);
    ASSERT_TRUE(list.CanFetchMore());
    ASSERT_EQ(raw(host, "INSERT INTO ITEM (ID, NOME) VALUES (901, 'Host')").code, SQLITE_DONE);

    Dataset next;
    openList(next);
    EXPECT_EQ(next.RecordCount(), kRows + 1) << "the list opened after the host's commit";
    EXPECT_EQ(walk(list), rowsAtOpen()) << "the list open all along";
    list.Refresh();
    EXPECT_EQ(list.RecordCount(), kRows + 1);
}

// A statement of the host's own stepping on the handle holds the moment it began: the list
// reads that moment, read whole on the handle, as it always did.
TEST_F(ReadingHandle, AStatementSteppingOnTheHandleKeepsTheListOnIt)
{
    sqlite3_stmt* stepping = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(host, "SELECT ID FROM ITEM ORDER BY ID", -1, &stepping, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stepping), SQLITE_ROW);
    Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Outro')"));

    openList(list);
    EXPECT_FALSE(list.CanFetchMore());
    EXPECT_EQ(walk(list), rowsAtOpen()) << "the moment the host's statement holds";
    list.Close();
    sqlite3_finalize(stepping);

    openList(list);
    EXPECT_TRUE(list.CanFetchMore());
    EXPECT_EQ(list.RecordCount(), kRows + 1);
}

// The read-only mode refuses every statement but reads on the handle: the watch over others'
// commits runs none there.
TEST_F(ReadingHandle, TheReadOnlyModeReadsOthersCommitsWhileAListWaits)
{
    openList(list);
    ASSERT_TRUE(list.CanFetchMore());
    Query::run(*another, QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (901, 'Outro')"));
    {
        const ReadOnlyScope readOnly(*module);
        EXPECT_EQ(Query::scalar(*module, kCount).toInt(), kRows + 1);
        Dataset other;
        openList(other);
        EXPECT_EQ(other.RecordCount(), kRows + 1);
    }
    EXPECT_EQ(walk(list), rowsAtOpen());
}

// A linked file and a file the host attached itself read on the reading handle under their
// names; their commits show to the next list.
TEST_F(ReadingHandle, LinkedAndAttachedFilesReadApart)
{
    auto master = Connection::open(dir.filePath(QStringLiteral("master.db")));
    master->execute(QStringLiteral("CREATE TABLE ZORVA_VEN.LOTE (ID NUMBER(10))"));
    {
        TransactionGuard guard(*master);
        for (int id = 1; id <= kRows; ++id)
            Query::run(*master, QStringLiteral("INSERT INTO ZORVA_VEN.LOTE (ID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
        guard.commit();
    }
    module->attachLink(QStringLiteral("MASTER"), dir.filePath(QStringLiteral("master.db")));
    sqlite3* extra = openRaw(dir.filePath(QStringLiteral("extra.db")), "wal");
    ASSERT_EQ(raw(extra, "CREATE TABLE EXTRA_ITEM (ID INTEGER)").code, SQLITE_DONE);
    ASSERT_EQ(raw(extra, "WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 250) "
                         "INSERT INTO EXTRA_ITEM SELECT X FROM N").code, SQLITE_DONE);
    const QByteArray attach = "ATTACH DATABASE '" + dir.filePath(QStringLiteral("extra.db")).toUtf8() + "' AS HOSTX";
    ASSERT_EQ(raw(host, attach.constData()).code, SQLITE_DONE);

    const QString linked = QStringLiteral("SELECT ID FROM ZORVA_VEN.LOTE@MASTER ORDER BY ID");
    const QString attached = QStringLiteral("SELECT ID FROM HOSTX.EXTRA_ITEM ORDER BY ID");
    for (const QString& select : {linked, attached}) {
        Dataset ds;
        openList(ds, select);
        EXPECT_TRUE(ds.CanFetchMore()) << select.toStdString();
        EXPECT_EQ(ds.FetchedRecordCount(), 100);
        EXPECT_EQ(ds.RecordCount(), kRows);
    }

    openList(list, attached);
    ASSERT_TRUE(list.CanFetchMore());
    Query::run(*master, QStringLiteral("INSERT INTO ZORVA_VEN.LOTE (ID) VALUES (901)"));
    ASSERT_EQ(raw(extra, "INSERT INTO EXTRA_ITEM VALUES (902)").code, SQLITE_DONE);
    for (const QString& select : {linked, attached}) {
        Dataset ds;
        openList(ds, select);
        EXPECT_EQ(ds.RecordCount(), kRows + 1) << "after the commit on its file: " << select.toStdString();
    }
    EXPECT_EQ(list.RecordCount(), kRows);
    list.Close();
    ASSERT_EQ(raw(host, "DETACH DATABASE HOSTX").code, SQLITE_DONE);
    sqlite3_close(extra);
}

// Where the rows cannot wait apart, the list reads them whole on the adopted handle: what it
// reads is the handle's own (its transaction, its temporary tables), or a wait would hold off
// the file's writers.
struct WholeCase {
    const char* name;
    bool waits;
    std::function<void(ReadingHandle&, sqlite3* host, Connection& module)> setUp;
    QString select = kSelect;
    int rows = kRows;
    // What the session sees once the list is open, where the case says more than where it read.
    std::function<void(Connection& module)> afterOpen = {};
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadingHandleWhole : public ReadingHandle, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(ReadingHandleWhole, WaitsOnlyWhereItReadsWhatAReadWholeWould)
{
    const WholeCase& c = GetParam();
    c.setUp(*this, host, *module);
    std::unique_ptr<ReadOnlyScope> readOnly;
    if (QLatin1String(c.name) == QLatin1String("TheReadOnlyMode"))
        readOnly = std::make_unique<ReadOnlyScope>(*module);
    openList(list, c.select);
    EXPECT_EQ(list.CanFetchMore(), c.waits);
    EXPECT_EQ(list.RecordCount(), c.rows);
    if (c.afterOpen)
        c.afterOpen(*module);
    // The host writes whatever the list does.
    readOnly.reset();
    const RawResult write = raw(host, "INSERT INTO ITEM (ID, NOME) VALUES (902, 'Host')");
    EXPECT_EQ(write.code, SQLITE_DONE) << write.error.toStdString();
}

const WholeCase kWholeCases[] = {
    {"AWalFile", true, [](ReadingHandle&, sqlite3*, Connection&) {}},
    {"AFileWithoutWal", false, [](ReadingHandle& t, sqlite3*, Connection&) { t.open("delete"); }},
    // The host made a temporary table of the name: the handle reads it, not the file's.
    {"AHostsTemporaryTableOfTheName", false,
     [](ReadingHandle&, sqlite3* host, Connection&) {
         raw(host, "CREATE TEMP TABLE ITEM (ID INTEGER, NOME TEXT)");
         raw(host, "INSERT INTO ITEM VALUES (1, 'Temporario')");
     },
     kSelect, 1},
    // A session-private table: its rows are the session's, copied to the reading handle.
    {"ASessionPrivateTable", true,
     [](ReadingHandle&, sqlite3*, Connection& module) {
         module.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ZORVA_VEN.RASCUNHO (ID NUMBER(10)) ON COMMIT PRESERVE ROWS"));
         Query::run(module, QStringLiteral("INSERT INTO ZORVA_VEN.RASCUNHO (ID) SELECT ID FROM ITEM"));
     },
     QStringLiteral("SELECT ID FROM ZORVA_VEN.RASCUNHO ORDER BY ID")},
    // One made after the reading handle opened, which has it not: read here.
    {"ASessionPrivateTableNewerThanTheReadingHandle", false,
     [](ReadingHandle& t, sqlite3*, Connection& module) {
         Dataset first;
         t.openList(first);
         module.execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ZORVA_VEN.RASCUNHO2 (ID NUMBER(10)) ON COMMIT PRESERVE ROWS"));
         Query::run(module, QStringLiteral("INSERT INTO ZORVA_VEN.RASCUNHO2 (ID) SELECT ID FROM ITEM"));
     },
     QStringLiteral("SELECT ID FROM ZORVA_VEN.RASCUNHO2 ORDER BY ID")},
    // A routine might read the host's temporary table, which the reading handle has not.
    {"ARoutineBesideAHostsTemporaryTable", false,
     [](ReadingHandle&, sqlite3* host, Connection& module) {
         raw(host, "CREATE TEMP TABLE HOST_RASCUNHO (ID INTEGER)");
         module.routines().add(QStringLiteral("ZORVA_VEN.PKG_LEITURA.UM"), [](Connection&, RoutineArgs&) { return QVariant(1); });
     },
     QStringLiteral("SELECT ID, ZORVA_VEN.PKG_LEITURA.UM() FROM ITEM ORDER BY ID")},
    // A routine that writes (an autonomous one, which a query may call) writes in the session:
    // the list runs here, and the session reads what each row's call wrote.
    {"ARoutineThatWrites", false,
     [](ReadingHandle&, sqlite3*, Connection& module) {
         module.execute(QStringLiteral("CREATE TABLE ZORVA_VEN.MARCA_LEITURA (ID NUMBER(10))"));
         module.routines().add(QStringLiteral("ZORVA_VEN.PKG_LEITURA.MARCA"), RoutineAccess::Autonomous,
                               [](Connection& c, RoutineArgs& a) {
                                   Query::run(c, QStringLiteral("INSERT INTO ZORVA_VEN.MARCA_LEITURA (ID) VALUES (:id)"),
                                              {{QStringLiteral("id"), argument(a, 0)}});
                                   return QVariant(1);
                               });
     },
     QStringLiteral("SELECT ID, ZORVA_VEN.PKG_LEITURA.MARCA(ID) FROM ITEM ORDER BY ID"), kRows,
     [](Connection& module) {
         EXPECT_EQ(Query::scalar(module, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.MARCA_LEITURA")).toInt(), kRows);
     }},
    {"ASequence", false,
     [](ReadingHandle&, sqlite3*, Connection& module) {
         module.execute(QStringLiteral("CREATE SEQUENCE ZORVA_VEN.SQ_LEITURA"));
     },
     QStringLiteral("SELECT ID, ZORVA_VEN.SQ_LEITURA.NEXTVAL FROM ITEM ORDER BY ID")},
    {"TheReadOnlyMode", false, [](ReadingHandle&, sqlite3*, Connection&) {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadingHandleWhole, ::testing::ValuesIn(kWholeCases), zorva::test::CaseName());

} // namespace
} // namespace zorva::db::dataset_test
