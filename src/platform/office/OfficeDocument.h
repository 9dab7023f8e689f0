#pragma once
// A word-processor document (.docx of the Office Open XML family or .odt of OpenDocument) held in
// memory for filling: its text searched and replaced, then written back whole. A text is found
// within one paragraph even when the document splits it over several runs of formatting
// ("<<NO" in bold and "ME>>" plain); the replacement takes the formatting of the run where the
// found text starts.
#include <QByteArray>
#include <QString>
#include <memory>

namespace zorva::office {

enum class DocumentFormat { Docx, Odt };

class OfficeDocument {
public:
    // Throws OfficeError naming `fileName` when the bytes are neither kind of document.
    static OfficeDocument fromBytes(const QByteArray& bytes, const QString& fileName = {});
    // Throws OfficeError when the file cannot be read or is not a document.
    static OfficeDocument load(const QString& path);

    OfficeDocument(OfficeDocument&&) noexcept;
    OfficeDocument& operator=(OfficeDocument&&) noexcept;
    ~OfficeDocument();

    DocumentFormat format() const;

    // Replaces every occurrence, letters compared without regard to case; answers how many
    // were replaced. Line breaks in the replacement become blanks.
    int replaceAll(const QString& find, const QString& replaceWith);
    // The text of the body, one line per paragraph.
    QString text() const;

    QByteArray toBytes() const;
    // Throws OfficeError when the file cannot be written.
    void save(const QString& path) const;

private:
    struct Data;
    explicit OfficeDocument(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d_;
};

} // namespace zorva::office
