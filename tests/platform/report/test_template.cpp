// The JSON layout: a report saved and loaded again prints exactly as the one built in code.
#include "PdfProbe.h"
#include "ReportFixture.h"

#include "platform/report/ReportError.h"

namespace zorva::report::testing {
namespace {

// The single yellow pixel in the top left corner makes the picture asymmetric, so a mirrored or
// turned copy would render differently.
QImage smallLogo()
{
    QImage logo(8, 4, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels until it is filled, so this must come before
    // the single pixel is set.
    logo.fill(Qt::darkGreen);
    logo.setPixelColor(0, 0, Qt::yellow);
    return logo;
}

// A layout that uses every kind of band and item with settings away from their defaults.
void buildFullLayout(Report& report)
{
    buildList(report, QStringLiteral("Relação de Títulos"));
    report.name = QStringLiteral("Titulos");
    report.title = QStringLiteral("Títulos");
    // Assigning the page setup replaces the margins too, so they have to be set after it.
    report.page = PageSetup::custom(200, 250);
    report.page.margins = {12, 8, 9, 11};
    report.pageHeaderOnFirstPage = false;
    report.copiesPerPage = 1;

    // add() hands back a reference to the item inside the band. Taking it with auto instead of
    // auto& would leave the settings below on a copy.
    auto& logo = report.pageHeader().add<ImageItem>(QStringLiteral("Logo"));
    logo.setGeometry(0, 0, 38, 12);
    logo.picture = smallLogo();
    logo.fit = ImageFit::Proportional;

    report.titleBand().height = 12;
    auto& period = report.titleBand().add<LabelItem>(QStringLiteral("Periodo"));
    period.setGeometry(0, 2, 100, 6);
    period.text = QStringLiteral("Período: 01/03/2025 a 31/03/2025");
    period.font = Font{QStringLiteral("DejaVu Serif"), 11, true, true, true};
    period.background = QColor(230, 230, 250);
    period.color = Qt::darkBlue;

    Group& group = report.addGroup(QStringLiteral("Grupo"), QStringLiteral("GRUPO"));
    group.header.height = 6;
    group.header.frame = true;
    auto& key = group.header.add<FieldItem>(QStringLiteral("Chave"));
    key.setGeometry(2, 0, 40, 5);
    key.field = QStringLiteral("GRUPO");
    key.displayFormat = QStringLiteral("'Grupo '00");
    group.footer.height = 14;
    auto& code = group.footer.add<BarcodeItem>(QStringLiteral("Barras"));
    code.setGeometry(2, 1, 60, 10);
    // Interleaved 2 of 5 encodes digits only, which the numeric CODIGO supplies.
    code.symbology = Symbology::Interleaved2of5;
    code.field = QStringLiteral("CODIGO");
    code.dataset = QStringLiteral("Clientes");
    auto& rule = group.footer.add<LineItem>(QStringLiteral("Regua"));
    // The width is read once, here. The page size and margins above must already be in place, or
    // the line would keep the width of another paper.
    rule.setGeometry(0, 12, report.bandWidth(), 1);
    rule.style = LineStyle::Dash;
    rule.penWidth = 0.4;

    // Fed by a second data set, so a report with this layout needs both "Clientes" and
    // "Observacoes" bound.
    SubDetail& sub = report.addSubDetail(QStringLiteral("Obs"), QStringLiteral("Observacoes"));
    sub.printIfEmpty = true;
    sub.detail.height = 5;
    auto& memo = sub.detail.add<MemoItem>(QStringLiteral("Texto"));
    memo.setGeometry(30, 0, 90, 5);
    memo.field = QStringLiteral("TEXTO");
    memo.align = Align::Center;
    auto& box = sub.detail.add<RectItem>(QStringLiteral("Caixa"));
    box.setGeometry(28, 0, 94, 5);
    box.stretchWithBand = true;
    // With an alpha of 40 out of 255 the fill is mostly transparent, so the memo that shares this
    // area stays visible.
    box.fill = QColor(0, 0, 255, 40);

    report.summary().height = 10;
    auto& last = report.summary().add<FieldItem>(QStringLiteral("Ultimo"));
    last.setGeometry(0, 2, 80, 5);
    last.field = QStringLiteral("NOME");
    auto& stamp = report.summary().add<SystemItem>(QStringLiteral("Data"));
    stamp.setGeometry(100, 2, 80, 5);
    stamp.value = SystemValue::DateTime;
    // Minutes are "nn" because "mm" is already the month; the time set in bindData reads
    // 31/03/2025 18:30.
    stamp.format = QStringLiteral("dd/mm/yyyy hh:nn");
}

// Gives a report with the full layout everything it needs to print. The tests call it separately
// for the built and the loaded report, so both see equal data.
void bindData(Report& report)
{
    report.bind(QStringLiteral("Clientes"), numberedRows(70));
    auto notes = std::make_shared<RowSource>(QStringList{"TEXTO"});
    notes->append({QStringLiteral("Observação longa que quebra em mais de uma linha dentro da caixa do relatório.")});
    report.bind(QStringLiteral("Observacoes"), notes);
    // The summary prints the date and time. A fixed moment keeps two reports generated one after
    // the other comparable.
    report.setPrintTime(QDateTime(QDate(2025, 3, 31), QTime(18, 30)));
}

class TemplateTest : public ReportTest {};

TEST_F(TemplateTest, LoadedLayoutRendersTheSamePagesAsTheOneBuiltInCode)
{
    Report built;
    buildFullLayout(built);
    bindData(built);
    Report loaded;
    // Only the saved text links the two reports, so a setting missing from it shows up as a
    // difference in the pages.
    loaded.loadTemplate(built.saveTemplate());
    bindData(loaded);

    const Document a = built.generate();
    const Document b = loaded.generate();
    // More than one page is required so that the comparison also covers page breaks and repeated
    // bands.
    ASSERT_GT(a.pageCount(), 1);
    ASSERT_EQ(b.pageCount(), a.pageCount());
    EXPECT_EQ(b.pageSize(), a.pageSize());
    // render() counts pages from 0, unlike pdfText(), hence the + 1 in the message.
    for (int page = 0; page < a.pageCount(); ++page)
        EXPECT_TRUE(a.render(page, 100) == b.render(page, 100)) << "page " << page + 1;

    const QString builtPdf = writePdf(built, QStringLiteral("built.pdf"));
    const QString loadedPdf = writePdf(loaded, QStringLiteral("loaded.pdf"));
    EXPECT_EQ(pdfText(loadedPdf), pdfText(builtPdf));
    EXPECT_TRUE(pdfText(loadedPdf).contains(QStringLiteral("Período: 01/03/2025 a 31/03/2025")));
}

TEST_F(TemplateTest, SavingALoadedLayoutGivesTheSameText)
{
    Report built;
    buildFullLayout(built);
    Report loaded;
    loaded.loadTemplate(built.saveTemplate());
    // Saving, loading and saving again must end in the same bytes. A setting dropped on loading or
    // written differently the second time breaks the equality.
    EXPECT_EQ(loaded.saveTemplate(), built.saveTemplate());
}

TEST_F(TemplateTest, LoadingReplacesTheLayoutAndKeepsTheBoundData)
{
    Report source;
    buildList(source, QStringLiteral("Lista Nova"));
    Report report;
    buildFullLayout(report);
    bindData(report);
    // Belongs to the detail band that loading replaces, so it must go with that band; if it
    // survived, writing the PDF would fail the test.
    report.detail().beforePrint = [](Band&) { FAIL() << "handler of the old layout ran"; };

    report.loadTemplate(source.saveTemplate());
    EXPECT_EQ(report.groups().size(), 0u);
    EXPECT_EQ(report.findItem(QStringLiteral("Logo")), nullptr);
    // The paper comes from the loaded layout as well: the old one was 200 mm wide.
    EXPECT_EQ(report.page.paperWidth, 210);
    const QString file = writePdf(report);
    EXPECT_TRUE(pdfText(file, 1).contains(QStringLiteral("Lista Nova")));
    // Row 070 is the last of the 70 bound before the load, so the data outlived the change of
    // layout.
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Cliente 070")));
}

TEST_F(TemplateTest, TextThatIsNotALayoutIsRefusedAndChangesNothing)
{
    Report report;
    buildList(report);
    const QByteArray before = report.saveTemplate();
    // Covers text that is not JSON, a missing format mark, an unknown item type, values of the
    // wrong kind and unusable versions. Among the versions, 3000000000 exceeds a signed 32-bit
    // integer and the longest one exceeds 64 bits; neither may wrap round to an accepted number.
    const QByteArray bad[] = {
        "not json",
        R"({"bands": {}})",
        R"({"format": "zorva-report", "bands": {"detail": {"items": [{"type": "hologram"}]}}})",
        R"({"format": "zorva-report", "bands": {"detail": {"height": "tall"}}})",
        R"({"format": "zorva-report", "bands": {"detail": {"color": "not a colour"}}})",
        R"({"format": "zorva-report", "version": 2})",
        R"({"format": "zorva-report", "version": 3000000000})",
        R"({"format": "zorva-report", "version": 95555555555555555555555555555555555555555})",
        R"({"format": "zorva-report", "version": 1.5})",
        R"({"format": "zorva-report", "version": -1})",
        R"({"format": "zorva-report", "version": "1"})",
    };
    for (const QByteArray& text : bad) {
        EXPECT_THROW(report.loadTemplate(text), ReportError) << text.constData();
        // Compares the whole saved layout, so a load that fails halfway through the bands may not
        // leave some of them changed.
        EXPECT_EQ(report.saveTemplate(), before) << text.constData();
    }
}

TEST_F(TemplateTest, HandlersAttachToTheLoadedLayoutByName)
{
    Report built;
    buildList(built);
    Report loaded;
    loaded.loadTemplate(built.saveTemplate());
    loaded.bind(QStringLiteral("Clientes"), numberedRows(3));
    // The handler looks the label up by name when the band is about to print, and its new text
    // must still reach that page. It captures the report by reference, so it may not outlive it.
    loaded.findBand(QStringLiteral("PageHeader"))->beforePrint = [&](Band&) {
        loaded.item<LabelItem>(QStringLiteral("Titulo")).text = QStringLiteral("Trocado na impressão");
    };
    EXPECT_TRUE(pdfText(writePdf(loaded)).contains(QStringLiteral("Trocado na impressão")));
    // The item exists, but asking for it as the wrong type raises an error instead of returning
    // something unusable.
    EXPECT_THROW(loaded.item<LabelItem>(QStringLiteral("Pagina")), ReportError); // a system item
}

} // namespace
} // namespace zorva::report::testing
