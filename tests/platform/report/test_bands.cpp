// The order in which bands print: groups, sub-details, handlers, split memos, copies per sheet.
#include "PdfProbe.h"
#include "ReportFixture.h"

#include <QRegularExpression>

namespace zorva::report::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

LabelItem& label(Band& band, const QString& name, const QString& text, double left = 0, double width = 120)
{
    auto& item = band.add<LabelItem>(name);
    item.setGeometry(left, 0, width, 5);
    item.text = text;
    return item;
}

FieldItem& field(Band& band, const QString& name, const QString& fieldName, double left, double width = 60)
{
    auto& item = band.add<FieldItem>(name);
    item.setGeometry(left, 0, width, 5);
    item.field = fieldName;
    return item;
}

// Detail lines "Cliente NNN" under one header per group of GRUPO; each footer shows the
// group's last client and a total summed by handlers.
class GroupTest : public ReportTest {
protected:
    void SetUp() override
    {
        report.dataset = QStringLiteral("Clientes");
        rows = numberedRows(25);
        report.bind(QStringLiteral("Clientes"), rows);
        report.detail().height = 5;
        field(report.detail(), QStringLiteral("Nome"), QStringLiteral("NOME"), 10);
        report.detail().beforePrint = [this](Band&) { total += rows->value(QStringLiteral("CODIGO")).toInt(); };

        Group& group = report.addGroup(QStringLiteral("PorGrupo"), QStringLiteral("GRUPO"));
        group.header.height = 5;
        label(group.header, QStringLiteral("Cab"), QStringLiteral("Grupo"), 0, 20);
        field(group.header, QStringLiteral("CabGrupo"), QStringLiteral("GRUPO"), 20);
        group.footer.height = 5;
        label(group.footer, QStringLiteral("Rod"), QStringLiteral("Fim"), 0, 20);
        field(group.footer, QStringLiteral("Ultimo"), QStringLiteral("NOME"), 20);
        auto& sum = label(group.footer, QStringLiteral("Soma"), QString(), 90, 40);
        group.footer.beforePrint = [this, &sum](Band&) { sum.text = QStringLiteral("Soma %1").arg(total); };
        group.footer.afterPrint = [this](Band&) { total = 0; };
    }

    Report report;
    std::shared_ptr<RowSource> rows;
    int total = 0;
};

TEST_F(GroupTest, HeadersAndFootersFrameEachRunOfEqualKeys)
{
    QStringList expected;
    const auto client = [](int i) { return QStringLiteral("Cliente %1").arg(i, 3, 10, QChar(u'0')); };
    for (int g = 0; g <= 2; ++g) {
        const int first = std::max(1, g * 10);
        const int last = std::min(25, g * 10 + 9);
        expected << QStringLiteral("Grupo %1").arg(g);
        int sum = 0;
        for (int i = first; i <= last; ++i) {
            expected << client(i);
            sum += i;
        }
        expected << QStringLiteral("Fim %1 Soma %2").arg(client(last)).arg(sum);
    }
    EXPECT_EQ(pdfWords(writePdf(report)), expected);
}

TEST_F(GroupTest, HeaderOnANewPageStartsEachGroupOnItsOwnPage)
{
    report.groups().front()->header.newPage = true;
    report.loadTemplate(report.saveTemplate()); // the flag is part of the layout
    const QString pdf = writePdf(report);
    ASSERT_EQ(pdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(pdfWords(pdf, page).value(0), QStringLiteral("Grupo %1").arg(page - 1));
}

TEST_F(GroupTest, InnerGroupBreaksWhenTheOuterOneDoes)
{
    // Outer key: even/odd group number; inner key: constant. The inner group must still close
    // and reopen at every outer change.
    report.groups().front()->expression = [this] { return rows->value(QStringLiteral("GRUPO")).toInt() % 2; };
    Group& inner = report.addGroup(QStringLiteral("Interno"));
    inner.expression = [] { return QVariant(1); };
    inner.header.height = 5;
    label(inner.header, QStringLiteral("CabInterno"), QStringLiteral("Abre interno"));
    inner.footer.height = 5;
    label(inner.footer, QStringLiteral("RodInterno"), QStringLiteral("Fecha interno"));

    QStringList marks;
    for (const QString& line : pdfWords(writePdf(report)))
        if (line.startsWith(QStringLiteral("Grupo")) || line.startsWith(QStringLiteral("Fim"))
            || line.contains(QStringLiteral("interno")))
            marks << line.section(u' ', 0, 1);
    EXPECT_THAT(marks, ElementsAre("Grupo 0", "Abre interno", "Fecha interno", "Fim Cliente",
                                   "Grupo 1", "Abre interno", "Fecha interno", "Fim Cliente",
                                   "Grupo 2", "Abre interno", "Fecha interno", "Fim Cliente"));
}

// Children listed under each master row, the child dataset reopened for the master's key.
class ChildRows : public DataSource {
public:
    ChildRows(const DataSource& master, std::map<int, QStringList> children)
        : master_(master), children_(std::move(children)) {}

    void first() override { row_ = 0; }
    void next() override { ++row_; }
    bool eof() const override { return row_ >= current_.size(); }
    QVariant value(const QString&) const override { return eof() ? QVariant() : QVariant(current_[row_]); }
    QString displayText(const QString& field) const override { return value(field).toString(); }
    void reopen() override
    {
        ++reopened;
        current_ = children_[master_.value(QStringLiteral("CODIGO")).toInt()];
        first();
    }

    int reopened = 0;

private:
    const DataSource& master_;
    std::map<int, QStringList> children_;
    QStringList current_;
    int row_ = 0;
};

class SubDetailTest : public ReportTest {
protected:
    void SetUp() override
    {
        report.dataset = QStringLiteral("Notas");
        report.bind(QStringLiteral("Notas"), notes);
        report.bind(QStringLiteral("Titulos"), titles);
        report.detail().height = 5;
        field(report.detail(), QStringLiteral("Nota"), QStringLiteral("NOME"), 0);
        SubDetail& sub = report.addSubDetail(QStringLiteral("Lista"), QStringLiteral("Titulos"));
        sub.header.height = 5;
        label(sub.header, QStringLiteral("Cabecalho"), QStringLiteral("Títulos:"), 10);
        sub.detail.height = 5;
        field(sub.detail, QStringLiteral("Titulo"), QStringLiteral("TITULO"), 20);
        sub.footer.height = 5;
        label(sub.footer, QStringLiteral("Fecho"), QStringLiteral("----"), 10);
    }

    Report report;
    std::shared_ptr<RowSource> notes = numberedRows(3);
    std::shared_ptr<ChildRows> titles = std::make_shared<ChildRows>(
        *notes, std::map<int, QStringList>{{1, {"T-11", "T-12"}}, {3, {"T-31"}}});
};

TEST_F(SubDetailTest, ChildRowsPrintUnderTheirMasterAndEmptyOnesAreSkipped)
{
    EXPECT_THAT(pdfLines(writePdf(report)),
                ElementsAre("Cliente 001", "Títulos:", "T-11", "T-12", "----",
                            "Cliente 002",
                            "Cliente 003", "Títulos:", "T-31", "----"));
    EXPECT_EQ(titles->reopened, 3);
}

TEST_F(SubDetailTest, PrintIfEmptyGivesOneBlankRowAndHandlersMarkTheFirstRow)
{
    // As on a promissory note: a caption at the left of the first child row only.
    SubDetail& sub = *report.subDetails().front();
    sub.printIfEmpty = true;
    auto& caption = label(sub.detail, QStringLiteral("Legenda"), QStringLiteral("Ref.:"), 0, 15);
    sub.header.beforePrint = [&](Band&) { caption.visible = true; };
    sub.detail.afterPrint = [&](Band&) { caption.visible = false; };

    EXPECT_THAT(pdfWords(writePdf(report)),
                ElementsAre("Cliente 001", "Títulos:", "Ref.: T-11", "T-12", "----",
                            "Cliente 002", "Títulos:", "Ref.:", "----",
                            "Cliente 003", "Títulos:", "Ref.: T-31", "----"));
}

TEST_F(ReportTest, HandlersChangeTextVisibilityAndHeightPerRow)
{
    Report report;
    buildList(report);
    auto rows = numberedRows(20);
    report.bind(QStringLiteral("Clientes"), rows);
    auto& note = label(report.detail(), QStringLiteral("Nota"), QString(), 160, 30);
    report.detail().beforePrint = [&](Band& band) {
        const int code = rows->value(QStringLiteral("CODIGO")).toInt();
        band.visible = code != 13;
        note.text = code % 2 ? QStringLiteral("ímpar") : QStringLiteral("par");
        band.height = code > 10 ? 30 : 5; // rows 11.. need a page for every 7
    };

    const Document document = report.generate();
    // Page 1: rows 1-10 (50 mm) + 6 rows of 30 mm = 230 mm of 239; then 7 per page for the
    // 3 remaining visible rows.
    EXPECT_EQ(document.pageCount(), 2);
    const QString text = pdfText(writePdf(report));
    EXPECT_FALSE(text.contains(QStringLiteral("Cliente 013")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Cliente 012\\s.*\\spar"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Cliente 011\\s.*\\símpar"))));
}

TEST_F(ReportTest, ReportHandlerRunsOnceBeforeAnyBand)
{
    Report report;
    buildList(report);
    report.bind(QStringLiteral("Clientes"), numberedRows(100));
    int starts = 0;
    report.beforePrint = [&](Report& r) {
        ++starts;
        r.item<LabelItem>(QStringLiteral("Titulo")).text = QStringLiteral("Título trocado");
    };
    const QString file = writePdf(report);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(pdfText(file, 3).contains(QStringLiteral("Título trocado")));
}

class MemoSplitTest : public ReportTest {
protected:
    // A growing memo of `count` numbered lines starting `offset` mm down a page, with a
    // label under it that must follow its last line.
    QString printMemo(int count, double offset)
    {
        report.titleBand().height = offset;
        report.detail().height = 12;
        auto& memo = report.detail().add<MemoItem>(QStringLiteral("Memo"));
        memo.setGeometry(0, 2, 150, 5);
        for (int i = 1; i <= count; ++i)
            memo.lines << QStringLiteral("Linha do memorando %1").arg(i, 3, 10, QChar(u'0'));
        auto& after = label(report.detail(), QStringLiteral("Depois"), QStringLiteral("Fim do memorando"));
        after.top = 7;
        report.pageFooter().height = 10;
        auto& page = report.pageFooter().add<SystemItem>(QStringLiteral("Pagina"));
        page.setGeometry(0, 2, 50, 5);
        page.prefix = QStringLiteral("Página ");
        return writePdf(report);
    }

    Report report;
};

TEST_F(MemoSplitTest, LinesContinueOnTheNextPagesInOrderAndNothingIsLost)
{
    const QString file = printMemo(150, 100);
    const int pages = pdfPageCount(file);
    ASSERT_GE(pages, 3);

    QStringList memoLines;
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = pdfLines(file, page);
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1").arg(page));
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("Linha")))
                memoLines << line;
        if (page == 1) { // the band starts on the first page instead of moving whole to the next
            EXPECT_EQ(lines.first(), QStringLiteral("Linha do memorando 001"));
        }
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i)
        expected << QStringLiteral("Linha do memorando %1").arg(i, 3, 10, QChar(u'0'));
    EXPECT_EQ(memoLines, expected);

    const QStringList last = pdfLines(file, pages);
    EXPECT_EQ(last.at(last.size() - 2), QStringLiteral("Fim do memorando"));
    EXPECT_EQ(last.at(last.size() - 3), QStringLiteral("Linha do memorando 150"));
}

TEST_F(MemoSplitTest, ShortMemoGrowsItsBandWithoutBreakingThePage)
{
    const QString file = printMemo(4, 0);
    ASSERT_EQ(pdfPageCount(file), 1);
    EXPECT_THAT(pdfLines(file), ElementsAre("Linha do memorando 001", "Linha do memorando 002",
                                            "Linha do memorando 003", "Linha do memorando 004",
                                            "Fim do memorando", "Página 1"));
}

TEST_F(ReportTest, CopiesShareOneSheetEachWithItsNumber)
{
    Report report;
    report.page = PageSetup::custom(210, 297);
    report.copiesPerPage = 2;
    report.dataset = QStringLiteral("Clientes");
    report.bind(QStringLiteral("Clientes"), numberedRows(2));
    report.detail().height = 120;
    field(report.detail(), QStringLiteral("Nome"), QStringLiteral("NOME"), 0);
    auto& copy = report.detail().add<SystemItem>(QStringLiteral("Via"));
    copy.setGeometry(100, 0, 40, 5);
    copy.value = SystemValue::CopyNumber;
    copy.prefix = QStringLiteral("Via ");

    const QString file = writePdf(report);
    // Each slot is half a sheet (148.5 mm) and holds one 120 mm row.
    ASSERT_EQ(pdfPageCount(file), 2);
    for (int page = 1; page <= 2; ++page) {
        const QString client = QStringLiteral("Cliente %1").arg(page, 3, 10, QChar(u'0'));
        EXPECT_THAT(pdfWords(file, page), ElementsAreArray({client + QStringLiteral(" Via 1"), client + QStringLiteral(" Via 2")}));
    }
}

} // namespace
} // namespace zorva::report::testing
