// The cargo insurer's endorsement answer. Whatever the bytes, the reader either gives a record or
// fails with its own error; the record always keeps the whole answer, and an endorsement always
// carries its protocol.
#include "FuzzCheck.h"
#include "integrations/U_AverbacaoSeguro.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString resposta = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TXMLAverbacao r = LerRetornoAverbacao(resposta);
        fuzz::check(r.XML == resposta, "the record does not keep the whole answer");
        fuzz::check(r.tipoRetorno == trAverbado || r.tipoRetorno == trTeste || r.tipoRetorno == trErroAverbacao,
                    "an answer read as no call made");
        if (r.tipoRetorno == trAverbado)
            fuzz::check(!r.ProtocoloAverbacao.trimmed().isEmpty(), "endorsed without a protocol");
    } catch (const ErroRespostaAverbacao&) {
    }
    return 0;
}
