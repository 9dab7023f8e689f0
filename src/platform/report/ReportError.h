#pragma once
// The one error type of the report layer: a layout that cannot be read, data that is not bound,
// a file that cannot be written. The message is meant for the user.
#include <QString>
#include <stdexcept>

namespace zorva::report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace zorva::report
