#pragma once
// Free routines without database access shared by every screen: padding and trimming, digit
// filters, number conversion and rounding, check digits (boleto bar codes and typeable lines,
// modulus 10 and 11, account numbers, CNPJ), a SHA-1 digest with its hex form and a six-bit text
// encoder. None of them keeps state; the number conversions read the process's format settings.
// Routines that read digits one position at a time throw zorva::text::ConvertError on a
// non-digit.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

namespace zorva {

// Texts.

// Only the characters "0" to "9", in order.
QString SomenteNumeros(const QString& texto);
// The name of a file written for a document: the digits of its key (or number) and the
// extension ("36...44.xml"). A key without digits names no file: it throws, so that no stored text
// can lead a file out of the folder chosen for it.
QString NomeArquivoDocumento(const QString& chave, const QString& extensao);
// The digits of the text as a number shown with fifteen digits ("000000000123456"); the text
// itself when it holds no digit.
QString NumeroQuinzeDigitos(const QString& texto);
// Without the space character (only that one) at both ends, at the start, at the end.
QString TrimEspacos(const QString& texto);
QString TrimEspacosEsquerda(const QString& texto);
QString TrimEspacosDireita(const QString& texto);
// Width minus the length of the text as given blanks (or zeros), then the text without its outer
// blanks: a text with outer blanks comes out shorter than the width; a longer text is not cut.
QString CompletaEspacosEsquerda(const QString& texto, int tamanho);
QString CompletaZerosEsquerda(const QString& texto, int tamanho);
// The character or text repeated; empty for a count of 0 or less.
QString ReplicaCaractere(QChar caractere, int quantidade);
QString RepeteTexto(const QString& texto, int quantidade);
// Removes `quantidade` characters from the 1-based position `indice`; positions outside the
// text are ignored.
QString RemoveTrecho(const QString& texto, int indice, int quantidade);
// Every occurrence of `antigo` replaced, left to right, without scanning the replacement again;
// case-sensitive. An empty `antigo` replaces nothing.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
// The lines, each trimmed of white space, joined by one blank.
QString JuntaLinhas(const QString& texto);
// The text without line breaks, split at each delimiter; an empty list for an empty text.
QStringList SeparaTexto(const QString& texto, const QString& delimitador);
// The line of a serial cheque reader without its control marks "!:<>?" and "Ç"/"ç".
QString LimpaLeituraCheque(const QString& texto);
// "Janeiro" .. "Dezembro"; empty outside 1 to 12.
QString NomeMes(int mes);
QVariant IIfVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);
// The value unless it is null (or unassigned), else the replacement.
QVariant NvlVariant(const QVariant& valor, const QVariant& substituto);

// Numbers and dates.

// round(value * 10^decimals) / 10^decimals, the product taken in extended precision and halves
// rounded to the even neighbour (2.5 with no decimals gives 2).
double ArredondaCasas(quint8 casas, double valor);
// With a comma decimal separator in the process's settings: the text without its points read as
// a number (1.234,56 gives 1234.56), else the default. Any other decimal separator: the default.
// Never throws.
double TextoParaNumero(const QString& texto, double padrao);

struct DataHoraDecomposta {
    quint16 ano = 0;
    quint16 mes = 0;
    quint16 dia = 0;
    quint16 hora = 0;
    quint16 minuto = 0;
    quint16 segundo = 0;
    quint16 milissegundo = 0;
    bool operator==(const DataHoraDecomposta&) const = default;
};
DataHoraDecomposta DecompoeDataHora(const QDateTime& dataHora);

// Check digits.

// Modulus 10 (weights 2,1 from the right, products reduced to the sum of their digits) or 11
// (weights 2..9 from the right); non-digits are skipped. 0 for any other modulus.
int DigitoModulo(const QString& digitos, int modulo);
// Account number check digit: the text padded with zeros to seven positions, weights 2,7,6,5,4,
// 3,2, modulus 11.
QString DigitoVerificadorConta(const QString& numero);
// Position 5 of a 44-digit boleto bar code against the modulus-11 digit of the other positions;
// positions beyond the text count as 0.
bool ValidaCodigoBarrasBoleto(const QString& codigoBarras);
// The three modulus-10 field digits (positions 10, 21 and 32) of a 47-digit typeable line;
// positions beyond the text count as 0.
bool ValidaLinhaDigitavel(const QString& linha);

// Guards a CNPJ: holds a text and whether it passes the check. The edit-box side (taking over
// the box's exit handler, selecting the text and keeping the focus there) belongs to the widget
// binding, which calls CheckExit when the user leaves the box.
class TCheckCGC {
public:
    // Blanks, "-", ".", "/" and digits only; no digit at all, or 14 digits with both CNPJ check
    // digits right.
    static bool IsValid(const QString& texto);

    const QString& CGC() const { return cgc_; }
    void setCGC(const QString& cgc);
    bool Valid() const { return valid_; }
    // Ignores the value written: the result always follows CGC.
    void setValid(bool);

    // The text the user leaves the box with: true when it may leave. Otherwise OnError is
    // called when assigned, else Beep.
    bool CheckExit(const QString& textoCaixa);

    std::function<void(TCheckCGC* sender)> OnError;
    std::function<void()> Beep;

private:
    QString cgc_;
    bool valid_ = true;
};

// Digest and encoding.

using DigestSHA1 = std::array<quint8, 20>;
// SHA-1 of the text taken one byte per character (Latin-1).
void CalculaSHA1(const QString& texto, DigestSHA1& digest);
// 40 lower-case hex digits, high nibble first.
QString HexDigest(const DigestSHA1& digest);
// Eight bits per character (Latin-1) read six at a time into "0-9A-Za-z+/", the last group filled
// with zero bits; no filler characters.
QString CodificaSeisBits(const QString& texto);

} // namespace zorva
