// A list over test rows, end to end: the PDF a user would get.
#include "PdfProbe.h"
#include "ReportFixture.h"

#include "platform/report/ReportError.h"
#include "main/CaseName.h"

#include <QFile>
#include <QRegularExpression>

namespace zorva::report::testing {
namespace {

using ::testing::HasSubstr;

class ListReportTest : public ReportTest {};

// Prints 100 rows and reads the finished PDF back page by page, so that layout, page breaks and
// PDF output are checked together.
TEST_F(ListReportTest, PdfHoldsTitleHeadsAndEveryRowOnTheRightPage)
{
    Report report;
    buildList(report);
    // Two full pages of 47 rows and a third with 6, which covers both a full and a partly filled
    // page.
    const int rows = 2 * kListRowsPerPage + 6;
    // Bound in lower case here and as "Clientes" in the other tests, so the report must match data
    // names without regard to case.
    report.bind(QStringLiteral("clientes"), numberedRows(rows));
    const QString file = writePdf(report);

    EXPECT_EQ(qpdfFaults(file), QString());
    // Asserted rather than expected, because the loop below reads pages 1 to 3.
    ASSERT_EQ(pdfPageCount(file), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(file, page);
        EXPECT_THAT(text.toStdString(), HasSubstr("Lista de Clientes")) << page;
        EXPECT_THAT(text.toStdString(), HasSubstr("Código")) << page;
        EXPECT_THAT(text.toStdString(), HasSubstr("Nome")) << page;
        EXPECT_THAT(text.toStdString(), HasSubstr("Valor")) << page;
        EXPECT_THAT(text.toStdString(), HasSubstr(QStringLiteral("Página: %1").arg(page).toStdString())) << page;
        EXPECT_THAT(text.toStdString(), HasSubstr("de 3")) << page;
        // Rows count from 1. With 47 rows a page, page 2 runs from 48 to 94 and page 3 from 95 to
        // min(100, 141) = 100.
        const int firstRow = (page - 1) * kListRowsPerPage + 1;
        const int lastRow = std::min(rows, page * kListRowsPerPage);
        for (int row = firstRow; row <= lastRow; ++row)
            EXPECT_THAT(text.toStdString(),
                        HasSubstr(QStringLiteral("Cliente %1").arg(row, 3, 10, QChar(u'0')).toStdString()))
                << "page " << page << " row " << row;
        // The row that opens the next page must not be printed here too, for example row 048 on
        // page 1. The last page has no next row to look for.
        if (lastRow < rows) {
            EXPECT_THAT(text.toStdString(), ::testing::Not(HasSubstr(
                QStringLiteral("Cliente %1").arg(lastRow + 1, 3, 10, QChar(u'0')).toStdString())));
        }
    }
}

// With a 14 mm bottom margin the list's page body is 235 mm: exactly 47 rows of 5 mm, the last
// one ending on the footer's top edge.
struct ExactFillCase {
    const char* name;
    int rows;
    // Expected rows on each page, in order. The length doubles as the expected page count, and the
    // sum has to equal rows: 47 + 47 + 1 = 95.
    std::vector<int> rowsPerPage;
};

class ExactFillTest : public ReportTest, public ::testing::WithParamInterface<ExactFillCase> {};

TEST_P(ExactFillTest, RowsThatFillThePageBodyStayOnItsPage)
{
    Report report;
    buildList(report);
    report.page.margins.bottom = 14;
    report.bind(QStringLiteral("Clientes"), numberedRows(GetParam().rows));
    const QString file = writePdf(report);

    const int pages = int(GetParam().rowsPerPage.size());
    EXPECT_EQ(report.generate().pageCount(), pages);
    ASSERT_EQ(pdfPageCount(file), pages);
    // Number of the row that opens the current page; it moves on by each page's count, giving 1,
    // 48 and 95 in the case with one row over.
    int first = 1;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(file, page);
        const int count = GetParam().rowsPerPage[page - 1];
        // The trailing blank keeps the title out of the count: "Lista de Clientes" has an "s"
        // where the blank would be.
        EXPECT_EQ(text.count(QStringLiteral("Cliente ")), count) << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Cliente %1").arg(first, 3, 10, QChar(u'0')))) << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("de %1").arg(pages))) << "page " << page;
        first += count;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ExactFillTest, ::testing::Values(
    ExactFillCase{"OnePageFull", kListRowsPerPage, {kListRowsPerPage}},
    ExactFillCase{"TwoPagesFull", 2 * kListRowsPerPage, {kListRowsPerPage, kListRowsPerPage}},
    ExactFillCase{"OneRowOver", 2 * kListRowsPerPage + 1, {kListRowsPerPage, kListRowsPerPage, 1}}),
    zorva::test::CaseName());

TEST_F(ListReportTest, RowTextFollowsFieldFormats)
{
    Report report;
    buildList(report);
    // The expected texts below fit a value of 1000.5 times the row number: 12.006,00 for row 12
    // and 1.000,50 for row 1.
    report.bind(QStringLiteral("Clientes"), numberedRows(12));
    const QStringList lines = pdfLines(writePdf(report));

    // CODIGO right-aligned, NOME as is, VALOR through ",0.00" with Brazilian separators.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^12\\s+Cliente 012\\s+12\\.006,00$"))).size(), 1)
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^1\\s+Cliente 001\\s+1\\.000,50$"))).size(), 1);
}

TEST_F(ListReportTest, EmptyDataPrintsHeadersOnlyWhenAskedTo)
{
    Report report;
    buildList(report);
    // Data that is bound but has no rows. Unbound data is another case, where generate() throws.
    report.bind(QStringLiteral("Clientes"), numberedRows(0));

    report.printIfEmpty = true;
    const Document withHeaders = report.generate();
    EXPECT_EQ(withHeaders.pageCount(), 1);

    report.printIfEmpty = false;
    const Document nothing = report.generate();
    EXPECT_EQ(nothing.pageCount(), 0);
    // Generating an empty document is no error, but writing it is, and the failed write must leave
    // no file behind.
    EXPECT_THROW(nothing.writePdf(path(QStringLiteral("empty.pdf"))), ReportError);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("empty.pdf"))));
}

TEST_F(ListReportTest, HeaderAndFooterCanBeLeftOffFirstAndLastPage)
{
    Report report;
    buildList(report);
    // Without its header the first page holds 51 rows.
    report.bind(QStringLiteral("Clientes"), numberedRows(55));
    // Dropping the 20 mm header raises the room for rows from 239 to 259 mm, which holds 51 whole
    // rows of 5 mm; the other 4 go to page 2.
    report.pageHeaderOnFirstPage = false;
    report.pageFooterOnLastPage = false;
    const QString file = writePdf(report);

    ASSERT_EQ(pdfPageCount(file), 2);
    EXPECT_FALSE(pdfText(file, 1).contains(QStringLiteral("Lista de Clientes")));
    EXPECT_TRUE(pdfText(file, 1).contains(QStringLiteral("Página: 1")));
    EXPECT_TRUE(pdfText(file, 2).contains(QStringLiteral("Lista de Clientes")));
    EXPECT_FALSE(pdfText(file, 2).contains(QStringLiteral("Página: 2")));
}

struct PaperCase {
    const char* name;
    PageSetup page;
    // Expected page size in PDF points of 1/72 inch: 210 mm / 25.4 * 72 = 595.3.
    QSizeF points;
};

class PaperTest : public ReportTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperTest, PdfPageHasThePaperSizeTurnedByOrientation)
{
    Report report;
    buildList(report);
    report.page = GetParam().page;
    report.bind(QStringLiteral("Clientes"), numberedRows(3));
    const QSizeF size = pdfPageSize(writePdf(report));
    EXPECT_NEAR(size.width(), GetParam().points.width(), 1.0);
    EXPECT_NEAR(size.height(), GetParam().points.height(), 1.0);
}

// Works on its own copy of the setup, so the paper sides stay as they were and only the
// orientation differs.
PageSetup landscape(PageSetup page)
{
    page.orientation = Orientation::Landscape;
    return page;
}

// The custom sizes are used as given: 210.08 by 137.58 mm is wider than high without any change of
// orientation.
INSTANTIATE_TEST_SUITE_P(Papers, PaperTest, ::testing::Values(
    PaperCase{"A4", PageSetup::a4(), {595.3, 841.9}},
    PaperCase{"A4Landscape", landscape(PageSetup::a4()), {841.9, 595.3}},
    PaperCase{"WideCustom", PageSetup::custom(210.08, 137.58), {595.5, 390.0}},
    PaperCase{"NarrowCustom", PageSetup::custom(80, 200), {226.8, 566.9}}),
    zorva::test::CaseName());

TEST_F(ListReportTest, LandscapeWidensTheBandsAndHoldsFewerRows)
{
    Report report;
    report.page.orientation = Orientation::Landscape;
    // The 297 mm long side of A4 less 20 mm of side margins.
    EXPECT_DOUBLE_EQ(report.bandWidth(), 277);
    buildList(report);
    report.bind(QStringLiteral("Clientes"), numberedRows(40));
    // 210 - 20 (margins) - 20 - 8 - 10 = 152 mm: 30 rows on a page.
    EXPECT_EQ(report.generate().pageCount(), 2);
}

TEST_F(ListReportTest, PrinterGetsTheChosenPagesOnTheReportsPaper)
{
    Report report;
    buildList(report);
    report.page = PageSetup::custom(210, 150);
    report.bind(QStringLiteral("Clientes"), numberedRows(60));
    const Document document = report.generate();
    // With 20 mm of margins and 38 mm of fixed bands, 92 mm remain for 18 rows a page, so 60 rows
    // take 4 pages. The range printed below then leaves out pages at both ends.
    ASSERT_GE(document.pageCount(), 4);

    const QString file = path(QStringLiteral("printed.pdf"));
    PrinterOptions options;
    // Page numbers in the options start at 1 and include both ends, so 2 to 3 gives two pages.
    options.fromPage = 2;
    options.toPage = 3;
    options.outputFile = file;
    document.print(options);

    EXPECT_EQ(qpdfFaults(file), QString());
    ASSERT_EQ(pdfPageCount(file), 2);
    // The printed pages keep the numbers they have in the whole document, although they are the
    // first and second in this file.
    EXPECT_TRUE(pdfText(file, 1).contains(QStringLiteral("Página: 2")));
    EXPECT_TRUE(pdfText(file, 2).contains(QStringLiteral("Página: 3")));
    EXPECT_NEAR(pdfPageSize(file).height(), 150 / 25.4 * 72, 1.0);
}

TEST_F(ListReportTest, UnboundDataAndUnknownFieldsAreNamedInTheError)
{
    Report report;
    buildList(report);
    try {
        report.generate();
        // FAIL() records the failure and returns from the test, so the second half does not run
        // after it.
        FAIL() << "generated without data";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Clientes"))) << e.what();
    }

    report.bind(QStringLiteral("Clientes"), numberedRows(2));
    // Assigning an unknown field name raises nothing by itself; the error is expected from
    // generate(), once the data is at hand.
    report.item<FieldItem>(QStringLiteral("TextNOME")).field = QStringLiteral("APELIDO");
    try {
        report.generate();
        FAIL() << "generated an unknown field";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("APELIDO"))) << e.what();
    }
}

TEST_F(ListReportTest, PdfThatCannotBeWrittenRaises)
{
    Report report;
    buildList(report);
    report.bind(QStringLiteral("Clientes"), numberedRows(2));
    // The folders do not exist, and the export has to raise an error instead of returning quietly.
    EXPECT_THROW(report.exportPdf(path(QStringLiteral("no/such/folder/x.pdf"))), ReportError);
}

} // namespace
} // namespace zorva::report::testing
