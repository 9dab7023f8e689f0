/*
 * Supplies report tests with predictable rows and a ready list layout. numberedRows makes the data
 * and buildList fills the bands of a report with a title, three columns and a page footer.
 * buildList only sets the dataset name and does not attach rows itself. writePdf exports the
 * finished report and returns the full path of the file.
 */
#include "ReportFixture.h"

namespace zorva::report::testing {

std::shared_ptr<RowSource> numberedRows(int count)
{
    auto rows = std::make_shared<RowSource>(QStringList{"CODIGO", "NOME", "VALOR", "GRUPO"});
    // Row 12 holds 12, "Cliente 012", 12006 and group 1. The group is an integer division, so rows
    // 1 to 9 fall in group 0 and 10 to 19 in group 1.
    for (int i = 1; i <= count; ++i)
        rows->append({i, QStringLiteral("Cliente %1").arg(i, 3, 10, QChar(u'0')), i * 1000.5, i / 10});
    return rows;
}

namespace {

void addColumn(Report& report, const QString& head, const QString& field, double left, double width, Align align)
{
    // Title and value share left edge, width and alignment, so they line up across the two bands.
    auto& label = report.columnHeader().add<LabelItem>(QStringLiteral("Head") + field);
    label.setGeometry(left, 1, width, 6);
    label.text = head;
    label.font.bold = true;
    label.align = align;
    auto& text = report.detail().add<FieldItem>(QStringLiteral("Text") + field);
    text.setGeometry(left, 0, width, 5);
    text.field = field;
    text.align = align;
}

} // namespace

void buildList(Report& report, const QString& title)
{
    report.dataset = QStringLiteral("Clientes");
    report.pageHeader().height = 20;
    auto& heading = report.pageHeader().add<LabelItem>(QStringLiteral("Titulo"));
    heading.setGeometry(0, 4, report.bandWidth(), 8);
    heading.text = title;
    heading.font.size = 14;
    heading.align = Align::Right;

    report.columnHeader().height = 8;
    report.columnHeader().color = QColor(192, 192, 192);
    // The columns end at 21, 105 and 150, each before the next begins, so their texts have
    // separate areas.
    addColumn(report, QStringLiteral("Código"), QStringLiteral("CODIGO"), 1, 20, Align::Right);
    addColumn(report, QStringLiteral("Nome"), QStringLiteral("NOME"), 25, 80, Align::Left);
    addColumn(report, QStringLiteral("Valor"), QStringLiteral("VALOR"), 110, 40, Align::Right);
    // Finds the item by the name addColumn made from "Text" and the field, so this has to come
    // after the VALOR column is added.
    report.item<FieldItem>(QStringLiteral("TextVALOR")).displayFormat = QStringLiteral(",0.00");
    report.detail().height = 5;

    report.pageFooter().height = 10;
    auto& page = report.pageFooter().add<SystemItem>(QStringLiteral("Pagina"));
    page.setGeometry(130, 2, 30, 5);
    page.prefix = QStringLiteral("Página: ");
    auto& count = report.pageFooter().add<SystemItem>(QStringLiteral("Paginas"));
    // Starts at 160, where the page item ends (130 plus 30), so the two read as one phrase.
    count.setGeometry(160, 2, 30, 5);
    count.value = SystemValue::PageCount;
    count.prefix = QStringLiteral("de ");
}

QString ReportTest::writePdf(Report& report, const QString& name)
{
    const QString file = path(name);
    report.exportPdf(file);
    return file;
}

} // namespace zorva::report::testing
