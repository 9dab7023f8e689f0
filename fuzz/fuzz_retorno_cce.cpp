// The manager's answers to a correction letter: the CT-e consult, the transmission, the event
// consult and the exception check, with one- and several-character delimiters, and the printer
// list of the company's settings. Whatever the bytes, nothing may crash or hang; an answer read
// as authorised always carries its second field as the protocol.
#include "FuzzCheck.h"
#include "cce/TextoCCe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& delimitador : {QStringLiteral("|"), QStringLiteral("#@#"), QString()}) {
        (void)lerConsultaCTeCCe(texto, delimitador);
        const TransmissaoCCe t = lerTransmissaoCCe(texto, delimitador);
        if (t.autorizada)
            fuzz::check(t.protocolo == campoRetornoCCe(texto, delimitador, 2), "authorised answer without its protocol field");
        (void)lerConsultaEventoCCe(texto, delimitador);
        QString erro;
        if (excecaoRetornoCCe(texto, delimitador, erro))
            fuzz::check(erro.size() <= texto.size(), "exception text longer than the answer");
    }
    const QStringList impressoras = impressorasEDoc(texto);
    for (const QString& nome : impressoras)
        fuzz::check(!nome.isEmpty() && nome == nome.trimmed(), "printer entry empty or untrimmed");
    (void)posicaoImpressora(impressoras, texto.left(8));
    (void)removeCaracteresEnter(texto);
    return 0;
}
