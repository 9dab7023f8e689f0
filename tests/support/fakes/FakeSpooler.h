#pragma once
// The workstation's print queues for the tests: a list of printers, and every job recorded. A
// job of pages is written as a PDF file (on its form's sheets, as a printer would get them) in a
// folder of the test's own, so that a test reads its text and page size as a user would read the
// paper; a raw job keeps its bytes. Installed for the fake's lifetime.
#include "platform/report/ReportError.h"
#include "platform/report/Spooler.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <vector>

namespace zorva::fakes {

struct FakePrintJob {
    report::PrintJob job;
    QString printer;  // the queue it went to
    QString pdf;      // pages: the PDF file
    int pages = 0;
    QByteArray raw;   // raw jobs: the bytes
};

class FakeSpooler : public report::Spooler {
public:
    explicit FakeSpooler(QStringList printers = {QStringLiteral("Epson LX-300"), QStringLiteral("Laser")})
        : printers_(std::move(printers))
    {
        previous_ = install(this);
        report::Printer() = {};
    }
    ~FakeSpooler() override
    {
        install(previous_);
        report::Printer() = {};
    }

    QStringList printers() override { return printers_; }
    QString defaultPrinter() override { return printers_.isEmpty() ? QString() : printers_.first(); }

    void print(const report::Document& document, const report::PrintJob& job) override
    {
        FakePrintJob done{job, resolve(job.printer), dir_.filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1)),
                          document.pageCount(), {}};
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(done.pdf);
        report::printOnSheets(document, printer, job);
        jobs.push_back(done);
    }

    void printRaw(const QByteArray& data, const report::PrintJob& job) override
    {
        jobs.push_back({job, resolve(job.printer), {}, 0, data});
    }

    void setPrinters(QStringList printers) { printers_ = std::move(printers); }

    std::vector<FakePrintJob> jobs;

private:
    QStringList printers_;
    QTemporaryDir dir_;
    Spooler* previous_ = nullptr;
};

} // namespace zorva::fakes
