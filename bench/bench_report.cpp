// Time per page of a 1,000-row list report: generating its pages, and generating them into a
// PDF file as the export does. Run from build/bench/; "per_page" is seconds per page.
#include "platform/report/Report.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zorva::report;

constexpr int kRows = 1000;

std::shared_ptr<RowSource> rows()
{
    auto source = std::make_shared<RowSource>(QStringList{"CODIGO", "NOME", "CIDADE", "VALOR", "DATA"});
    const QDateTime day(QDate(2025, 1, 1), QTime(0, 0));
    for (int i = 1; i <= kRows; ++i)
        source->append({i, QStringLiteral("Cliente número %1").arg(i), QStringLiteral("Curitiba/PR"),
                        i * 123.45, day.addDays(i % 365)});
    return source;
}

void column(Report& report, const QString& head, const QString& field, double left, double width,
            Align align, const QString& mask = {})
{
    auto& label = report.columnHeader().add<LabelItem>();
    label.setGeometry(left, 1, width, 5);
    label.text = head;
    label.font.bold = true;
    label.align = align;
    auto& text = report.detail().add<FieldItem>();
    text.setGeometry(left, 0, width, 4.5);
    text.field = field;
    text.displayFormat = mask;
    text.align = align;
}

// The list the browse screens print: title, column heads, footer with date and page.
void buildList(Report& report)
{
    report.dataset = QStringLiteral("Lista");
    report.bind(QStringLiteral("Lista"), rows());
    report.pageHeader().height = 15;
    auto& title = report.pageHeader().add<LabelItem>();
    title.setGeometry(0, 2, report.bandWidth(), 8);
    title.text = QStringLiteral("Relação de Clientes");
    title.font.size = 14;
    title.align = Align::Right;
    report.columnHeader().height = 7;
    report.columnHeader().color = QColor(192, 192, 192);
    column(report, QStringLiteral("Código"), QStringLiteral("CODIGO"), 1, 15, Align::Right);
    column(report, QStringLiteral("Nome"), QStringLiteral("NOME"), 20, 60, Align::Left);
    column(report, QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 85, 40, Align::Left);
    column(report, QStringLiteral("Valor"), QStringLiteral("VALOR"), 130, 30, Align::Right, QStringLiteral(",0.00"));
    column(report, QStringLiteral("Data"), QStringLiteral("DATA"), 165, 24, Align::Right, QStringLiteral("dd/mm/yyyy"));
    report.detail().height = 4.5;
    report.pageFooter().height = 8;
    auto& printed = report.pageFooter().add<SystemItem>();
    printed.setGeometry(90, 2, 60, 5);
    printed.value = SystemValue::DateTime;
    printed.prefix = QStringLiteral("Emissão: ");
    auto& page = report.pageFooter().add<SystemItem>();
    page.setGeometry(150, 2, 40, 5);
    page.prefix = QStringLiteral("Página: ");
    page.align = Align::Right;
}

void perPage(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["per_page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GenerateListPages(benchmark::State& state)
{
    Report report;
    buildList(report);
    int pages = 0;
    for (auto _ : state)
        pages = report.generate().pageCount();
    perPage(state, pages);
}
BENCHMARK(BM_GenerateListPages)->Unit(benchmark::kMillisecond);

void BM_ListToPdf(benchmark::State& state)
{
    Report report;
    buildList(report);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lista.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const Document document = report.generate();
        document.writePdf(file);
        pages = document.pageCount();
    }
    perPage(state, pages);
}
BENCHMARK(BM_ListToPdf)->Unit(benchmark::kMillisecond);

void BM_RenderPageForPreview(benchmark::State& state)
{
    Report report;
    buildList(report);
    const Document document = report.generate();
    int page = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.render(page, 96));
        page = (page + 1) % document.pageCount();
    }
    perPage(state, 1);
}
BENCHMARK(BM_RenderPageForPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
