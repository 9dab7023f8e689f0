#pragma once
// What every fake SOAP 1.1 service shares: answers wrapped in an envelope, recorded faults, and a
// look at which operation a request calls.
#include "fakes/FakeServer.h"

#include <QString>

namespace zorva::fakes {

// A SOAP 1.1 envelope whose Body holds bodyContent, written with the given envelope prefix (services
// differ: "soap", "SOAP-ENV", "s").
QByteArray soapEnvelope(const QByteArray& bodyContent, const QByteArray& prefix = "soap");
// 200 with the envelope as text/xml.
FakeAnswer soapAnswer(const QByteArray& bodyContent);
// 500 with a fault envelope, as SOAP 1.1 services report a failure.
FakeAnswer soapFault(const QByteArray& faultCode, const QString& faultString);

// Local name of the operation element in the request's Body; empty when the body is no envelope.
QString soapOperation(const FakeRequest& request);
// The SOAPAction header without its quotes.
QString soapAction(const FakeRequest& request);

} // namespace zorva::fakes
