#pragma once
// Cargo-insurance endorsement of one CT-e: the stored XML of the CT-e, or of its cancellation,
// goes to the insurer's endorsement service and the answer comes back as a TXMLAverbacao. Reads
// the database, writes nothing; the manager screen stores the result.
#include "edoc/services/ServicoAverbacao.h"

#include <QString>
#include <stdexcept>

namespace zorva {

// What one CT-e's endorsement sends.
struct TEnvioAverbacao {
    bool utilizaWebService = false;
    QString usuario;
    QString senha;
    QString codAtm;
    QString xmlCte;
    QString xmlCteCancel;
    // -1 no qualifying insurance row; 0 the insurer does not use the web service; 1 it does.
    qint32 retorno = -1;
};

// The CT-e's XML and its insurer's settings: the first insurance row that the issuer is
// responsible for (4) and whose endorsement is not cancelled, of a normal CT-e.
TEnvioAverbacao LerDadosAverbacao(double idCte);

// An insurer's answer that cannot be read.
class ErroRespostaAverbacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the insurer's answer. An answer that is not XML (or declares a DTD), or that lacks the
// element its kind calls for, throws ErroRespostaAverbacao; an "endorsed" answer without a protocol comes back as a
// refusal, since nothing proves the endorsement.
TXMLAverbacao LerRetornoAverbacao(const QString& resposta);

// modo 0 endorses the CT-e, 1 its cancellation. Failures of the database, the transport, a SOAP
// fault or an unreadable answer are raised with their own message (never holding the password).
TXMLAverbacao AverbarCTe(quint8 modo, double idCte);

// Puts this endorsement behind the manager screen's seam.
void RegistraAverbacaoSeguro();

} // namespace zorva
