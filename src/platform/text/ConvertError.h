#pragma once
// Raised when a text cannot be read as the number or date asked for; the message names the text.
#include <QString>
#include <stdexcept>

namespace zorva::text {

class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace zorva::text
