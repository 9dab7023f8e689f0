// Rows packed into one allocation give back exactly the values they were given: type, null-ness,
// a text's emptiness, a date's time of day and zone, texts beyond Latin-1 and rows too large
// for one- and two-byte offsets. A dataset's rows kept in its slabs and blocks of room keep their
// values and bookmarks through edits, deletions, insertions and reopening.
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetRow.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>
#include <malloc.h>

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
        // 64-bit integers on either side of what four bytes keep
        QVariant(qint64(0)),
        QVariant(qint64(-2147483648LL)),
        QVariant(qint64(2147483647LL)),
        QVariant(qint64(-2147483649LL)),
        QVariant(qint64(2147483648LL)),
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
    EXPECT_THROW(PackedRow().at(0), std::out_of_range);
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

// Offsets take one, two or four bytes as the row's data needs: rows on each side of each
// width come back whole, and so do their copies.
TEST(PackedRow, RowsOnEitherSideOfEachOffsetWidth)
{
    for (const int bytes : {0, 1, 254, 255, 256, 65534, 65535, 65536, 70000}) {
        // Three values: an integer (8 bytes), a text making up the rest, and a null.
        const int text = std::max(0, bytes - 8);
        const std::vector<QVariant> values = {QVariant(qint64(bytes)),
                                              text ? QVariant(QString(text, QChar(u'x'))) : QVariant(), QVariant()};
        const PackedRow row(values);
        EXPECT_EQ(row.unpack(), values) << bytes;
        const PackedRow copy = row;
        EXPECT_EQ(copy.unpack(), values) << bytes;
        EXPECT_EQ(copy.bytes(), row.bytes()) << bytes;
        PackedRow changed = row;
        changed.set(2, QStringLiteral("fim"));
        EXPECT_EQ(changed.at(2).toString(), QStringLiteral("fim")) << bytes;
        EXPECT_EQ(changed.at(1), values[1]) << bytes;
    }
}

// Dates packed from the statement keep their instant and their offset, whole minutes or not,
// and integers keep their 64-bit type whatever room they take.
TEST(PackedRow, ValuesPackedStraightFromTheStatementComeBackAsQueriesGiveThem)
{
    const qint64 at = QDateTime(QDate(2026, 3, 10), QTime(12, 30, 15, 250), Qt::UTC).toMSecsSinceEpoch();
    const int offsets[] = {0, -3 * 3600, 5 * 3600 + 1800, -(2 * 3600 + 57 * 60 + 8), 14 * 3600};
    const qint64 integers[] = {0, -2147483648LL, 2147483647LL, -2147483649LL, 2147483648LL};
    PackedRow::Builder builder;
    builder.start(2 * std::size(offsets));
    for (std::size_t k = 0; k < std::size(offsets); ++k) {
        builder.setInstant(2 * k, at, offsets[k]);
        builder.setInteger(2 * k + 1, integers[k]);
    }
    const PackedRow row = builder.build();
    for (std::size_t k = 0; k < std::size(offsets); ++k) {
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(at, Qt::OffsetFromUTC, offsets[k]);
        const QVariant date = row.at(2 * k);
        EXPECT_EQ(date.typeId(), QMetaType::QDateTime) << offsets[k];
        EXPECT_EQ(date.toDateTime(), expected) << offsets[k];
        EXPECT_EQ(date.toDateTime().offsetFromUtc(), offsets[k]);
        EXPECT_EQ(date.toDateTime().timeSpec(), expected.timeSpec()) << offsets[k];
        const QVariant integer = row.at(2 * k + 1);
        EXPECT_EQ(integer.typeId(), QMetaType::LongLong) << integers[k];
        EXPECT_EQ(integer.toLongLong(), integers[k]);
    }
    EXPECT_THROW(builder.start(70000), std::length_error); // no statement has so many columns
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

// A few thousand rows fill several slabs and blocks of the dataset's room, and a few are large
// enough for a block of their own. Edited rows pack into blocks of their own, deleted ones leave
// their slots to rows inserted after, and none of it shows in the values or the bookmarks.
TEST(DatasetRowStorage, RowsKeepTheirValuesAndBookmarksThroughEditsDeletionsAndInsertions)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE T (ID NUMBER(9) PRIMARY KEY, S VARCHAR2(100), M CLOB)"));
    constexpr int kRows = 5000;
    const auto textOf = [](int id) { return QStringLiteral("Linha %1 ").arg(id).repeated(1 + id % 7); };
    const auto memoOf = [](int id) { return id % 997 == 0 ? QString(20000 + id, QChar(u'm')) : QString(); };
    c->startTransaction();
    for (int id = 1; id <= kRows; ++id)
        Query::run(*c, QStringLiteral("INSERT INTO T VALUES (:ID, :S, :M)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("S"), textOf(id).left(100)}, {QStringLiteral("M"), memoOf(id)}});
    c->commit();

    Dataset ds;
    ds.SetConnection(c.get());
    ds.SQL.SetText(QStringLiteral("SELECT ID, S, M FROM T ORDER BY ID"));
    ds.SetCachedUpdates(true);
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), kRows);

    // What the view should hold: (id, text, memo), and the bookmark of each row.
    struct Expected {
        qint64 id;
        QString text;
        QString memo;
        Bookmark bookmark;
    };
    std::vector<Expected> expected;
    for (ds.First(); !ds.Eof(); ds.Next())
        expected.push_back({ds.Fields(0).AsInteger(), ds.Fields(1).AsString(), ds.Fields(2).AsString(), ds.GetBookmark()});
    for (const Expected& e : expected) {
        ASSERT_EQ(e.text, textOf(int(e.id)).left(100));
        ASSERT_EQ(e.memo, memoOf(int(e.id)));
    }

    const auto check = [&](const char* when) {
        ASSERT_EQ(ds.RecordCount(), int(expected.size())) << when;
        int i = 0;
        for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
            const Expected& e = expected[std::size_t(i)];
            ASSERT_EQ(ds.Fields(0).AsInteger(), e.id) << when << " row " << i;
            ASSERT_EQ(ds.Fields(1).AsString(), e.text) << when << " row " << i;
            ASSERT_EQ(ds.Fields(2).AsString(), e.memo) << when << " row " << i;
            ASSERT_EQ(ds.GetBookmark(), e.bookmark) << when << " row " << i;
        }
        for (std::size_t k = 0; k < expected.size(); k += 97) {
            ds.GotoBookmark(expected[k].bookmark);
            ASSERT_EQ(ds.Fields(0).AsInteger(), expected[k].id) << when;
        }
    };

    // Every seventh row edited: its values pack into a block of its own.
    for (std::size_t k = 0; k < expected.size(); k += 7) {
        ds.GotoBookmark(expected[k].bookmark);
        ds.Edit();
        expected[k].text = QStringLiteral("Editada %1").arg(expected[k].id);
        ds.Fields(1).SetAsString(expected[k].text);
        ds.Post();
    }
    check("after the edits");

    // Every eleventh row deleted (it stays in the cache until committed), then the deletions
    // committed: their slots go to the rows inserted next.
    std::vector<Bookmark> deleted;
    for (std::size_t k = expected.size(); k-- > 0;) {
        if (k % 11)
            continue;
        ds.GotoBookmark(expected[k].bookmark);
        ds.Delete();
        deleted.push_back(expected[k].bookmark);
        expected.erase(expected.begin() + std::ptrdiff_t(k));
    }
    check("after the deletions");
    ds.CommitUpdates();
    for (int n = 0; n < 300; ++n) {
        const std::size_t at = std::size_t(n * 13) % expected.size();
        ds.GotoBookmark(expected[at].bookmark);
        ds.Insert();
        ds.Fields(0).SetAsInteger(100000 + n);
        ds.Fields(1).SetAsString(QStringLiteral("Nova %1").arg(n));
        ds.Post();
        expected.insert(expected.begin() + std::ptrdiff_t(at),
                        {100000 + n, QStringLiteral("Nova %1").arg(n), QString(), ds.GetBookmark()});
    }
    check("after the insertions");
    for (const Bookmark& gone : deleted)
        ASSERT_FALSE(ds.BookmarkValid(gone));

    // Reopened, the rows are the table's again, read into fresh room.
    ds.CancelUpdates();
    ds.Close();
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), kRows);
    int id = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++id;
        ASSERT_EQ(ds.Fields(0).AsInteger(), id);
        ASSERT_EQ(ds.Fields(1).AsString(), textOf(id).left(100));
        ASSERT_EQ(ds.Fields(2).AsString(), memoOf(id));
    }
}

// The heap a dataset holds for rows read from its statement is about their data: no allocation
// of its own per row, and everything goes back when it closes.
TEST(DatasetRowStorage, HeapHeldPerRowIsAboutTheRowsData)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE)"));
    constexpr int kRows = 20000;
    c->startTransaction();
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 1; i <= kRows; ++i)
        Query::run(*c, QStringLiteral("INSERT INTO ITEM VALUES (:ID, :NOME, :VALOR, :DATA)"),
                   {{QStringLiteral("ID"), qint64(i)}, {QStringLiteral("NOME"), QStringLiteral("Item %1").arg(i)},
                    {QStringLiteral("VALOR"), i * 1.25}, {QStringLiteral("DATA"), base.addDays(i % 365)}});
    c->commit();
    Dataset ds;
    ds.SetConnection(c.get());
    ds.SQL.SetText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM ORDER BY ID"));
    ds.Open();
    ds.Close();
    const auto heap = [] { return std::ptrdiff_t(mallinfo2().uordblks); };
    const std::ptrdiff_t before = heap();
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), kRows);
    const std::ptrdiff_t held = heap() - before;
    // About 33 bytes of values, 15 of their header, kinds and offsets, 24 of the row and 16 of the
    // two lists of rows: 88, and a little slack; a row or values in an allocation of their own
    // would add the allocator's 8 bytes and rounding, twice.
    EXPECT_LT(held / kRows, 100) << held / kRows << " bytes a row";
    ds.Close();
    EXPECT_LT(heap() - before, std::ptrdiff_t(64 * 1024));
}

} // namespace
} // namespace zorva::db
