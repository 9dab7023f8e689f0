#include "DocumentEngine.h"

#include "OfficeDocument.h"
#include "OfficeError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

namespace zorva::office {

namespace {

constexpr int kProgramTimeoutMs = 120000;

struct Run {
    bool started = false;
    int exitCode = -1;
    QString output;
};

Run runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run run;
    run.started = process.waitForStarted();
    if (!run.started)
        return run;
    if (!process.waitForFinished(kProgramTimeoutMs))
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QString officeConverter()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

class FileDocumentEngine : public DocumentEngine {
public:
    bool available() override { return true; }

    int open(const QString& path) override
    {
        documents_.emplace(++last_, Open{path, OfficeDocument::load(path)});
        return last_;
    }

    int replace(int document, const QString& find, const QString& replaceWith) override
    {
        return get(document).document.replaceAll(find, replaceWith);
    }

    void saveAs(int document, const QString& path) override
    {
        Open& open = get(document);
        open.document.save(path);
        open.path = path;
    }

    QString text(int document) override { return get(document).document.text(); }

    QStringList print(int document, const QString& printer, int copies) override
    {
        const QString converter = officeConverter();
        if (converter.isEmpty())
            throw OfficeError(QStringLiteral("Não foi possível imprimir o documento: o LibreOffice, que o converte em PDF "
                                             "para a impressora, não está instalado."));
        QTemporaryDir folder;
        if (!folder.isValid())
            throw OfficeError(QStringLiteral("Não foi possível imprimir o documento: %1").arg(folder.errorString()));
        Open& open = get(document);
        const QString source = folder.filePath(QFileInfo(open.path).fileName());
        open.document.save(source);
        const Run converted = runProgram(converter, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                                     QStringLiteral("pdf"), QStringLiteral("--outdir"), folder.path(), source});
        const QString pdf = folder.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".pdf"));
        if (converted.exitCode != 0 || !QFileInfo::exists(pdf))
            throw OfficeError(QStringLiteral("Não foi possível converter o documento em PDF para imprimir.\n%1")
                                  .arg(converted.output.trimmed()));
        QStringList arguments;
        if (!printer.isEmpty())
            arguments << QStringLiteral("-d") << printer;
        arguments << QStringLiteral("-n") << QString::number(std::max(1, copies)) << pdf;
        const Run sent = runProgram(QStringLiteral("lp"), arguments);
        if (!sent.started)
            throw OfficeError(QStringLiteral("Não foi possível imprimir o documento: o programa de impressão (lp) não está instalado."));
        if (sent.exitCode != 0)
            throw OfficeError(QStringLiteral("Não foi possível imprimir o documento.\n%1").arg(sent.output.trimmed()));
        // "request id is Printer-12 (1 file(s))"
        QStringList jobs;
        const QRegularExpression id(QStringLiteral("request id is (\\S+)"));
        for (auto it = id.globalMatch(sent.output); it.hasNext();)
            jobs << it.next().captured(1);
        return jobs;
    }

    void close(int document, bool saveChanges) override
    {
        auto found = documents_.find(document);
        if (found == documents_.end())
            return;
        Open open = std::move(found->second);
        documents_.erase(found);
        if (saveChanges)
            open.document.save(open.path);
    }

private:
    struct Open {
        QString path;
        OfficeDocument document;
    };

    Open& get(int document)
    {
        auto found = documents_.find(document);
        if (found == documents_.end())
            throw OfficeError(QStringLiteral("Documento %1 não está aberto.").arg(document));
        return found->second;
    }

    std::map<int, Open> documents_;
    int last_ = 0;
};

// CUPS: "lpstat -o <printer>" lists the printer's unfinished jobs, one per line, the job id first.
class CupsPrintQueue : public PrintQueue {
public:
    int pendingJobs(const QString& printer, const QStringList& jobs) override
    {
        if (jobs.isEmpty())
            return 0;
        QStringList arguments{QStringLiteral("-o")};
        if (!printer.isEmpty())
            arguments << printer;
        const Run listed = runProgram(QStringLiteral("lpstat"), arguments);
        if (!listed.started || listed.exitCode != 0)
            return 0;
        int pending = 0;
        for (const QString& line : listed.output.split(QChar(u'\n'), Qt::SkipEmptyParts))
            if (jobs.contains(line.section(QChar(u' '), 0, 0, QString::SectionSkipEmpty)))
                ++pending;
        return pending;
    }
};

DocumentEngine* installedEngine = nullptr;
PrintQueue* installedQueue = nullptr;

} // namespace

DocumentEngine& DocumentEngine::instance()
{
    static FileDocumentEngine builtIn;
    return installedEngine ? *installedEngine : builtIn;
}

DocumentEngine* DocumentEngine::install(DocumentEngine* engine)
{
    return std::exchange(installedEngine, engine);
}

PrintQueue& PrintQueue::instance()
{
    static CupsPrintQueue builtIn;
    return installedQueue ? *installedQueue : builtIn;
}

PrintQueue* PrintQueue::install(PrintQueue* queue)
{
    return std::exchange(installedQueue, queue);
}

} // namespace zorva::office
