#pragma once
// PIX keys as the modality pages take them: the kind of key (TIPO_CHAVE "01" to "05"), how many
// characters each kind may have, what may be typed, the check on leaving the key, and the reader
// of the QR-code text ("copia e cola") that a page may hold beside the key.
//
// The checks follow the Central Bank's key formats: a phone key is "+55" with the area code and
// number, a CPF or CNPJ key has right check digits, an e-mail key and a random key (a UUID) are
// kept in lower case; what the other kinds hold is kept in capitals.
#include <QString>

namespace zorva {

enum class TipoChavePix { Nenhum, Telefone, Email, CpfCnpj, Aleatoria, DadosBancarios };

// "01" Telefone, "02" E-mail, "03" CPF/CNPJ, "04" Chave Aleatória, "05" Dados Bancários; any
// other text is no kind.
TipoChavePix TipoChavePixDoCodigo(const QString& codigo);
// The most characters a key of the kind may have: 14, 77, 14, 36 (random keys, bank data and
// no kind).
int LimiteChavePix(TipoChavePix tipo);

// A character typed into the key: for a phone or a CPF/CNPJ key only digits (and backspace) get
// through; the first digit of a phone key gets the prefix "+55" in front of it. Returns the key's
// text once the character is in, or the text unchanged when the character is refused or the key
// is full.
QString DigitaChavePix(TipoChavePix tipo, const QString& chave, QChar tecla);

struct VerificacaoChavePix {
    // Empty when the key passes; otherwise the message the user sees.
    QString erro;
    // The key as it is stored when it passes.
    QString chave;
};
// The check on leaving the key. An empty key passes.
VerificacaoChavePix VerificaChavePix(TipoChavePix tipo, const QString& chave);

// What a PIX QR-code text carries: the payload format "01", the key of the account information
// (template 26, "br.gov.bcb.pix"), the amount when it has one, and a CRC that matches.
struct QRCodePix {
    QString chave;
    QString valor;
    QString nome;
    QString cidade;
};
// Reads a QR-code text; false, with `erro` set, when it is not a PIX payload.
bool LeQRCodePix(const QString& texto, QRCodePix& qrcode, QString& erro);
// CRC16-CCITT (polynomial 0x1021, start 0xFFFF) of the text, as four upper-case hex digits.
QString CrcQRCodePix(const QByteArray& dados);

} // namespace zorva
