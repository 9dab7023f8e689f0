#pragma once
// The printed documents the fake manager serves, each one A4 portrait page drawn with Qt's PDF
// writer from what the fake keeps, with the access key in digits (groups of four) and as a Code 128
// bar code.
#include <QByteArray>
#include <QString>

namespace zorva::fakes {

struct FakeManagerEvent;

// The DACTE, from the processed CT-e (cteProcDoTx2): issuer, parties, payer, route, values,
// taxes, the authorisation protocol and its date.
QByteArray dacteDoXml(const QString& cteProc);

// The correction letter's print: the CT-e's key and issuer (cteProc, empty when the fake does not
// hold the CT-e), the event's sequence, protocol and date and each correction as it was sent.
QByteArray cartaCorrecaoPdf(const FakeManagerEvent& evento, const QString& cteProc);

struct FakeManagerDocument;

// The outline of an NF-e's DANFE or an MDF-e's DAMDFE, from the TX2 the fake was sent: the key,
// the issuer, the number and series, the value and the protocol. Empty for any other kind.
QByteArray esbocoPdf(const FakeManagerDocument& documento);

} // namespace zorva::fakes
