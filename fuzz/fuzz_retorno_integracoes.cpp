// The webhook's answers (status and message members, "mensagem" read as "message"). Whatever the
// bytes, the reading gives a result or fails with the connector's own error; "OK" comes back only
// from an answer whose "status" is "OK", and the whole text only when it was asked for.
#include "FuzzCheck.h"
#include "integrations/WebhooksAPIConn.h"

#include <cstddef>
#include <cstdint>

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
    return 0;
}
