#pragma once
// The reclassification webhook (unit Webhooks.API.Reclassificacao): a stock reclassification's
// header and origin-to-destination lines posted as one JSON document to the resource
// "Reclassificacao" of the API "TramondeWebhooks".
#include <QString>
#include <nlohmann/json.hpp>

namespace zorva {

class TReclassificacao {
public:
    // "OK" when the document was accepted or there was nothing to send, else the error's text.
    QString Post_Reclassificacao(const QString& AId_Reclassificacao, const QString& AOperacao,
                                 const QString& ATipoReclassificacao, const QString& AJsonRetorno);

    // The document posted, built from the header and item queries; empty when the header query
    // finds nothing. Raises when the header has no item lines.
    nlohmann::ordered_json MontarDocumento(const QString& AId_Reclassificacao, const QString& operacao,
                                           const QString& ATipoReclassificacao);
};

// Puts the webhook behind the manager screen's seam.
void RegistraReclassificacao();

} // namespace zorva
