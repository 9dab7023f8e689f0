// PIX keys of each kind and the PIX QR-code text on any input. The first byte picks the kind
// ("01" to "05" or none); the rest is the key, typed key by key and checked as a whole, and read
// as a QR-code text. Properties: typing never passes the kind's limit and puts only digits (and
// the "+55" prefix) into phone and CPF/CNPJ keys; a key that passes is stored within its kind's
// rules (lower case for e-mail and random keys, eleven or fourteen digits for CPF/CNPJ) and
// passes again unchanged; a QR code read holds a key or nothing, and breaking its CRC breaks it.
#include "FuzzCheck.h"

#include "payment_modalities/ChavePix.h"

#include <QRegularExpression>
#include <cstdint>

using namespace zorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const codigos[] = {"", "01", "02", "03", "04", "05"};
    const QString codigo = QString::fromLatin1(codigos[data[0] % 6]);
    const TipoChavePix tipo = TipoChavePixDoCodigo(codigo);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QString digitado;
    for (QChar c : texto) {
        digitado = DigitaChavePix(tipo, digitado, c);
        fuzz::check(digitado.size() <= LimiteChavePix(tipo), "typing went past the kind's limit");
    }
    if (tipo == TipoChavePix::Telefone || tipo == TipoChavePix::CpfCnpj) {
        static const QRegularExpression digitos(QStringLiteral("^(\\+55)?[0-9]*$"));
        fuzz::check(digitos.match(digitado).hasMatch(), "a phone or CPF/CNPJ key took a non-digit");
    }

    const VerificacaoChavePix v = VerificaChavePix(tipo, texto);
    if (v.erro.isEmpty() && !texto.trimmed().isEmpty()) {
        const VerificacaoChavePix denovo = VerificaChavePix(tipo, v.chave);
        fuzz::check(denovo.erro.isEmpty() && denovo.chave == v.chave, "a stored key does not pass again unchanged");
        if (tipo == TipoChavePix::Email || tipo == TipoChavePix::Aleatoria)
            fuzz::check(v.chave == v.chave.toLower(), "an e-mail or random key was not kept in lower case");
        if (tipo == TipoChavePix::CpfCnpj)
            fuzz::check(v.chave.size() == 11 || v.chave.size() == 14, "a CPF/CNPJ key of another length passed");
        if (tipo == TipoChavePix::Email)
            fuzz::check(v.chave.size() <= LimiteChavePix(tipo) && v.chave.contains(u'@'), "a bad e-mail key passed");
    } else if (!v.erro.isEmpty()) {
        fuzz::check(v.erro.endsWith(QStringLiteral("\r\nFavor verificar.")), "a refusal without its message");
    }

    QRCodePix qrcode;
    QString erro;
    if (LeQRCodePix(texto, qrcode, erro)) {
        fuzz::check(erro.isEmpty(), "a QR code read with an error");
        QString quebrado = texto.trimmed();
        const QChar ultimo = quebrado.back();
        quebrado.back() = ultimo == u'0' ? u'1' : u'0';
        fuzz::check(!LeQRCodePix(quebrado, qrcode, erro), "a QR code with a broken CRC was read");
    } else {
        fuzz::check(!erro.isEmpty(), "a refused QR code without a message");
    }
    return 0;
}
