/*
 * Writes workbooks as .xlsx and .xls, reads them back through the Python reader and compares
 * cells, formats and widths with what went in. The tests on WorkbookFile run once per format, with
 * the writer function and file extension taken from the test parameter; those on XlsFile run for
 * .xls only and probe its size limits. Refused workbooks must raise OfficeError and leave the
 * target and its folder unchanged. The SheetAppendRow tests need neither files nor the reader:
 * they check how query values become cells.
 */
#include "platform/office/OfficeError.h"
#include "platform/office/Workbook.h"

#include "SpreadsheetReader.h"
#include "TestFiles.h"
#include "main/CaseName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace zorva::office {
namespace {

using testing::filesIn;
using testing::readBack;
using testing::readFile;
using testing::writeFile;
using ::testing::HasSubstr;

// xlrd's cell types
constexpr int Empty = 0, Text = 1, Number = 2, Date = 3, Boolean = 4;

// Builds the triple that the reader script emits for a cell, so expected and actual rows compare
// directly as JSON. The format stays empty for a General cell and for an empty one.
QJsonArray cell(int type, const QJsonValue& value, const QString& format = {})
{
    return QJsonArray{type, value, format};
}

struct Writer {
    const char* name;
    void (*write)(const Workbook&, const QString&);
    const char* extension;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the writer's name for the
// parameter instead of its raw bytes.
void PrintTo(const Writer& writer, std::ostream* os)
{
    *os << writer.name;
}

const Writer xlsx{"Xlsx", &writeXlsx, ".xlsx"};
const Writer xls{"Xls", &writeXls, ".xls"};

class WorkbookFile : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies can call readBack
        // without asking again.
        if (!testing::readerAvailable())
            GTEST_SKIP() << "/usr/bin/python3 with xlrd is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString& base = QStringLiteral("grid")) const
    {
        // The extension matters beyond the name: the reader script looks at it to choose how it
        // fetches formats and widths.
        return dir.filePath(base + QString::fromLatin1(GetParam().extension));
    }

    void write(const Workbook& workbook, const QString& target) const { GetParam().write(workbook, target); }

    QStringList filesInDir() const { return filesIn(dir.path()); }

    QTemporaryDir dir;
};

// A grid as the screens export it: typed columns filled from query values, plus a row of cells
// given directly, and a second, empty sheet under the default name.
Workbook gridWorkbook()
{
    Sheet sheet;
    sheet.name = QStringLiteral("Relatório");
    sheet.columns = {
        {QStringLiteral("Código"), CellType::Number, 8, {}},
        {QStringLiteral("Descrição"), CellType::Text, 30, {}},
        {QStringLiteral("Valor"), CellType::Number, 12, QStringLiteral("#,##0.00")},
        {QStringLiteral("Emissão"), CellType::Date, 12, {}},
        {QStringLiteral("Ativo"), CellType::Boolean, 0, {}},
    };
    sheet.appendRow({1, QStringLiteral("Frete São Paulo → Curitiba 📦"), 1234.5, QDate(2024, 2, 1), true});
    // The null in the text column must become an empty cell, and the time of day must survive in
    // the date column.
    sheet.appendRow({2, QVariant(), -0.125, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)), false});
    // Cells pushed straight into rows bypass the conversion by column type. 9.99 carries its own
    // format, 0.000, which must win over the column's #,##0.00.
    sheet.rows.push_back({Cell::number(3), Cell::text(QStringLiteral("x")), Cell::number(9.99, QStringLiteral("0.000")),
                          Cell::empty(), Cell::boolean(true)});
    // The second sheet has no name, so the writer has to supply one from its position: Sheet2.
    return Workbook{{sheet, Sheet{}}};
}

TEST_P(WorkbookFile, CellsComeBackWithTheirTypesValuesFormatsAndWidths)
{
    write(gridWorkbook(), path());
    const QJsonArray book = readBack(path());
    ASSERT_EQ(book.size(), 2);

    const QJsonObject sheet = book[0].toObject();
    EXPECT_EQ(sheet["name"].toString(), QStringLiteral("Relatório"));
    // Four rows come back for three written, because the column titles form the first. xlrd
    // reports booleans as 1 and 0, and the script turns dates into ISO text. The formats
    // dd/mm/yyyy and dd/mm/yyyy hh:mm:ss were not set in gridWorkbook; they come from the date
    // cells themselves.
    const QJsonArray expected{
        QJsonArray{cell(Text, "Código"), cell(Text, "Descrição"), cell(Text, "Valor"), cell(Text, "Emissão"), cell(Text, "Ativo")},
        QJsonArray{cell(Number, 1), cell(Text, "Frete São Paulo → Curitiba 📦"), cell(Number, 1234.5, "#,##0.00"),
                   cell(Date, "2024-02-01T00:00:00", "dd/mm/yyyy"), cell(Boolean, 1)},
        QJsonArray{cell(Number, 2), cell(Empty, ""), cell(Number, -0.125, "#,##0.00"),
                   cell(Date, "2024-02-29T13:45:30", "dd/mm/yyyy hh:mm:ss"), cell(Boolean, 0)},
        QJsonArray{cell(Number, 3), cell(Text, "x"), cell(Number, 9.99, "0.000"), cell(Empty, ""), cell(Boolean, 1)},
    };
    EXPECT_EQ(sheet["rows"].toArray(), expected);

    // A column without a stored width reads as 0 here and fails the comparison, since the smallest
    // expected width is 8 and the tolerance is 1.
    const QJsonObject widths = sheet["widths"].toObject();
    const std::map<QString, double> expectedWidths{{"0", 8}, {"1", 30}, {"2", 12}, {"3", 12}};
    for (const auto& [column, width] : expectedWidths)
        EXPECT_NEAR(widths[column].toDouble(), width, 1.0) << "column " << column.toStdString();
    // The fifth column was given width 0, which stands for no width of its own, so the file must
    // not store one.
    EXPECT_FALSE(widths.contains("4"));

    EXPECT_EQ(book[1].toObject()["name"].toString(), QStringLiteral("Sheet2"));
    EXPECT_TRUE(book[1].toObject()["rows"].toArray().isEmpty());
}

TEST_P(WorkbookFile, ReplacesAnExistingFileAndLeavesNothingBeside)
{
    writeFile(path(), "an older export");
    write(gridWorkbook(), path());
    EXPECT_EQ(readBack(path()).size(), 2);
    // Exactly one name in the folder shows that the writer cleaned up whatever it used on the way.
    EXPECT_EQ(filesInDir(), QStringList{QFileInfo(path()).fileName()});
}

struct Refusal {
    const char* label;
    Workbook workbook;
    const char* message;
};

Workbook oneSheet(const QString& name, const QString& text = QStringLiteral("a"))
{
    // No columns are set, so there is no title row and the text lands in row 1, column 1, the
    // place named by the message for overlong text.
    Sheet sheet;
    sheet.name = name;
    sheet.rows.push_back({Cell::text(text)});
    return Workbook{{sheet}};
}

Workbook twoSheets(const QString& first, const QString& second)
{
    Workbook w = oneSheet(first);
    w.sheets.push_back(oneSheet(second).sheets[0]);
    return w;
}

std::vector<Refusal> refusals()
{
    // The lengths sit one past the limit: 32 characters for a sheet name that may have 31, and
    // 32768 for a cell that may hold 32767. Names count as repeated regardless of case, and a
    // default name also collides with a given one: the unnamed second sheet would become Sheet2,
    // which the first already uses.
    return {
        {"no sheets", Workbook{}, "não tem planilhas"},
        {"name of 32 characters", oneSheet(QString(32, u'a')), "Nome de planilha inválido"},
        {"slash in the name", oneSheet(QStringLiteral("01/02/2024")), "Nome de planilha inválido: \"01/02/2024\""},
        {"apostrophe first", oneSheet(QStringLiteral("'Dados")), "Nome de planilha inválido"},
        {"same name in another case", twoSheets(QStringLiteral("Dados"), QStringLiteral("DADOS")), "repetido: \"DADOS\""},
        {"default name taken", twoSheets(QStringLiteral("Sheet2"), QString()), "repetido: \"Sheet2\""},
        {"text over 32767 characters", oneSheet(QStringLiteral("Dados"), QString(32768, u'x')), "linha 1, coluna 1"},
    };
}

TEST_P(WorkbookFile, RefusedWorkbookLeavesTheTargetAsItWas)
{
    for (const Refusal& r : refusals()) {
        SCOPED_TRACE(r.label);
        // Written anew for each case, so that damage done by one refusal cannot carry over into
        // the next.
        writeFile(path(), "an older export");
        try {
            write(r.workbook, path());
            // ADD_FAILURE does not leave the test, so the target is still checked and the
            // remaining cases still run.
            ADD_FAILURE() << "written";
        } catch (const OfficeError& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(r.message));
        }
        EXPECT_EQ(readFile(path()), "an older export");
        EXPECT_EQ(filesInDir(), QStringList{QFileInfo(path()).fileName()});
    }
}

TEST_P(WorkbookFile, MissingFolderIsReportedWithThePath)
{
    const QString target = dir.filePath(QStringLiteral("missing/grid") + QString::fromLatin1(GetParam().extension));
    try {
        write(gridWorkbook(), target);
        FAIL() << "written";
    } catch (const OfficeError& e) {
        EXPECT_THAT(e.message().toStdString(), HasSubstr(target.toStdString()));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookFile, ::testing::Values(xlsx, xls),
                         zorva::test::CaseName());

// The binary format's own limits: row and column numbers are 16-bit and 8-bit, and records hold at
// most 8224 bytes, so long string tables run over into continuation records.
class XlsFile : public WorkbookFile {};

// The sheet takes one row more than the argument says, because the column title is written above
// the numbers.
Sheet numberedRows(int rows)
{
    Sheet sheet;
    sheet.columns = {{QStringLiteral("Linha"), CellType::Number, 0, {}}};
    for (int i = 1; i <= rows; ++i)
        sheet.rows.push_back({Cell::number(i)});
    return sheet;
}

TEST_P(XlsFile, LastRowTheFormatHoldsIsWrittenAndOneMoreIsRefused)
{
    // 65535 numbers and the title fill rows 1 to 65536, the last one a 16-bit row number can
    // address. One number more needs row 65537 and must be refused.
    write(Workbook{{numberedRows(65535)}}, path());
    const QJsonArray rows = readBack(path())[0].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 65536);
    EXPECT_EQ(rows.last().toArray()[0], cell(Number, 65535));

    EXPECT_THROW(write(Workbook{{numberedRows(65536)}}, path()), OfficeError);
    Sheet wide;
    // 257 cells are one more than the 256 columns an 8-bit column number can address.
    wide.rows.push_back(std::vector<Cell>(257, Cell::number(1)));
    EXPECT_THROW(write(Workbook{{wide}}, path()), OfficeError);
}

// Strings of every length around the record limit, including one of the longest a cell holds,
// repeated across cells and sheets: all must come back whole and in their cells.
TEST_P(XlsFile, StringsRunningOverRecordLimitsComeBackWhole)
{
    QStringList texts;
    // The number makes the texts distinct, and the repeat count runs from 1 to 7, so lengths vary
    // and the record boundaries fall at different places inside the strings. The first text is 12
    // characters long.
    for (int i = 0; i < 3000; ++i)
        texts << QStringLiteral("linha %1 ção ").arg(i).repeated(1 + i % 7);
    QString longest;
    // Each pass adds two characters, so the loop ends at 32768 and the text is cut to 32767, the
    // longest a cell may hold.
    for (int i = 0; longest.size() < 32767; ++i)
        longest += QChar(u'a' + i % 26) + QStringLiteral("é");
    texts << longest.left(32767);

    Sheet first, second;
    second.name = QStringLiteral("Repetidas");
    for (const QString& t : texts) {
        // The second column repeats the first text in every row, and the second sheet repeats the
        // whole list, so a wrong reference into the string table shows up as a wrong text.
        first.rows.push_back({Cell::text(t), Cell::text(texts[0])});
        second.rows.push_back({Cell::text(t)});
    }
    write(Workbook{{first, second}}, path());

    const QJsonArray book = readBack(path());
    ASSERT_EQ(book.size(), 2);
    const QJsonArray rows = book[0].toObject()["rows"].toArray();
    const QJsonArray repeated = book[1].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), texts.size());
    ASSERT_EQ(repeated.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // ASSERT stops at the first bad row; one slip in the string table could otherwise report
        // thousands of rows.
        ASSERT_EQ(rows[i].toArray(), (QJsonArray{cell(Text, texts[i]), cell(Text, texts[0])})) << "row " << i;
        ASSERT_EQ(repeated[i].toArray()[0].toArray()[1].toString(), texts[i]) << "row " << i;
    }
}

// Past about 7 MB the container's sector table no longer fits the slots of its header and has to
// be chained through extra sectors.
TEST_P(XlsFile, WorkbookOfSeveralMegabytesOpens)
{
    // Four characters such as "007;" repeated 8192 times give 32768, cut to 32767. The number at
    // the start keeps the 130 texts distinct, so they cannot share one table entry.
    const auto text = [](int i) { return QStringLiteral("%1;").arg(i, 3, 10, QChar(u'0')).repeated(8192).left(32767); };
    Sheet sheet;
    for (int i = 0; i < 130; ++i)
        sheet.rows.push_back({Cell::text(text(i))});
    write(Workbook{{sheet}}, path());
    // Guards the test itself: 130 texts of 32767 characters are 4,259,710 characters, about 8.5 MB
    // at two bytes each. A smaller file would no longer reach the chained sectors.
    ASSERT_GT(QFileInfo(path()).size(), 8 * 1000 * 1000);

    const QJsonArray rows = readBack(path())[0].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 130);
    EXPECT_EQ(rows[0].toArray()[0].toArray()[1].toString(), text(0));
    EXPECT_EQ(rows[129].toArray()[0].toArray()[1].toString(), text(129));
}

// XlsFile is a suite of its own and needs its own instantiation. It inherits the fixture's helpers
// but does not run the WorkbookFile tests again.
INSTANTIATE_TEST_SUITE_P(Legacy, XlsFile, ::testing::Values(xls),
                         zorva::test::CaseName());

struct Conversion {
    const char* label;
    CellType column;
    QVariant value;
    Cell expected;
};

TEST(SheetAppendRow, ValuesAreReadByTheirColumnTypeAndNothingIsLost)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(15, 30));
    // A value that does not fit its column type falls back to text: "abc" in a number column stays
    // "abc". Null and empty text both become empty cells, whatever the column type in these cases.
    const std::vector<Conversion> cases{
        {"null", CellType::Number, QVariant(), Cell::empty()},
        {"empty text", CellType::Date, QString(""), Cell::empty()},
        {"integer", CellType::Number, 42, Cell::number(42)},
        {"number as text", CellType::Number, QStringLiteral("12.5"), Cell::number(12.5)},
        {"text in a number column", CellType::Number, QStringLiteral("abc"), Cell::text(QStringLiteral("abc"))},
        {"date", CellType::Date, QDate(2024, 3, 5), Cell::date(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))},
        {"date and time", CellType::Date, afternoon, Cell::date(afternoon)},
        {"text in a date column", CellType::Date, QStringLiteral("não é data"), Cell::text(QStringLiteral("não é data"))},
        {"zero as boolean", CellType::Boolean, 0, Cell::boolean(false)},
        {"boolean", CellType::Boolean, true, Cell::boolean(true)},
        {"text in a boolean column", CellType::Boolean, QStringLiteral("sim"), Cell::text(QStringLiteral("sim"))},
        {"number in a text column", CellType::Text, 12, Cell::text(QStringLiteral("12"))},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.label);
        Sheet sheet;
        sheet.columns = {{QStringLiteral("A"), c.column, 0, {}}};
        sheet.appendRow({c.value});
        // Only the data row is in rows; the column title is not stored there.
        ASSERT_EQ(sheet.rows.size(), 1u);
        // Compares the value alone, so a format taken from the column plays no part.
        EXPECT_EQ(sheet.rows[0][0].value, c.expected.value);
    }
}

TEST(SheetAppendRow, ValuesBeyondTheColumnsAreKeptAsText)
{
    Sheet sheet;
    sheet.columns = {{QStringLiteral("A"), CellType::Number, 0, {}}};
    // 1 goes to the number column, while 2.5 has no column to give it a type and is kept as the
    // text "2.5".
    sheet.appendRow({1, 2.5});
    EXPECT_EQ(sheet.rows[0][1].value, Cell::text(QStringLiteral("2.5")).value);
}

} // namespace
} // namespace zorva::office
