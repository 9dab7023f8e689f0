#include "Spooler.h"

#include "ReportError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

namespace zorva::report {

namespace {

// The workstation's queues: Qt's printers, and lp's raw mode for bytes.
class SystemSpooler : public Spooler {
public:
    QStringList printers() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }

    void print(const Document& document, const PrintJob& job) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(resolve(job.printer));
        printer.setCopyCount(std::max(1, job.copies));
        printer.setDocName(job.title);
        printOnSheets(document, printer, job);
    }

    void printRaw(const QByteArray& data, const PrintJob& job) override
    {
        QProcess lp;
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), resolve(job.printer), QStringLiteral("-o"), QStringLiteral("raw"),
                                        QStringLiteral("-n"), QString::number(std::max(1, job.copies)),
                                        QStringLiteral("-t"), job.title.isEmpty() ? QStringLiteral("zorva") : job.title});
        if (!lp.waitForStarted())
            throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(job.printer));
        lp.write(data);
        lp.closeWriteChannel();
        if (!lp.waitForFinished() || lp.exitCode() != 0)
            throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(job.printer));
    }
};

SystemSpooler& systemSpooler()
{
    static SystemSpooler spooler;
    return spooler;
}

Spooler* installed = nullptr;

} // namespace

Spooler& Spooler::instance()
{
    return installed ? *installed : systemSpooler();
}

Spooler* Spooler::install(Spooler* spooler)
{
    Spooler* previous = installed;
    installed = spooler;
    return previous;
}

QString Spooler::resolve(const QString& printer)
{
    const QString name = printer.trimmed().isEmpty() ? defaultPrinter() : printer.trimmed();
    if (name.isEmpty())
        throw ReportError(QStringLiteral("Nenhuma impressora instalada."));
    if (!printers().contains(name))
        throw ReportError(QStringLiteral("A impressora %1 não existe.").arg(name));
    return name;
}

void printOnSheets(const Document& document, QPrinter& printer, const PrintJob& job)
{
    if (document.pageCount() == 0)
        return;
    const QSizeF sheet = job.form ? QSizeF(job.form->width, job.form->height) : document.pageSize();
    const QPageSize size(sheet, QPageSize::Millimeter, job.form ? job.form->name : QString(), QPageSize::ExactMatch);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(printer.printerName()));
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        document.paint(painter, i);
    }
    painter.end();
}

PrinterChoice& Printer()
{
    static PrinterChoice choice;
    return choice;
}

} // namespace zorva::report
