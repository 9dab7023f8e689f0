#pragma once
// Looks into PDF files the way a reader would: the text of a page (pdftotext), the page count
// and size (pdfinfo), the bar codes on a page (pdftoppm and zbarimg) and the structural check of
// qpdf.
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zorva::report::testing {

// Text of one page (1-based), or of all pages for 0, laid out as on the page.
QString pdfText(const QString& path, int page = 0);
// The non-blank lines of pdfText, trimmed.
QStringList pdfLines(const QString& path, int page = 0);
// The same with every run of blanks made one blank, so that columns read as words.
QStringList pdfWords(const QString& path, int page = 0);
int pdfPageCount(const QString& path);
// Page size in points (1/72 inch) of the first page.
QSizeF pdfPageSize(const QString& path);
// The bar codes zbarimg reads on one page (1-based) drawn at this resolution (pdftoppm), each
// as zbarimg names it ("CODE-128:" and its data).
QStringList pdfBarcodes(const QString& path, int page, int dpi = 300);
// qpdf --check output when it finds a fault, empty when the file is sound.
QString qpdfFaults(const QString& path);

} // namespace zorva::report::testing
