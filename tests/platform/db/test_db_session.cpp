// Connections and sessions: names, adopted handles, session-private tables, several connections
// on one file, database links, sequences.
#include "database/TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace zorva::db {
namespace {

// Runs Connection and Query against real SQLite databases, in memory where one connection is
// enough and in files where two must meet. The fixture here gives each test its own temporary
// directory, and connections held in a test body close before that directory is removed. The
// adoption tests also work on the raw sqlite3 handle, to see what a Connection leaves on it. Most
// other checks write through one connection and read through the same or another one, so the order
// of statements in a test is part of what it proves.
class FileDatabase : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

TEST(NamedConnections, FoundInAnyCaseNewestFirst)
{
    // Both connections carry the same name apart from case. The inner scope ends the second one's
    // life, so the lookup after it has to fall back to this one.
    auto first = Connection::open(QStringLiteral(":memory:"), QStringLiteral("Data_Base"));
    EXPECT_EQ(Connection::byName(QStringLiteral("data_base")), first.get());
    {
        auto second = Connection::open(QStringLiteral(":memory:"), QStringLiteral("DATA_BASE"));
        EXPECT_EQ(Connection::byName(QStringLiteral("Data_base")), second.get());
    }
    EXPECT_EQ(Connection::byName(QStringLiteral("Data_Base")), first.get()) << "a closed connection leaves the list";
    // Renaming takes the old name out of the lookup at once. With the second connection already
    // closed, nothing answers to it and the result is null.
    first->setName(QStringLiteral("Other"));
    EXPECT_EQ(Connection::byName(QStringLiteral("Data_Base")), nullptr);
}

TEST(Params, LinesNameEqualsValue)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    // Only the first equals sign splits a line, so "USER NAME=ana=b" gives the name "USER NAME"
    // and the value "ana=b". A name may contain a space.
    c->setParams({QStringLiteral("LANGUAGE=3"), QStringLiteral("USER NAME=ana=b"), QStringLiteral("EMPTY=")});
    EXPECT_EQ(c->param(QStringLiteral("language")).toStdString(), "3");
    EXPECT_EQ(c->param(QStringLiteral("USER NAME")).toStdString(), "ana=b");
    EXPECT_TRUE(c->param(QStringLiteral("EMPTY")).isEmpty());
    // An entry with no value is empty but not null, while a name never set is null. That
    // difference is how a caller tells the two apart.
    EXPECT_FALSE(c->param(QStringLiteral("EMPTY")).isNull());
    EXPECT_TRUE(c->param(QStringLiteral("MISSING")).isNull());
}

TEST(AdoptedHandles, AreNeverClosedByTheAdopter)
{
    test::TestDatabase host;
    host.insert(QStringLiteral("zorva.zorva_session"), {{"name", "*BDE*LANGUAGE"}, {"c_value", "2"}, {"n_value", 1}});
    sqlite3* handle = host.connection().handle();
    {
        auto module = Connection::adopt(handle, QStringLiteral("Module"));
        EXPECT_FALSE(module->ownsHandle());
        EXPECT_EQ(Query::scalar(*module, QStringLiteral("SELECT c_value FROM zorva.zorva_session")).toString().toStdString(), "2")
            << "the session's private rows are the handle's";
        // Releasing detaches the module from the handle without closing it. Statements then throw
        // until a handle is attached again, after which the dialect's functions work as before.
        module->release();
        EXPECT_FALSE(module->isConnected());
        EXPECT_THROW(Query::scalar(*module, QStringLiteral("SELECT 1 FROM DUAL")), DbError);
        module->attachHandle(handle);
        EXPECT_EQ(Query::scalar(*module, QStringLiteral("SELECT NVL(NULL, 4) FROM DUAL")).toInt(), 4);
    }
    EXPECT_EQ(host.scalar(QStringLiteral("SELECT NVL(NULL, 5) FROM DUAL")).toInt(), 5)
        << "the host's connection and its functions outlive the adopter";
}

// Goes straight to SQLite, past the translation a Connection does, so the outcome depends on what
// is registered on the handle itself. Any SQLite error, an unknown function included, gives false.
bool runs(sqlite3* handle, const char* sql)
{
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

TEST(AdoptedHandles, LeaveNothingBehindWhenTheLastAdopterGoes)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    {
        auto module = Connection::adopt(raw);
        // SQLite has no NVL of its own, so this succeeds only because adopting the handle
        // registered one.
        EXPECT_TRUE(runs(raw, "SELECT NVL(1, 2)"));
    }
    EXPECT_FALSE(runs(raw, "SELECT NVL(1, 2)")) << "no function may point into a connection that is gone";
    // The adopter never owned the handle, so the test that opened it closes it.
    sqlite3_close(raw);
}

TEST(AdoptedHandles, InstallAgainWhenSomeoneElseRegisteredOverUs)
{
    // Another copy of this layer (the host's, beside the module's) registers its own functions
    // on the same handle; ours come back before our next statement.
    test::TestDatabase db;
    auto stranger = [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, -1); };
    sqlite3* handle = db.connection().handle();
    // SQLite replaces a function registered again with the same name, argument count and encoding.
    // From here on these two names answer -1 on the handle.
    sqlite3_create_function_v2(handle, "zorva_sentinel", 0, SQLITE_UTF8, nullptr, stranger, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "NVL", 2, SQLITE_UTF8, nullptr, stranger, nullptr, nullptr, nullptr);
    // The answer 5 shows that NVL was put back before the statement ran; the stranger's version
    // would have given -1.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NVL(NULL, 5) FROM DUAL")).toInt(), 5);
}

TEST_F(FileDatabase, SessionsOnOneFileShareCommitsButNotPrivateTables)
{
    auto a = Connection::open(file("erp.db"));
    a->execute(QStringLiteral(
        "CREATE TABLE ZORVA.T (A NUMBER);"
        "CREATE GLOBAL TEMPORARY TABLE ZORVA.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER, DATA DATE) ON COMMIT PRESERVE ROWS"));
    auto b = a->openSession();
    EXPECT_EQ(b->path(), a->path());
    // Both sessions use the key 15 in the private table. Sums of 1 and 2, rather than 3 in each,
    // show that neither sees the other's row.
    Query::run(*a, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (15, 1)"));
    // The date text is read day first, so '01/02/2024' is stored as 1 February 2024 at midnight.
    Query::run(*b, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO, DATA) VALUES (15, 2, '01/02/2024')"));
    EXPECT_EQ(Query::scalar(*a, QStringLiteral("SELECT SUM(NUMERO) FROM ZORVA.CLAUSULA_IN")).toInt(), 1);
    EXPECT_EQ(Query::scalar(*b, QStringLiteral("SELECT SUM(NUMERO) FROM ZORVA.CLAUSULA_IN")).toInt(), 2);
    EXPECT_EQ(Query::scalar(*b, QStringLiteral("SELECT DATA FROM ZORVA.CLAUSULA_IN")).toDateTime(),
              QDateTime(QDate(2024, 2, 1), QTime(0, 0)));

    // The explicit transaction keeps the insert pending, so the other session counts 0 rows before
    // the commit and 1 after it.
    a->startTransaction();
    Query::run(*a, QStringLiteral("INSERT INTO ZORVA.T (A) VALUES (1)"));
    EXPECT_EQ(Query::scalar(*b, QStringLiteral("SELECT COUNT(*) FROM ZORVA.T")).toInt(), 0) << "not yet committed";
    a->commit();
    EXPECT_EQ(Query::scalar(*b, QStringLiteral("SELECT COUNT(*) FROM ZORVA.T")).toInt(), 1);
}

TEST(Catalog, ObjectsAreFoundByTheirOracleNames)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral(
        "CREATE TABLE ZORVA_FIS.NOTA (ID NUMBER);"
        "CREATE INDEX ZORVA_FIS.IX_NOTA ON ZORVA_FIS.NOTA (ID);"
        "CREATE OR REPLACE VIEW ZORVA_FIS.V_NOTA AS SELECT ID FROM ZORVA_FIS.NOTA;"
        "CREATE SEQUENCE ZORVA_FIS.SQ_NOTA;"
        "CREATE GLOBAL TEMPORARY TABLE ZORVA.CHAVES (CHAVE NUMBER) ON COMMIT PRESERVE ROWS;"
        "CREATE TABLE AVULSA (ID NUMBER)"));
    // Case does not matter, and a table created without a schema is also found under SYS.
    for (const char* name : {"ZORVA_FIS.NOTA", "zorva_fis.nota", "ZORVA_FIS.IX_NOTA", "ZORVA_FIS.V_NOTA",
                             "ZORVA_FIS.SQ_NOTA", "ZORVA.CHAVES", "AVULSA", "SYS.AVULSA"})
        EXPECT_TRUE(c->hasObject(QLatin1String(name))) << name;
    // A schema has to match: NOTA exists in ZORVA_FIS, so neither ZORVA.NOTA nor the bare name
    // finds it.
    for (const char* name : {"ZORVA_FIS.OUTRA", "ZORVA.NOTA", "ZORVA_FIS.SQ_OUTRA", "NOTA"})
        EXPECT_FALSE(c->hasObject(QLatin1String(name))) << name;
    EXPECT_THROW(c->openSession(), DbError) << "no other session reaches an in-memory database";
}

TEST_F(FileDatabase, LinkReadsAndWritesTheAttachedFile)
{
    {
        // The inner scope closes this connection before the file is attached below, so the link
        // reads what was left on disk.
        auto master = Connection::open(file("master.db"));
        master->execute(QStringLiteral("CREATE TABLE ZORVA_VEN.ITEM_PEDIDO_LOTE (ID NUMBER, PESO NUMBER)"));
        Query::run(*master, QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO_LOTE VALUES (1, 10.5)"));
    }
    auto local = Connection::open(file("local.db"));
    local->attachLink(QStringLiteral("master"), file("master.db"));
    EXPECT_TRUE(local->hasLink(QStringLiteral("MASTER")));
    Query::run(*local, QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO_LOTE@MASTER (ID, PESO) VALUES (2, 4)"));
    // 10.5 from the file's own connection plus 4 written through the link gives 14.5. The link's
    // name is matched in any case.
    EXPECT_DOUBLE_EQ(Query::scalar(*local, QStringLiteral("SELECT SUM(PESO) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE@Master")).toDouble(), 14.5);
    try {
        Query::scalar(*local, QStringLiteral("SELECT * FROM ZORVA_VEN.ITEM_PEDIDO_LOTE@FILIAL"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("FILIAL")));
    }
}

class Sequences : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE SEQUENCE ZORVA_FIN.SQ_TITULO START WITH 100 INCREMENT BY 10 NOCACHE;"
                                  "CREATE SEQUENCE ZORVA_FIS.SQ_CTE"));
    }
    // Runs the statement on every call, so each NEXTVAL passed here advances the sequence.
    qint64 value(const char* sql) { return Query::scalar(*c, QString::fromLatin1(sql)).toLongLong(); }
    std::unique_ptr<Connection> c;
};

TEST_F(Sequences, NextvalIncrementsCurrvalRepeats)
{
    // Has to come before any NEXTVAL on this connection, since the first one gives CURRVAL a
    // value.
    EXPECT_THROW(value("SELECT ZORVA_FIN.SQ_TITULO.CURRVAL FROM DUAL"), DbError) << "no NEXTVAL yet in this session";
    // The first NEXTVAL is the start value itself, 100; the increment of 10 applies from the
    // second, giving 110.
    EXPECT_EQ(value("SELECT ZORVA_FIN.SQ_TITULO.NEXTVAL FROM DUAL"), 100);
    EXPECT_EQ(value("SELECT sq_titulo.nextval FROM DUAL"), 110) << "without schema, like a synonym";
    EXPECT_EQ(value("SELECT ZORVA_FIN.SQ_TITULO.CURRVAL FROM DUAL"), 110);
    EXPECT_EQ(value("SELECT ZORVA_FIS.SQ_CTE.NEXTVAL FROM DUAL"), 1);
}

TEST_F(Sequences, UnknownOrDuplicateRaises)
{
    try {
        value("SELECT ZORVA_FIN.SQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ORA-02289")));
        EXPECT_TRUE(e.message().contains(QLatin1String("ZORVA_FIN.SQ_NADA")));
        // The error carries the statement as the caller wrote it, not its translated text.
        EXPECT_EQ(e.statement().toStdString(), "SELECT ZORVA_FIN.SQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL");
    }
    // SetUp already created this sequence, so creating it again must fail.
    EXPECT_THROW(c->execute(QStringLiteral("CREATE SEQUENCE ZORVA_FIS.SQ_CTE")), DbError);
}

TEST(PrivateTables, DeletedRowsLeaveNothingInTheirPages)
{
    // The host leaves the session's password in a private table for the module, which deletes
    // the row once read: its bytes must not stay behind in the freed space of the pages, even
    // where SQLite was built not to overwrite deleted content.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // Turns overwriting off for both schemas before the handle is adopted, so only what the
    // Connection does afterwards can clear the deleted bytes.
    sqlite3_exec(raw, "PRAGMA main.secure_delete = OFF; PRAGMA temp.secure_delete = OFF", nullptr, nullptr, nullptr);
    {
        auto c = Connection::adopt(raw, QStringLiteral("host"));
        c->execute(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ZORVA.ZORVA_SESSION (NAME VARCHAR2(100), "
                                  "C_VALUE VARCHAR2(4000), N_VALUE NUMBER) ON COMMIT PRESERVE ROWS"));
        Query::run(*c, QStringLiteral("INSERT INTO zorva.zorva_session (name, c_value, n_value) "
                                      "VALUES ('*BDE*USER NAME', 'ANA', 1), ('*BDE*PASSWORD', 'Segredo-8271', 2)"));
        Query::run(*c, QStringLiteral("delete zorva.zorva_session where name like '*BDE*%'"));
    }
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns its own allocated copy of the temp schema's pages, which the
    // caller must release with sqlite3_free.
    unsigned char* bytes = sqlite3_serialize(raw, "temp", &size, 0);
    ASSERT_NE(bytes, nullptr);
    // Copies the bytes, so the search below still works after the buffer is freed and the handle
    // closed.
    const QByteArray pages(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(raw);
    EXPECT_FALSE(pages.contains("Segredo-8271"));
}

TEST(Copies, OpenCopyHoldsSchemaRowsSequencesAndPrivateTables)
{
    auto source = Connection::open(QStringLiteral(":memory:"));
    source->execute(QStringLiteral("CREATE TABLE T (A NUMBER); INSERT INTO T VALUES (1); CREATE SEQUENCE S;"
                                   "CREATE GLOBAL TEMPORARY TABLE K (A NUMBER) ON COMMIT PRESERVE ROWS"));
    auto copy = Connection::openCopy(*source);
    // The copy starts with the source's row, so its sum becomes 1 + 2 = 3 while the source,
    // checked last, stays at 1.
    Query::run(*copy, QStringLiteral("INSERT INTO T VALUES (2)"));
    Query::run(*copy, QStringLiteral("INSERT INTO K VALUES (3)"));
    EXPECT_EQ(Query::scalar(*copy, QStringLiteral("SELECT SUM(A) FROM T")).toInt(), 3);
    EXPECT_EQ(Query::scalar(*copy, QStringLiteral("SELECT S.NEXTVAL FROM DUAL")).toInt(), 1);
    EXPECT_EQ(Query::scalar(*source, QStringLiteral("SELECT SUM(A) FROM T")).toInt(), 1);
}

} // namespace
} // namespace zorva::db
