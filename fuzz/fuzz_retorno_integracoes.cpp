// The webhook's answers (status and message members, "mensagem" read as "message") and the card
// checkout's (token, capture status, payment link, payments by order number and by link). Whatever
// the bytes, the reading gives a result or fails with the integrations' own error; "OK" comes back
// only from a webhook answer whose "status" is "OK", and the whole text only when it was asked for.
#include "FuzzCheck.h"
#include "integrations/CieloAPICheckout.h"
#include "integrations/WebhooksAPIConn.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

template <typename Leitura>
void tenta(Leitura leitura)
{
    try {
        leitura();
    } catch (const zorva::ErroIntegracao&) {
    }
}

void lerCheckout(const QString& texto)
{
    using namespace zorva;
    tenta([&] {
        const RetornoToken token = LerRetornoToken(texto);
        fuzz::check(token.expiraEm >= 0, "a token that expired before it was issued");
    });
    tenta([&] { LerStatusTransacao(texto); });
    tenta([&] {
        const RetornoLink link = LerRetornoLink(texto);
        fuzz::check(!link.validade || link.validade->isValid(), "an invalid link validity");
    });
    for (auto* leitor : {&LerPagamentoOrderNumber, &LerPagamentoIDLink})
        tenta([&] {
            const RetornoPagamento pagamento = leitor(texto);
            fuzz::check(pagamento.status >= 0 && pagamento.status <= 8, "a payment status outside the table");
        });
    TCieloCheckout::getCamposJsonString(texto, QStringLiteral("status"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& pedido : {QStringLiteral("N"), QStringLiteral("S")}) {
        QString resposta = texto;
        QString retida;
        try {
            const QString resultado = LerRespostaWebhook(resposta, pedido, retida);
            fuzz::check(resposta.contains(QLatin1String("status")) && resposta.contains(QLatin1String("message")),
                        "an answer without status and message was accepted");
            if (pedido == QLatin1String("S"))
                fuzz::check(resultado == resposta, "the whole answer was asked for");
            else
                fuzz::check(resultado == QLatin1String("OK") || resultado == resposta, "a result that is neither OK nor the answer");
        } catch (const ErroIntegracao&) {
            fuzz::check(retida.isEmpty() || retida == resposta, "the held answer is not the answer");
        }
    }
    lerCheckout(texto);
    return 0;
}
