// The manager server's consult answers: the whole-answer check, then each line split into a
// TRetornoManager on every page, the answer processing with each emission mode, the XML cuts and
// the exception text. Whatever the bytes, nothing may crash or hang.
#include "FuzzCheck.h"
#include "edoc/manager/ManagerEDoc.h"
#include "edoc/manager/RetornoManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString delimitador = QStringLiteral("|");
    const RespostaConsulta resposta = checarRespostaConsulta(bytes, delimitador, kCamposConsultaLoteCTe);
    const QString texto = QString::fromUtf8(bytes);
    (void)textoExcecao(texto, delimitador);
    (void)valorConfiguracaoManager(texto, QStringLiteral("NumeroAutomatico"));
    (void)extrairXmlEventoCTe(texto);
    const QString cancelamentoMDFe = extrairXmlCancelamentoMDFe(texto);
    fuzz::check(cancelamentoMDFe.isEmpty() || cancelamentoMDFe.endsWith(QStringLiteral("</procCancMDFe>")),
                "the MDF-e cancellation XML ends at its closing tag");

    for (const QString& chave : chavesLoteMDFe(texto, delimitador))
        fuzz::check(!chave.isEmpty() && !chave.contains(delimitador) && texto.contains(chave),
                    "a lot key is a non-empty part of the answer without the delimiter");

    QStringList linhas = resposta.linhas;
    if (linhas.isEmpty())
        linhas << texto; // a refused answer's text is still split safely
    const auto descricao = [](const QString& letra) { return letra; };
    for (const PaginaRetorno pagina : {PaginaRetorno::CTe, PaginaRetorno::NFe, PaginaRetorno::MDFe, PaginaRetorno::NFSe}) {
        const LeitorRetornoManager leitor(delimitador, pagina, descricao);
        for (const QString& linha : linhas) {
            const TRetornoManager r = leitor.interpretarRetornoManager(linha, 1);
            (void)exibirResultadoCTe(r);
            for (const char* modo : {"", "FS-DA", "CONTINGENCIA", "DPEC", "EPEC"})
                (void)leitor.processarRetornoManager(1, r.chaveAcesso, false, QString::fromLatin1(modo), linha);
        }
    }
    return 0;
}
