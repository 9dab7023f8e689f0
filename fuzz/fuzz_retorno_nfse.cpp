// The manager's answers on the NFS-e page: a lot answer split into its lines, each line read as
// the lot reads it (the "already exists" message with its RPS number and series, or a handle),
// then as a consult line with the integration id in place of the access key. Whatever the bytes,
// nothing may crash; a parser error is the reader's own message.
#include "FuzzCheck.h"
#include "edoc/manager/RetornoNFSe.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString resposta = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString delimitador = QStringLiteral("|");
    const LeitorRetornoManager leitor(delimitador, PaginaRetorno::NFSe, [](const QString& letra) { return letra; });
    (void)encontrouNFSe(resposta);
    for (const QString& linha : linhasRespostaLoteNFSe(resposta)) {
        fuzz::check(!linha.contains(QLatin1Char('\n')), "a lot line holds no line break");
        if (rpsJaExisteNFSe(linha)) {
            const RpsExistente rps = rpsExistenteNFSe(linha);
            fuzz::check(!rps.numero.contains(QLatin1Char(')')) && !rps.serie.contains(QLatin1Char(')')),
                        "the RPS number and series end before the closing parenthesis");
            fuzz::check(linha.contains(rps.numero) && linha.contains(rps.serie), "the RPS number and series are the line's own");
        }
        const QString handle = handleLoteNFSe(linha, delimitador);
        fuzz::check(!handle.contains(delimitador) && handle == handle.trimmed(), "a handle is one trimmed field");
        try {
            const TRetornoManager r = interpretarRetornoNFSe(leitor, linha, delimitador);
            bool inteiro = false;
            const qint64 id = r.chaveAcesso.trimmed().toLongLong(&inteiro);
            fuzz::check(r.id_documento == (inteiro ? double(id) : 0.0), "the document id is the integration id or 0");
            const QString estado = linha.split(delimitador).value(3).trimmed().toUpper();
            if (estado == QLatin1String("REGISTRADA") || estado == QLatin1String("PENDENTE"))
                fuzz::check(r.situacao == QLatin1String("D"), "a registered or pending NFS-e returns to typing");
        } catch (const fuzz::PropertyBroken&) {
            throw;
        } catch (const std::runtime_error&) {
            // The reader's own message for a line it cannot read.
        }
    }
    return 0;
}
