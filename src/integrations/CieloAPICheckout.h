#pragma once
// The card-payment checkout client (unit Cielo.API.Checkout): payment links of a sales order, the
// payment that follows, and the capture or void of the card transaction once the invoice is
// known. Each operation reads the order, obtains a valid bearer token, sends one request through
// a new checkout connector and records the outcome on the order and in its card history. Every
// operation answers "OK" or the error's text; none raises.
#include <QDateTime>
#include <QString>
#include <optional>

namespace zorva {

class TCieloCheckout {
public:
    QString CapturarTransacao(const QString& AIdPedido, QString& AJsonRetorno);
    QString ConsultarPagamentoCheckoutOrderNumber(const QString& AIdPedido, QString& AJsonRetorno);
    QString CancelarTransacao(const QString& AIdPedido, QString& AJsonRetorno);
    QString CriarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString AtualizarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString ConsultarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString ExcluirLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString ConsultarPagamentoIDLink(const QString& AIdPedido, QString& AJsonRetorno);

    // The scalar member named value (any letter case), found depth first; empty when absent or
    // when the text is not JSON.
    static QString getCamposJsonString(const QString& json, const QString& value);
};

// The payment status code of the provider's status text (0 for a text it does not know).
int RetornaStatusPagamento(const QString& status);
// What a capture says of a status that is not a success; empty for 2 and 7.
QString MensagemStatusPagamento(int codigo);

// The provider's answers as the recording reads them. Each reader raises ErroIntegracao when the
// answer lacks what it needs.
struct RetornoToken {
    QString accessToken;
    qint64 expiraEm = 0; // seconds
};
RetornoToken LerRetornoToken(const QString& json);

// The "status" of a capture or void.
int LerStatusTransacao(const QString& json);

struct RetornoLink {
    QString id, shortUrl;
    qint64 preco = 0; // cents
    std::optional<QDateTime> validade;
};
RetornoLink LerRetornoLink(const QString& json);

// A payment read by order number or by link; the moments are local times.
struct RetornoPagamento {
    int status = 0;
    qint64 preco = 0; // cents
    QString orderNumber, codigoAutorizacao, bandeira;
    QDateTime evento;
    std::optional<QDateTime> finalizado;
};
RetornoPagamento LerPagamentoOrderNumber(const QString& json);
RetornoPagamento LerPagamentoIDLink(const QString& json);

// An ISO 8601 moment as a local time: one marked "Z" or with an offset is converted from it,
// one without is taken as local. Raises ErroIntegracao when the text is not a moment.
QDateTime LerDataIso(const QString& texto);

// Puts the client behind the manager screen's seam.
void RegistraCieloCheckout();

} // namespace zorva
