#pragma once
// The word processor that fills document models: a document is opened from a file, its texts
// replaced, saved under another name, printed and closed, each open document known by a
// handle. The installed engine serves the whole module; tests install a recording one.
//
// The engine of this system fills .docx and .odt files itself (OfficeDocument). It prints by
// converting the document into PDF with LibreOffice run headless, when installed, and handing
// the PDF to the print spooler (CUPS "lp").
#include <QString>
#include <QStringList>

namespace zorva::office {

class DocumentEngine {
public:
    DocumentEngine() = default;
    virtual ~DocumentEngine() = default;
    DocumentEngine(const DocumentEngine&) = delete;
    DocumentEngine& operator=(const DocumentEngine&) = delete;

    // The installed engine; the built-in one when none is installed.
    static DocumentEngine& instance();
    // Installs one (not owned); nullptr goes back to the built-in one. Returns the previous one.
    static DocumentEngine* install(DocumentEngine* engine);

    // False when the engine cannot work on this workstation.
    virtual bool available() = 0;
    // Errors of every operation are OfficeError with a message for the user.
    virtual int open(const QString& path) = 0;
    // Every occurrence, letters compared without regard to case; answers how many.
    virtual int replace(int document, const QString& find, const QString& replaceWith) = 0;
    virtual void saveAs(int document, const QString& path) = 0;
    // The document's body text, one line per paragraph.
    virtual QString text(int document) = 0;
    // Sends the document to the printer (empty: the default one) and answers the ids of the
    // spooler jobs it made.
    virtual QStringList print(int document, const QString& printer, int copies) = 0;
    // Saves the changes into the file the document was opened from, or drops them.
    virtual void close(int document, bool saveChanges) = 0;
};

// The spooler's queue of a printer.
class PrintQueue {
public:
    PrintQueue() = default;
    virtual ~PrintQueue() = default;
    PrintQueue(const PrintQueue&) = delete;
    PrintQueue& operator=(const PrintQueue&) = delete;

    static PrintQueue& instance();
    static PrintQueue* install(PrintQueue* queue);

    // How many of the given jobs are still in the printer's queue (empty: the default
    // printer). Jobs of others are not counted; 0 when the queue cannot be read.
    virtual int pendingJobs(const QString& printer, const QStringList& jobs) = 0;
};

} // namespace zorva::office
