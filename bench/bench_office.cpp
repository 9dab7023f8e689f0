// Filling a word-processor model whose one paragraph holds N placeholders: the time must grow in
// step with N (a hostile 2.7 KB model of 50,000 placeholders once took 48 s, each replacement
// re-encoding the whole text). Run from build/bench/; the "BigO" line gives the fitted growth,
// which should read N (or N lgN), never N^2.
#include "platform/office/OfficeDocument.h"
#include "platform/office/ZipArchive.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zorva::office;

QByteArray model(int placeholders)
{
    const QByteArray text = QByteArray("x &lt;&lt;CAMPO&gt;&gt; ").repeated(placeholders);
    const QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                           "<w:p><w:r><w:t xml:space=\"preserve\">"
                           + text + "</w:t></w:r></w:p></w:body></w:document>";
    return writeZip({{QStringLiteral("word/document.xml"), xml}});
}

void BM_FillOneParagraph(benchmark::State& state)
{
    const int placeholders = int(state.range(0));
    const QByteArray bytes = model(placeholders);
    for (auto _ : state) {
        OfficeDocument document = OfficeDocument::fromBytes(bytes, QStringLiteral("model.docx"));
        if (document.replaceAll(QStringLiteral("<<CAMPO>>"), QStringLiteral("value")) != placeholders) {
            state.SkipWithError("not every placeholder was replaced");
            break;
        }
        benchmark::DoNotOptimize(document.toBytes());
    }
    state.SetComplexityN(placeholders);
}

BENCHMARK(BM_FillOneParagraph)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
