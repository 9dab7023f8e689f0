#pragma once
// Errors of the SOAP runtime. A SoapFault is the service's own refusal and carries its fault text as
// the message; a SoapError is anything else that kept an answer from being read (not XML, not an
// envelope, a value that is not of its type, a contract type that was never registered).
// Transport failures reach the caller as net::HttpError.
#include <QString>
#include <stdexcept>

namespace zorva::soap {

class SoapError : public std::runtime_error {
public:
    explicit SoapError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

class SoapFault : public SoapError {
public:
    SoapFault(const QString& faultCode, const QString& faultString, const QString& faultActor = {},
              const QString& detail = {});

    const QString& faultCode() const { return faultCode_; }
    const QString& faultString() const { return faultString_; }
    const QString& faultActor() const { return faultActor_; }
    // The content of the fault's detail element as XML text.
    const QString& detail() const { return detail_; }

private:
    QString faultCode_;
    QString faultString_;
    QString faultActor_;
    QString detail_;
};

} // namespace zorva::soap
