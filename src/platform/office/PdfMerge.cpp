// qpdf 11 without the old PointerHolder compatibility layer.
#define POINTERHOLDER_TRANSITION 4

#include "PdfMerge.h"

#include "OfficeError.h"
#include "StagedFile.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace zorva::office {

namespace {

using Sources = std::vector<std::unique_ptr<QPDF>>;

// Each listed file is opened on its own, even when listed twice, so that its pages are copied
// afresh for each place it takes in the output.
void appendPages(QPDF& target, Sources& sources, const QString& input)
{
    if (!QFileInfo(input).isFile())
        throw OfficeError(QStringLiteral("Arquivo PDF não encontrado: \"%1\".").arg(input));
    auto source = std::make_unique<QPDF>();
    source->setSuppressWarnings(true);
    try {
        source->processFile(QFile::encodeName(input).constData());
        QPDFPageDocumentHelper pages(target);
        for (auto& page : QPDFPageDocumentHelper(*source).getAllPages())
            pages.addPage(page, false);
    } catch (const std::exception& e) {
        throw OfficeError(QStringLiteral("Não foi possível ler o arquivo PDF \"%1\": %2").arg(input, QString::fromLocal8Bit(e.what())));
    }
    sources.push_back(std::move(source));
}

void write(QPDF& pdf, const QString& output)
{
    StagedFile file(output);
    try {
        // The writer keeps the name's pointer and reads it again while writing (the document's
        // ID is seeded with it), so the bytes must outlive the writer.
        const QByteArray name = QFile::encodeName(file.path());
        QPDFWriter writer(pdf, name.constData());
        writer.write();
    } catch (const std::exception& e) {
        throw OfficeError(cannotWriteMessage(output, QString::fromLocal8Bit(e.what())));
    }
    file.commit();
}

} // namespace

bool pdfMergeAvailable()
{
    return true;
}

void mergePdfs(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty())
        throw OfficeError(QStringLiteral("Nenhum arquivo PDF para mesclar em \"%1\".").arg(output));
    QPDF merged;
    merged.emptyPDF();
    merged.setSuppressWarnings(true);
    Sources sources; // read while the output is written, so they live until then
    for (const QString& input : inputs)
        appendPages(merged, sources, input);
    write(merged, output);
}

} // namespace zorva::office
