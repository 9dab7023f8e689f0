#pragma once
// A generated report: its pages laid out once, ready to be painted any number of times on the
// screen (preview), into a PDF file or on a printer. Pages are numbered from 0 here; what the
// reader sees ("Página 1") is index + 1.
#include "DisplayList.h"

#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

namespace zorva::report {

struct PrinterOptions {
    QString printerName;   // empty: the system's default printer
    int copies = 1;
    int fromPage = 0;      // 1-based range; 0: from the first / to the last page
    int toPage = 0;
    QString outputFile;    // not empty: print into this PDF file instead of a printer
};

class Document {
public:
    Document() = default;
    Document(QSizeF pageSize, int copiesPerPage);

    int pageCount() const { return int(pages_.size()); }
    // Size of the sheet in millimetres, as it is printed (orientation applied).
    QSizeF pageSize() const { return pageSize_; }
    int copiesPerPage() const { return copiesPerPage_; }

    // Paints a page from the painter's origin, one millimetre being the painter device's
    // resolution / 25.4 device pixels; further scaling is the caller's transformation.
    void paint(QPainter& painter, int page) const;
    // The page as a white image at the given resolution.
    QImage render(int page, double dpi) const;

    // Writes every page into a PDF file with its fonts embedded. Throws ReportError when the
    // file cannot be written.
    void writePdf(const QString& path, const QString& title = {}) const;
    // Prints on a printer prepared by the caller (a print dialog's choice, say); the paper is
    // set to the report's page. Throws ReportError when the printer cannot start.
    void print(QPrinter& printer, int fromPage = 0, int toPage = 0) const;
    void print(const PrinterOptions& options) const;

    // Used while the report is generated.
    DisplayList& addPage();
    DisplayList& page(int index) { return pages_[index]; }
    const DisplayList& page(int index) const { return pages_[index]; }

private:
    void paintSlot(QPainter& painter, const DisplayList& list, int page, int copy) const;

    QSizeF pageSize_{210, 297};
    int copiesPerPage_ = 1;
    std::vector<DisplayList> pages_;
};

} // namespace zorva::report
