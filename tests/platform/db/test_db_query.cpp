// Query: parameters, typed values, column names and the Oracle semantics of values.
#include "database/TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QFile>
#include <gtest/gtest.h>
#include <ctime>

namespace zorva::db {
namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral(
            "CREATE TABLE ZORVA_FIS.DOC (id NUMBER(10) NOT NULL PRIMARY KEY, nome VARCHAR2(60), "
            "valor NUMBER(15,2), data DATE, xml CLOB, arquivo BLOB)"));
    }
    std::unique_ptr<Connection> c;
};

TEST_F(QueryTest, ColumnNamesAreUpperCaseUnlessQuoted)
{
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome) VALUES (1, 'a')"));
    Query q(*c, QStringLiteral("SELECT d.*, nome \"Nome\", COUNT(1) OVER () FROM ZORVA_FIS.DOC d"));
    q.exec();
    QStringList names;
    for (int i = 0; i < q.columnCount(); ++i)
        names << q.columnName(i);
    EXPECT_EQ(names.join(u',').toStdString(), "ID,NOME,VALOR,DATA,XML,ARQUIVO,Nome,COUNT(1) OVER ()");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("nome")).toString().toStdString(), "a") << "look-up ignores case";
    EXPECT_EQ(q.value(7).toInt(), 1) << "the row count beside each row";
    EXPECT_EQ(q.columnIndex(QStringLiteral("NOME")), 1);
    try {
        q.value(QStringLiteral("NADA"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("NADA")));
    }
}

TEST_F(QueryTest, DeclaredTypesGiveColumnTypes)
{
    Query q(*c, QStringLiteral("SELECT id, nome, valor, data, xml, arquivo, 1 + 1 FROM ZORVA_FIS.DOC"));
    q.exec();
    const std::vector<std::tuple<ColumnType, int, int>> expected = {
        {ColumnType::Integer, 10, 0}, {ColumnType::Text, 60, 0}, {ColumnType::Float, 15, 2},
        {ColumnType::Date, 0, 0},     {ColumnType::Clob, 0, 0},  {ColumnType::Blob, 0, 0},
        {ColumnType::Unknown, 0, 0}};
    for (int i = 0; i < q.columnCount(); ++i) {
        EXPECT_EQ(q.columnType(i), std::get<0>(expected[size_t(i)])) << i;
        EXPECT_EQ(q.columnSize(i), std::get<1>(expected[size_t(i)])) << i;
        EXPECT_EQ(q.columnScale(i), std::get<2>(expected[size_t(i)])) << i;
    }
}

TEST_F(QueryTest, TypedValuesRoundTrip)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString longText = QString(100000, u'x') + QStringLiteral("ção");
    const QByteArray bytes("\x00\x01\xff binary", 10);
    Query insert(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome, valor, data, xml, arquivo) "
                                    "VALUES (:id, :nome, :valor, :data, :xml, :arquivo)"));
    insert.bind(QStringLiteral("ID"), qint64(7));
    insert.bind(QStringLiteral("nome"), QStringLiteral("Conhecimento"));
    insert.bind(QStringLiteral(":Valor"), 1234.56);
    insert.bind(QStringLiteral("data"), when);
    insert.bind(QStringLiteral("xml"), longText);
    insert.bind(QStringLiteral("arquivo"), bytes);
    insert.exec();
    EXPECT_EQ(insert.rowsAffected(), 1);

    Query q(*c, QStringLiteral("SELECT id, nome, valor, data, xml, arquivo FROM ZORVA_FIS.DOC"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), QVariant(qint64(7)));
    EXPECT_EQ(q.value(1).toString().toStdString(), "Conhecimento");
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1234.56);
    EXPECT_EQ(q.value(3).toDateTime(), when);
    EXPECT_EQ(q.value(4).toString(), longText);
    EXPECT_EQ(q.value(5).toByteArray(), bytes);
    EXPECT_FALSE(q.next());
}

TEST_F(QueryTest, AStatementOfCommentsOnlyIsRefused)
{
    for (const char* sql : {"", "   ", "/* nada */", "-- nada\n"}) {
        SCOPED_TRACE(sql);
        Query q(*c, QString::fromLatin1(sql));
        EXPECT_THROW(q.exec(), DbError);
    }
}

TEST_F(QueryTest, EmptyStringIsNull)
{
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome) VALUES (1, :nome)"),
               {{QStringLiteral("nome"), QString(QLatin1String(""))}});
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome) VALUES (2, '')"));
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome) VALUES (3, SUBSTR('abc', 9))"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.DOC WHERE nome IS NULL")).toInt(), 3);
}

TEST_F(QueryTest, ParametersByNameEachOnceInOrder)
{
    Query q(*c, QStringLiteral("SELECT :b, :A, :b, ':c', :a FROM DUAL /* :e */"));
    EXPECT_EQ(q.parameterNames().join(u',').toStdString(), "B,A");
    q.bind(QStringLiteral("a"), 1);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull()) << "an unbound parameter is NULL";
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.boundValue(QStringLiteral("A")).toInt(), 1);

    q.bind(QStringLiteral("B"), QStringLiteral("again"));
    q.exec(); // same statement, new values
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString().toStdString(), "again");
}

TEST_F(QueryTest, LikeIsCaseSensitive)
{
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome) VALUES (1, 'Alfa'), (2, 'alfa'), (3, 'ALFA')"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.DOC WHERE nome LIKE 'al%'")).toInt(), 1);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.DOC WHERE UPPER(nome) LIKE 'AL%'")).toInt(), 3);
}

TEST_F(QueryTest, NumbersBoundAsTextCompareAsNumbers)
{
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, valor) VALUES (9, 15), (10, 100)"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT id FROM ZORVA_FIS.DOC WHERE valor = :v"),
                            {{QStringLiteral("v"), QStringLiteral("15")}}).toInt(), 9);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.DOC WHERE valor > :v"),
                            {{QStringLiteral("v"), QStringLiteral("20")}}).toInt(), 1);
}

TEST_F(QueryTest, DatesCompareWithSysdateArithmetic)
{
    const QDateTime now = Query::scalar(*c, QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, data) VALUES (1, :d1), (2, :d2), (3, SYSDATE - 31)"),
               {{QStringLiteral("d1"), now.addDays(-29)}, {QStringLiteral("d2"), now.addDays(-40)}});
    Query q(*c, QStringLiteral("SELECT id FROM ZORVA_FIS.DOC WHERE data >= SYSDATE - 30 ORDER BY id"));
    q.exec();
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    EXPECT_EQ(ids.join(u',').toStdString(), "1");
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime(),
              QDateTime(now.date(), QTime(0, 0)));
}

TEST_F(QueryTest, TextWrittenIntoDateColumnIsConverted)
{
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, data) VALUES (1, :d)"),
               {{QStringLiteral("d"), QStringLiteral("25/12/2023")}});
    Query::run(*c, QStringLiteral("UPDATE ZORVA_FIS.DOC SET data = '31/01/2024 10:30:00' WHERE id = 1"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT data FROM ZORVA_FIS.DOC")).toDateTime(),
              QDateTime(QDate(2024, 1, 31), QTime(10, 30)));
    EXPECT_THROW(Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, data) VALUES (2, '31/02/2024')")), DbError);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.DOC")).toInt(), 1);
}

// Switches the process to another local time zone for one test and puts the machine's back.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
        : had_(qEnvironmentVariableIsSet("TZ"))
        , saved_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray saved_;
};

// Each DATE keeps its wall-clock time and takes the UTC offset in force at that hour of its own
// day, whatever dates the result holds before it. A time the clocks skip when summer time begins
// takes the offset before the change, as mktime reads it.
TEST_F(QueryTest, DatesTakeTheOffsetOfTheirOwnHourAcrossSummerTimeChanges)
{
    struct Case {
        const char* zone;
        QDate date;
        QTime time;
        int offset;
    };
    const int h = 3600;
    const std::vector<Case> cases = {
        // Summer time ended at midnight of Feb 18 and began at midnight of Nov 4.
        {"America/Sao_Paulo", {2018, 2, 17}, {22, 30}, -2 * h},
        {"America/Sao_Paulo", {2018, 2, 18}, {0, 30}, -3 * h},
        {"America/Sao_Paulo", {2018, 7, 1}, {12, 0}, -3 * h},
        {"America/Sao_Paulo", {2018, 11, 3}, {23, 30}, -3 * h},
        {"America/Sao_Paulo", {2018, 11, 4}, {0, 30}, -3 * h}, // skipped
        {"America/Sao_Paulo", {2018, 11, 4}, {1, 30}, -2 * h},
        {"America/Sao_Paulo", {2018, 11, 4}, {12, 0}, -2 * h},
        // Changes at 2:00, inside the day.
        {"America/New_York", {2018, 3, 11}, {1, 30}, -5 * h},
        {"America/New_York", {2018, 3, 11}, {2, 30}, -5 * h}, // skipped
        {"America/New_York", {2018, 3, 11}, {3, 30}, -4 * h},
        {"America/New_York", {2018, 3, 11}, {23, 0}, -4 * h},
        {"America/New_York", {2018, 11, 4}, {0, 30}, -4 * h},
        {"America/New_York", {2018, 11, 4}, {3, 0}, -5 * h},
    };
    for (const char* zone : {"America/Sao_Paulo", "America/New_York"}) {
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(zone)))
            GTEST_SKIP() << "no time zone data for " << zone;
        const LocalZone local(zone);
        Query::run(*c, QStringLiteral("DELETE ZORVA_FIS.DOC"));
        std::vector<Case> rows;
        for (const Case& k : cases)
            if (qstrcmp(k.zone, zone) == 0)
                rows.push_back(k);
        for (size_t i = 0; i < rows.size(); ++i)
            // Bound as a wall-clock time: a skipped time has no local QDateTime.
            Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, data) VALUES (:id, :d)"),
                       {{QStringLiteral("id"), qint64(i)}, {QStringLiteral("d"), QDateTime(rows[i].date, rows[i].time, Qt::UTC)}});
        for (const char* order : {"ASC", "DESC"}) {
            Query q(*c, QStringLiteral("SELECT id, data FROM ZORVA_FIS.DOC ORDER BY id %1").arg(QLatin1String(order)));
            q.exec();
            while (q.next()) {
                const Case& k = rows[size_t(q.value(0).toInt())];
                const QDateTime read = q.value(1).toDateTime();
                const QDateTime direct = fromJulianDay(toJulianDay(QDateTime(k.date, k.time, Qt::UTC)));
                for (const QDateTime& dt : {read, direct}) {
                    const std::string where = std::string(zone) + " " + k.date.toString(Qt::ISODate).toStdString() + " "
                        + k.time.toString().toStdString() + " " + order;
                    EXPECT_EQ(dt.timeSpec(), Qt::OffsetFromUTC) << where;
                    EXPECT_EQ(dt.offsetFromUtc(), k.offset) << where;
                    EXPECT_EQ(dt.date(), k.date) << where;
                    EXPECT_EQ(dt.time(), k.time) << where;
                }
            }
        }
    }
}

TEST_F(QueryTest, ColumnsHoldWhatOracleWouldStore)
{
    Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, valor) VALUES (1, 1.005), (2, :v), (3, 2.5)"),
               {{QStringLiteral("v"), QStringLiteral("10,126")}});
    Query q(*c, QStringLiteral("SELECT valor FROM ZORVA_FIS.DOC ORDER BY id"));
    q.exec();
    std::vector<double> stored;
    while (q.next())
        stored.push_back(q.value(0).toDouble());
    EXPECT_EQ(stored, (std::vector<double>{1.01, 10.13, 2.5})) << "money is stored rounded to its decimals";

    const std::vector<std::pair<QString, const char*>> refused = {
        {QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id, nome) VALUES (4, :v)"), "ORA-12899"},
        {QStringLiteral("UPDATE ZORVA_FIS.DOC SET valor = 1e13 WHERE id = 1"), "ORA-01438"},
        {QStringLiteral("INSERT INTO ZORVA_FIS.DOC (id) VALUES (12345678901)"), "ORA-01438"}};
    for (const auto& [sql, error] : refused) {
        try {
            Query::run(*c, sql, {{QStringLiteral("v"), QString(61, u'x')}});
            ADD_FAILURE() << sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(error))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String("\"ZORVA_FIS\".\"DOC\""))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.DOC")).toInt(), 3);
}

TEST_F(QueryTest, ReadOnlyIsCheckedByTheDatabase)
{
    EXPECT_TRUE(Query::isReadOnly(*c, QStringLiteral("SELECT * FROM ZORVA_FIS.DOC")));
    EXPECT_FALSE(Query::isReadOnly(*c, QStringLiteral("DELETE ZORVA_FIS.DOC")));
    EXPECT_FALSE(Query::isReadOnly(*c, QStringLiteral("BEGIN NULL; END;")));
}

TEST(Dictionary, AllTabColumnsListsTheSchemaTables)
{
    test::TestDatabase db;
    Query q(db, QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, NULLABLE FROM ALL_TAB_COLUMNS "
                               "WHERE OWNER = 'ZORVA_FIS' AND TABLE_NAME = 'EMPRESA' ORDER BY COLUMN_ID"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "CODIGO_EMPRESA");
    EXPECT_EQ(q.value(1).toString().toStdString(), "NUMBER");
    EXPECT_EQ(q.value(2).toInt(), 4);
    EXPECT_EQ(q.value(3).toString().toStdString(), "N");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "RAZAO_SOCIAL");
    EXPECT_EQ(q.value(1).toString().toStdString(), "VARCHAR2");
}

TEST(TableFunctions, RowSourceReadInFromWithItsArguments)
{
    test::TestDatabase db;
    db.replaceRowSource(QStringLiteral("ZORVA_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO"),
                        {QStringLiteral("VALOR_TABELA"), QStringLiteral("PRODUTO")}, 3,
                        [](Connection&, const RoutineArgs& a) {
                            const double peso = argument(a, 2).isNull() ? 1 : argument(a, 2).toDouble();
                            return std::vector<Row>{{argument(a, 0).toDouble() * peso, argument(a, 1)},
                                                    {0.5, QStringLiteral("frete")}};
                        });
    Query q(db, QStringLiteral("SELECT VALOR_TABELA, PRODUTO FROM TABLE(zorva_ven.pkg_tabela_preco.ppl_tabela_preco(:t, :p, 2)) "
                               "ORDER BY VALOR_TABELA DESC"));
    q.bind(QStringLiteral("t"), 10);
    q.bind(QStringLiteral("p"), QStringLiteral("boi"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 20);
    EXPECT_EQ(q.value(1).toString().toStdString(), "boi");
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.next());

    db.replaceRowSource(QStringLiteral("ZORVA_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO"), {QStringLiteral("X")}, 0,
                        [](Connection&, const RoutineArgs&) -> std::vector<Row> {
                            throw DbError(QStringLiteral("ORA-20001: tabela vencida"));
                        });
    try {
        Query::scalar(db, QStringLiteral("SELECT X FROM TABLE(pkg_tabela_preco.ppl_tabela_preco())"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("tabela vencida"))) << e.message().toStdString();
    }
}

} // namespace
} // namespace zorva::db
