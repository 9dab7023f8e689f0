#pragma once
// A file written beside its target under a temporary name and put in place in one step, so that a
// failed write leaves neither a half-written file at the target nor a spoiled earlier one there.
#include <QString>

namespace zorva::office {

class StagedFile {
public:
    // Creates the empty temporary file; throws OfficeError when the target's folder cannot take it.
    explicit StagedFile(const QString& target);
    // Removes the temporary file unless it was committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Where the writer writes.
    const QString& path() const { return path_; }
    // Replaces the target with what was written; throws OfficeError on failure.
    void commit();

private:
    QString target_;
    QString path_;
    bool committed_ = false;
};

// The message every writer of this layer uses when a file cannot be written.
QString cannotWriteMessage(const QString& target, const QString& reason);

} // namespace zorva::office
