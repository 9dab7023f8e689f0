// The schema files, the loader and the demo database file.
#include "database/TestDatabase.h"
#include "dbside/Database.h"
#include "dbside/SchemaLoader.h"
#include "dbside/demo/DemoDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Translator.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::dbside {
namespace {

using db::Query;

// The name under which a file's object lives: ZORVA_FIS/EMPRESA.sql -> ZORVA_FIS__EMPRESA.
QString objectOf(const QString& path)
{
    const QFileInfo info(path);
    const QString schema = info.dir().dirName().toUpper();
    const QString object = info.completeBaseName().toUpper();
    return db::isKnownSchema(schema) ? db::tableNameFor(schema, object) : object;
}

TEST(SchemaLoader, EveryFileCreatesItsObject)
{
    test::TestDatabase db;
    const QStringList files = schemaFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        const int found = db.scalar(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT name FROM sqlite_schema UNION ALL SELECT name FROM sqlite_temp_schema "
            "UNION ALL SELECT replace(NAME, '.', '__') FROM ZORVA_SEQUENCE) "
            "WHERE upper(name) = :n"), {{"n", objectOf(path)}}).toInt();
        EXPECT_EQ(found, 1) << path.toStdString();
    }
}

TEST(SchemaLoader, RunsAgainOnALoadedDatabaseWithoutTouchingIt)
{
    test::TestDatabase db;
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 7}, {"RAZAO_SOCIAL", "X"}});
    loadSchema(db);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.EMPRESA")), 1);
}

TEST(DemoDatabase, NewFileHoldsSchemaAndDemoRowsAndIsNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    {
        auto c = createDatabase(path, QStringLiteral("Host"));
        EXPECT_EQ(db::Connection::byName(QStringLiteral("host")), c.get());
        EXPECT_EQ(Query::scalar(*c, QStringLiteral("PRAGMA journal_mode")).toString().toStdString(), "wal");
    }
    EXPECT_THROW(createDatabase(path), db::DbError);

    auto reopened = db::Connection::open(path);
    loadSchema(*reopened); // what the host does on every start
    EXPECT_EQ(Query::scalar(*reopened, QStringLiteral("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"))
                  .toString().toStdString(), "TRANSPORTADORA DEMONSTRAÇÃO LTDA");
    EXPECT_EQ(Query::scalar(*reopened, QStringLiteral("SELECT username FROM ZORVA_RH.funcionario")).toString().toStdString(), kDemoUser);
    Query::run(*reopened, QStringLiteral("INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1)"));
    EXPECT_EQ(Query::scalar(*reopened, QStringLiteral("SELECT COUNT(*) FROM zorva.zorva_session")).toInt(), 1)
        << "the session table exists in every new session";
}

TEST(TestDatabase, IsTheDataBaseConnectionWhileItLives)
{
    {
        test::TestDatabase db;
        EXPECT_EQ(db::Connection::byName(QStringLiteral("DATA_BASE")), &db.connection());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT USER FROM DUAL")).toString().toStdString(), kDemoUser);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.EMPRESA")), 0) << "no rows but the test's own";
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 3}, {"RAZAO_SOCIAL", "Y"}});
    }
    EXPECT_EQ(db::Connection::byName(QStringLiteral("Data_Base")), nullptr);
    test::TestDatabase fresh;
    EXPECT_EQ(fresh.count(QStringLiteral("ZORVA_FIS.EMPRESA")), 0) << "each test starts empty";
}

} // namespace
} // namespace zorva::dbside
