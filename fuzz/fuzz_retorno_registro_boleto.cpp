// Answers of the boleto-registration service: registration, consultation and print-lot replies,
// and texts holding "\u" escapes. Properties: a reader either accepts or throws its own error; an
// accepted registration success carries a non-empty id; every consulted boleto is an object of the answer; a
// decoded text never holds a lone surrogate; an id never reaches a path.
#include "FuzzCheck.h"

#include "boleto/FMXUtils.h"
#include "boleto/U_PlugBoleto.h"

#include <cstdint>

namespace {

using namespace zorva;

template <class F>
void aceitaOuRecusa(F&& leitor)
{
    try {
        leitor();
    } catch (const ErroRetornoPlugBoleto&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray corpo(reinterpret_cast<const char*>(data), int(size));
    aceitaOuRecusa([&] {
        const RetornoInclusaoPlugBoleto r = LeRetornoInclusao(corpo);
        fuzz::check(!r.sucesso || !r.idIntegracao.trimmed().isEmpty(), "success without an id");
        fuzz::check(!r.erros.contains(QLatin1Char('{')) && !r.erros.contains(QLatin1Char('}')), "errors keep braces");
    });
    aceitaOuRecusa([&] {
        const QList<BoletoPlugBoleto> boletos = LeRetornoConsulta(corpo);
        fuzz::check(boletos.size() <= corpo.count('{'), "more boletos than objects in the answer");
    });
    aceitaOuRecusa([&] { fuzz::check(!LeProtocoloImpressao(corpo).trimmed().isEmpty(), "empty protocol accepted"); });
    const QString texto = QString::fromUtf8(corpo);
    const QString decodificado = TFMXUtils::ReplaceHexToString(texto);
    for (qsizetype i = 0; i < decodificado.size(); ++i) {
        const QChar c = decodificado[i];
        if (c.isHighSurrogate()) {
            fuzz::check(i + 1 < decodificado.size() && decodificado[i + 1].isLowSurrogate(), "lone high surrogate");
            ++i;
        } else {
            fuzz::check(!c.isLowSurrogate(), "lone low surrogate");
        }
    }
    const QString nome = IdParaNomeArquivo(texto);
    fuzz::check(!nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1String("..")), "id reaches a path");
    return 0;
}
