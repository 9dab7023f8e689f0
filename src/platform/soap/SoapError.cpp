/*
 * Fills the two exception classes: what() gets the message as UTF-8, and a fault passes its text
 * up to SoapError.
 */
#include "SoapError.h"

namespace zorva::soap {

SoapError::SoapError(const QString& message) : std::runtime_error(message.toStdString()), message_(message)
{
}

SoapFault::SoapFault(const QString& faultCode, const QString& faultString, const QString& faultActor,
                     const QString& detail)
    : SoapError(faultString.isEmpty() ? faultCode : faultString),
      faultCode_(faultCode),
      faultString_(faultString),
      faultActor_(faultActor),
      detail_(detail)
{
}

} // namespace zorva::soap
