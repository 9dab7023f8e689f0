#pragma once
// The print queues of the workstation. A generated report goes to a printer as a job of its
// own: the paper form the job prints on is a setting of that job only, never of the printer
// (other programs keep the printer's defaults). Text printers get their characters as they are,
// through the queue's raw mode.
//
// The process-wide Printer() holds what the screens choose for the jobs they start next: the
// printer and the paper form, as the original's printer object did.
#include "Document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace zorva::report {

// A paper form by name and size (millimetres, portrait).
struct PaperForm {
    QString name;
    double width = 0;
    double height = 0;
};

// The longest form name a printer's settings hold.
constexpr int kMaxFormNameLength = 31;

struct PrintJob {
    QString printer;                // empty: the default printer
    std::optional<PaperForm> form;  // empty: the document's own page
    int copies = 1;
    QString title;
};

class Spooler {
public:
    Spooler() = default;
    virtual ~Spooler() = default;
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    // The installed spooler; the system's queues when none is installed.
    static Spooler& instance();
    // Installs one (not owned); nullptr goes back to the system's. Returns the previous one.
    static Spooler* install(Spooler* spooler);

    virtual QStringList printers() = 0;
    // Empty when the workstation has no printer.
    virtual QString defaultPrinter() = 0;
    // Prints every page of the document. Throws ReportError when the printer does not exist or
    // cannot start; nothing is printed then.
    virtual void print(const Document& document, const PrintJob& job) = 0;
    // Hands the bytes to the queue untouched. Throws ReportError as print does.
    virtual void printRaw(const QByteArray& data, const PrintJob& job) = 0;

    bool hasPrinters() { return !printers().isEmpty(); }
    // The job's printer, the default one for an empty name; throws ReportError with the
    // user's message when there is no such printer.
    QString resolve(const QString& printer);
};

// Paints the pages on a printer set up by the caller, each on a sheet of the job's form (the
// page drawn from the sheet's top left corner) or of its own size.
void printOnSheets(const Document& document, QPrinter& printer, const PrintJob& job);

// What the screens chose for the next jobs: the printer (empty: the default) and the paper form
// (none: each report's own page).
struct PrinterChoice {
    QString printer;
    std::optional<PaperForm> form;

    PrintJob job(const QString& title = {}) const { return {printer, form, 1, title}; }
};
PrinterChoice& Printer();

} // namespace zorva::report
