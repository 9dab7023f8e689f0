// The manager server's service-status answer (CT-e and MDF-e readings) and its cancellation answer, as the manager
// screen reads them. Whatever the bytes, the readers return; the values they cut out are parts of
// the answer, and the cancellation answer's three fields put back together give the answer.
#include "FuzzCheck.h"
#include "edoc/manager/StatusManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const StatusServico s = lerStatusCTe(texto);
    fuzz::check(s.modo.size() <= 10, "the mode is cut from ten characters");
    fuzz::check(s.ambiente.size() <= texto.size() && s.scan.size() <= texto.size() && s.sefaz.size() <= texto.size(),
                "status values are parts of the answer");
    const int entrada = entradaModoCTe(s.modo);
    fuzz::check(entrada >= -1 && entrada <= 3, "a mode selects one of the four entries or none");

    const StatusServico m = lerStatusMDFe(texto);
    fuzz::check(m.modo.size() <= 12, "the MDF-e mode is cut from twelve characters");
    fuzz::check(m.ambiente.size() <= texto.size() && m.sefaz.size() <= texto.size(), "MDF-e status values are parts of the answer");

    for (const char* d : {"|", ";", "||"}) {
        const QString delimitador = QString::fromLatin1(d);
        const RetornoCancelamento r = lerRetornoCancelamentoCTe(texto, delimitador);
        fuzz::check(r.protocolo.size() + r.codigo.size() + r.mensagem.size() <= texto.size(),
                    "the cancellation fields are parts of the answer");
        fuzz::check(texto.endsWith(r.mensagem), "the message is the answer's rest");
    }
    return 0;
}
