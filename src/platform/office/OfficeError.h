#pragma once
// The one error type of the office layer: spreadsheet writing and PDF merging. The message is
// meant for the user (it names the file or the sheet at fault).
#include <QString>
#include <stdexcept>

namespace zorva::office {

class OfficeError : public std::runtime_error {
public:
    explicit OfficeError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace zorva::office
