// The manager's answers about coupons: the NFC-e and NF-e status replies, the consult line and
// the returned XML. Whatever the bytes, the readers return; a state they map is a known letter
// or the word as received.
#include "FuzzCheck.h"
#include "edoc/pdv/TiposPDV.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool nfe : {false, true}) {
        const TStatusNFCe s = lerStatusNFCe(texto, nfe);
        fuzz::check(s.Modo >= 0 && s.Modo <= 5, "a mode outside the table");
    }
    const TRetornoManager r = lerLinhaConsultaNFCe(texto, QStringLiteral("|"), 1);
    fuzz::check(r.id_documento == 1, "the coupon id is kept");
    fuzz::check(r.situacao.size() <= texto.size() || r.situacao == QLatin1String("P"), "a state out of nowhere");
    fuzz::check(limparXMLRetorno(texto).size() <= texto.size(), "the cleaned XML grew");
    return 0;
}
