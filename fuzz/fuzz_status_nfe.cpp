// The manager server's NF-e service-status answer as the manager screen reads it. Whatever the
// bytes, the reader returns; the values it cuts out are parts of the answer, and a mode selects
// one of the four entries of the NF-e selector or none.
#include "FuzzCheck.h"
#include "edoc/manager/StatusManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const StatusServico s = lerStatusNFe(texto);
    fuzz::check(s.ambiente.size() <= texto.size() && s.modo.size() <= texto.size() && s.scan.size() <= texto.size()
                    && s.sefaz.size() <= texto.size(),
                "status values are parts of the answer");
    fuzz::check(!s.modo.contains(QLatin1Char('\n')) && !s.modo.contains(QLatin1Char('|')), "the mode is cleaned");
    const int entrada = entradaModoNFe(s.modo);
    fuzz::check(entrada >= -1 && entrada <= 3, "a mode selects one of the four entries or none");
    return 0;
}
