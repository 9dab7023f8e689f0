// Rows packed into one allocation give back exactly the values they were given: type, null-ness,
// a text's emptiness, a date's time of day and zone, texts beyond Latin-1 and rows too large
// for two-byte offsets.
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetRow.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

namespace zorva::db {
namespace {

std::string describe(const QVariant& v)
{
    return std::string(v.isValid() ? v.typeName() : "invalid") + (v.isNull() ? "(null)" : "") + ":"
        + v.toString().left(40).toStdString();
}

TEST(PackedRow, EveryKindOfValueComesBackAsGiven)
{
    const QDateTime local(QDate(2026, 3, 10), QTime(23, 59, 59, 250));
    const std::vector<QVariant> values = {
        QVariant(),
        QVariant(QString()),                       // a null text
        QVariant(QStringLiteral("")),              // an empty one
        QVariant(QStringLiteral("Transportes São José")),
        QVariant(QStringLiteral("Grüße – 運送 €")),   // beyond Latin-1
        QVariant(qint64(-9007199254740993)),
        QVariant(1234.5),
        QVariant(42),
        QVariant(true),
        QVariant(QByteArray("\x00\x01binary", 8)),
        QVariant(QByteArray()),
        QVariant(local),
        QVariant(QDateTime(QDate(2026, 1, 1), QTime(3, 0), Qt::UTC)),
        QVariant(QDateTime(QDate(2026, 1, 1), QTime(3, 0), Qt::OffsetFromUTC, -3 * 3600)),
        QVariant(QDateTime()),                     // an invalid date
        QVariant(QDate(2026, 2, 28)),              // a kind the row streams
        QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
    };
    const std::size_t offsetDate = 13;
    const PackedRow row(values);
    ASSERT_EQ(row.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QVariant back = row.at(i);
        EXPECT_EQ(back.typeId(), values[i].typeId()) << i << " " << describe(values[i]);
        EXPECT_EQ(back.isNull(), values[i].isNull()) << i << " " << describe(values[i]);
        EXPECT_EQ(back, values[i]) << i << " " << describe(values[i]) << " came back as " << describe(back);
    }
    EXPECT_EQ(row.at(11).toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(row.at(11).toDateTime().time().msec(), 250);
    EXPECT_EQ(row.at(12).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(row.at(offsetDate).toDateTime().offsetFromUtc(), -3 * 3600);
    EXPECT_EQ(row.at(offsetDate).toDateTime().time(), QTime(3, 0));
    EXPECT_EQ(row.unpack(), values);
    EXPECT_THROW(row.at(values.size()), std::out_of_range);
}

TEST(PackedRow, ChangesCopiesAndLargeRows)
{
    PackedRow row(std::size_t(3));
    EXPECT_EQ(row.unpack(), std::vector<QVariant>(3));
    const QString memo(70000, QChar(u'x')); // offsets no longer fit in two bytes
    row.set(1, memo);
    row.set(2, qint64(7));
    PackedRow copy = row;
    row.set(1, QStringLiteral("short"));
    EXPECT_EQ(copy.at(1).toString(), memo);
    EXPECT_EQ(copy.at(2).toLongLong(), 7);
    EXPECT_EQ(row.at(1).toString(), QStringLiteral("short"));
    EXPECT_EQ(row.at(2).toLongLong(), 7);
    EXPECT_FALSE(row.at(0).isValid());
}

// A row's block is about the size of its data: 300 mostly empty fields of a list take a few
// bytes each, not a variant's 32.
TEST(PackedRow, AWideMostlyEmptyRowStaysSmall)
{
    std::vector<QVariant> values(300);
    for (std::size_t i = 0; i < values.size(); i += 5)
        values[i] = i % 10 == 0 ? QVariant(QStringLiteral("TEXTO %1").arg(i)) : QVariant(double(i) * 1.5);
    const PackedRow row(values);
    EXPECT_LT(row.bytes(), values.size() * 4 + 60 * 10);
    EXPECT_EQ(row.unpack(), values);
}

// The dataset packs each value straight from the statement: what a field reads is exactly what
// the query reads, for every kind of column and expression.
TEST(PackedRow, ADatasetReadsWhatItsQueryReads)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE T (ID NUMBER(9), N NUMBER(15,2), R FLOAT, S VARCHAR2(40), D DATE, "
                              "C CLOB, B BLOB)"));
    const QDateTime noon(QDate(2026, 3, 10), QTime(12, 30, 15));
    const std::vector<std::pair<QString, QVariant>> rows[] = {
        {{"ID", 1}, {"N", 1234.5}, {"R", 0.1}, {"S", "ascii only"}, {"D", noon}, {"C", "memo"}, {"B", QByteArray("\x01\x02", 2)}},
        {{"ID", 2}, {"N", 7}, {"R", -2.5}, {"S", "São José – €"}, {"D", QDate(2026, 1, 1).startOfDay()}, {"C", "ção"}, {"B", QVariant()}},
        {{"ID", 3}, {"N", QVariant()}, {"R", QVariant()}, {"S", ""}, {"D", QVariant()}, {"C", QVariant()}, {"B", QVariant()}},
    };
    for (const auto& row : rows)
        Query::run(*c, QStringLiteral("INSERT INTO T VALUES (:ID, :N, :R, :S, :D, :C, :B)"), row);
    const QString sql = QStringLiteral(
        "SELECT T.*, D + 1 AMANHA, N * 2 DOBRO, S || '!' GRITO, LENGTH(S) TAMANHO, TRUNC(D) DIA FROM T ORDER BY ID");
    Query q(*c, sql);
    q.exec();
    Dataset ds;
    ds.SetConnection(c.get());
    ds.SQL.SetText(sql);
    ds.Open();
    int read = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++read) {
        ASSERT_TRUE(q.next());
        ASSERT_EQ(ds.FieldCount(), q.columnCount());
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant expected = q.value(i);
            const QVariant got = ds.Fields(i).Value();
            EXPECT_EQ(got.typeId(), expected.typeId()) << q.columnName(i).toStdString() << " row " << read;
            EXPECT_EQ(got, expected) << q.columnName(i).toStdString() << " row " << read << ": " << describe(got)
                                     << " against " << describe(expected);
        }
    }
    EXPECT_EQ(read, 3);
}

} // namespace
} // namespace zorva::db
