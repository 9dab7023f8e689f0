#pragma once
// A word processor and a print queue for tests: every call recorded, documents kept as their
// texts, the queue answering from a script. Installed for the fixture's lifetime.
#include "platform/office/DocumentEngine.h"
#include "platform/office/OfficeError.h"

#include <QStringList>
#include <map>

namespace zorva::test {

class FakeDocumentEngine : public office::DocumentEngine {
public:
    FakeDocumentEngine() : previous_(install(this)) {}
    ~FakeDocumentEngine() override { install(previous_); }

    bool isAvailable = true;
    // A document of this file name fails to print with this message.
    QString failPrintOf;
    QStringList calls;
    // Text of every document opened: its placeholders as the test gave them.
    QString documentText = QStringLiteral("<<NOME>>");

    bool available() override { return isAvailable; }
    int open(const QString& path) override
    {
        calls << QStringLiteral("open %1").arg(path);
        texts_[++last_] = documentText;
        paths_[last_] = path;
        return last_;
    }
    int replace(int document, const QString& find, const QString& with) override
    {
        const int found = texts_[document].count(find, Qt::CaseInsensitive);
        if (found)
            calls << QStringLiteral("replace %1 %2=%3").arg(document).arg(find, with);
        texts_[document].replace(find, with, Qt::CaseInsensitive);
        return found;
    }
    void saveAs(int document, const QString& path) override
    {
        calls << QStringLiteral("saveAs %1 %2").arg(document).arg(path);
        paths_[document] = path;
    }
    QString text(int document) override { return texts_[document]; }
    QStringList print(int document, const QString& printer, int copies) override
    {
        if (!failPrintOf.isEmpty() && paths_[document].endsWith(failPrintOf))
            throw office::OfficeError(QStringLiteral("falha ao imprimir"));
        calls << QStringLiteral("print %1 %2 x%3").arg(document).arg(printer).arg(copies);
        return {QStringLiteral("job-%1").arg(document)};
    }
    void close(int document, bool save) override
    {
        calls << QStringLiteral("close %1 %2").arg(document).arg(save ? QStringLiteral("save") : QStringLiteral("drop"));
    }

    QString textOf(int document) const { return texts_.at(document); }

private:
    office::DocumentEngine* previous_;
    std::map<int, QString> texts_;
    std::map<int, QString> paths_;
    int last_ = 0;
};

// Each job stays in the queue for `polls` looks (forever when negative).
class FakePrintQueue : public office::PrintQueue {
public:
    FakePrintQueue() : previous_(install(this)) {}
    ~FakePrintQueue() override { install(previous_); }

    int polls = 0;
    int looks = 0;
    QStringList asked;

    int pendingJobs(const QString& printer, const QStringList& jobs) override
    {
        ++looks;
        asked << printer + QStringLiteral(":") + jobs.join(QChar(u','));
        if (polls < 0)
            return int(jobs.size());
        if (seen_[jobs.join(QChar(u','))]++ < polls)
            return int(jobs.size());
        return 0;
    }

private:
    office::PrintQueue* previous_;
    std::map<QString, int> seen_;
};

} // namespace zorva::test
