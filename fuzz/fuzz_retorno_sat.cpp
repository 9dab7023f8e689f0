// The SAT service's answers: the send, cancel and consult readers and the exception check. An
// answer either reads or fails with an error of its own; a read answer's fields come from it.
#include "FuzzCheck.h"
#include "edoc/pdv/U_SAT.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* d : {"|", "@@", ";"}) {
        const QString delimitador = QString::fromLatin1(d);
        try {
            verificarExcecaoSAT(texto, delimitador);
            fuzz::check(!texto.contains(QLatin1String("EXCEPTION"), Qt::CaseInsensitive), "an EXCEPTION answer passed");
        } catch (const std::runtime_error&) {
        }
        for (auto* ler : {&lerRetornoEnvioSAT, &lerRetornoCancelamentoSAT, &lerRetornoConsultaSAT}) {
            try {
                const CamposRetornoSAT r = ler(texto, delimitador);
                fuzz::check(texto.contains(delimitador), "read without the delimiter");
                fuzz::check(r.stat.size() <= texto.size() && r.chave.size() <= texto.size(), "a field longer than the answer");
            } catch (const std::runtime_error&) {
            }
        }
    }
    (void)ReplaceCaracteres(texto);
    fuzz::check(ReplaceCaracteres(texto).size() == texto.size(), "the accent map changed the length");
    return 0;
}
