#include "Document.h"

#include "ReportError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace zorva::report {

namespace {

// A sheet wider than high goes to the printer as its portrait paper turned to landscape.
QPageLayout sheetLayout(QSizeF size)
{
    const bool wide = size.width() > size.height();
    const QSizeF portrait = wide ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

Qt::PenStyle penStyle(LineStyle style)
{
    switch (style) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

Qt::Alignment alignment(Align align)
{
    switch (align) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

class Scale {
public:
    explicit Scale(const QPaintDevice& device)
        : x_(device.logicalDpiX() / kMmPerInch), y_(device.logicalDpiY() / kMmPerInch) {}

    QRectF operator()(const QRectF& r) const { return {r.x() * x_, r.y() * y_, r.width() * x_, r.height() * y_}; }
    QLineF operator()(const QLineF& l) const { return {l.x1() * x_, l.y1() * y_, l.x2() * x_, l.y2() * y_}; }
    double length(double mm) const { return mm * x_; }
    double y(double mm) const { return mm * y_; }

private:
    double x_;
    double y_;
};

QPen pen(const Primitive& p, const Scale& scale)
{
    if (p.penWidth <= 0)
        return Qt::NoPen;
    return QPen(p.color, scale.length(p.penWidth), penStyle(p.penStyle), Qt::FlatCap, Qt::MiterJoin);
}

QString deferredText(const Primitive& p, int page, int pageCount, int copy)
{
    switch (p.system) {
    case SystemValue::PageCount: return p.text + QString::number(pageCount);
    case SystemValue::CopyNumber: return p.text + QString::number(copy + 1);
    default: return p.text + QString::number(page + 1);
    }
}

void paintText(QPainter& painter, const Primitive& p, const Scale& scale, const QString& text)
{
    painter.setFont(p.font);
    painter.setPen(p.color);
    const int flags = int(alignment(p.align)) | Qt::AlignTop | Qt::TextSingleLine
        | (p.clip ? 0 : int(Qt::TextDontClip));
    painter.drawText(scale(p.rect), flags, text);
}

void paintBars(QPainter& painter, const Primitive& p, const Scale& scale)
{
    const QRectF box = scale(p.rect);
    for (const QRectF& bar : *p.bars)
        painter.fillRect(QRectF(box.x() + bar.x() * box.width(), box.y() + bar.y() * box.height(),
                                bar.width() * box.width(), bar.height() * box.height()),
                         p.fill);
}

} // namespace

Document::Document(QSizeF pageSize, int copiesPerPage)
    : pageSize_(pageSize), copiesPerPage_(std::max(1, copiesPerPage))
{
}

DisplayList& Document::addPage()
{
    pages_.emplace_back();
    return pages_.back();
}

void Document::paint(QPainter& painter, int page) const
{
    const Scale scale(*painter.device());
    const double slot = pageSize_.height() / copiesPerPage_;
    for (int copy = 0; copy < copiesPerPage_; ++copy) {
        painter.save();
        painter.translate(0, scale.y(slot * copy));
        paintSlot(painter, pages_.at(page), page, copy);
        painter.restore();
    }
}

void Document::paintSlot(QPainter& painter, const DisplayList& list, int page, int copy) const
{
    const Scale scale(*painter.device());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Primitive& p : list) {
        switch (p.kind) {
        case Primitive::Kind::Text:
            paintText(painter, p, scale, p.deferred ? deferredText(p, page, pageCount(), copy) : p.text);
            break;
        case Primitive::Kind::Box:
            painter.setPen(pen(p, scale));
            painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scale(p.rect));
            break;
        case Primitive::Kind::Line:
            painter.setPen(pen(p, scale));
            painter.drawLine(scale(p.line));
            break;
        case Primitive::Kind::Picture:
            painter.drawImage(scale(p.rect), p.picture);
            break;
        case Primitive::Kind::Bars:
            paintBars(painter, p, scale);
            break;
        }
    }
}

QImage Document::render(int page, double dpi) const
{
    const double pxPerMm = dpi / kMmPerInch;
    QImage image(int(std::ceil(pageSize_.width() * pxPerMm)), int(std::ceil(pageSize_.height() * pxPerMm)),
                 QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, page);
    return image;
}

void Document::writePdf(const QString& path, const QString& title) const
{
    if (pages_.empty())
        throw ReportError(QStringLiteral("O relatório não tem páginas para gravar em %1.").arg(path));
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(sheetLayout(pageSize_));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zorva"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paint(painter, i);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

void Document::print(QPrinter& printer, int fromPage, int toPage) const
{
    if (pages_.empty())
        return;
    const int first = std::clamp(fromPage > 0 ? fromPage : 1, 1, pageCount());
    const int last = std::clamp(toPage > 0 ? toPage : pageCount(), first, pageCount());
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout(pageSize_));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(printer.printerName()));
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        paint(painter, i - 1);
    }
    painter.end();
}

void Document::print(const PrinterOptions& options) const
{
    QPrinter printer(QPrinter::HighResolution);
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!options.printerName.isEmpty()) {
        printer.setPrinterName(options.printerName);
    }
    printer.setCopyCount(std::max(1, options.copies));
    print(printer, options.fromPage, options.toPage);
}

} // namespace zorva::report
