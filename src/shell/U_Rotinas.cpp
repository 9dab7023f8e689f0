/*
 * General helpers for text, numbers and dates, check digits, and digest and encoding. Most are
 * free functions that depend on their arguments alone; TCheckCGC keeps a text together with its
 * verdict and renews the verdict when the text changes. The check-digit functions read positions
 * counted from 1 through digitAt or filter digits first, then compare a weighted sum modulo 10 or
 * 11 with the expected digit.
 */
#include "U_Rotinas.h"

#include "platform/text/Format.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cmath>
#include <stdexcept>

namespace zorva {

namespace {

// Accepts ASCII digits alone, unlike QChar::isDigit, which also takes the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digit at a 1-based position; a position beyond the text counts as 0, a non-digit raises
// the conversion error of the integer reader.
int digitAt(const QString& texto, int posicao)
{
    if (posicao > texto.size())
        return 0;
    return text::StrToInt(texto.mid(posicao - 1, 1));
}

// White space as the classic Trim sees it: every control character and the blank.
QString trimWhite(const QString& texto)
{
    qsizetype start = 0;
    qsizetype end = texto.size();
    while (start < end && texto[start] <= u' ')
        ++start;
    while (end > start && texto[end - 1] <= u' ')
        --end;
    return texto.mid(start, end - start);
}

// Fills on the left without ever cutting: "12" to 5 with zeros gives "00012", while a text already
// longer gets no fill, because ReplicaCaractere returns nothing for a negative count.
QString completaEsquerda(const QString& texto, int tamanho, QChar preenchimento)
{
    return ReplicaCaractere(preenchimento, tamanho - int(texto.size())) + TrimEspacos(texto);
}

// The text needs at least N characters, all digits, since neither is checked here.
template <size_t N>
int somaPonderada(const QString& digitos, const int (&pesos)[N])
{
    int soma = 0;
    for (size_t i = 0; i < N; ++i)
        soma += digitos[qsizetype(i)].digitValue() * pesos[i];
    return soma;
}

} // namespace

// Texts.

QString SomenteNumeros(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (isDigit(c))
            digitos += c;
    return digitos;
}

// Keeping digits alone removes separators and any path characters from the name. A key without
// digits throws instead of yielding a bare extension; `extensao` must bring its own dot.
QString NomeArquivoDocumento(const QString& chave, const QString& extensao)
{
    const QString digitos = SomenteNumeros(chave);
    if (digitos.isEmpty())
        throw std::runtime_error(("Chave de acesso inválida para o nome do arquivo: " + chave).toStdString());
    return digitos + extensao;
}

// "12-3" becomes "000000000000123", and a text without digits comes back unchanged. The value
// passes through a double, which holds whole numbers of up to 15 digits exactly.
QString NumeroQuinzeDigitos(const QString& texto)
{
    const QString digitos = SomenteNumeros(texto);
    if (digitos.isEmpty())
        return texto;
    return text::FormatFloat(QStringLiteral("000000000000000"), text::StrToFloat(digitos));
}

QString TrimEspacos(const QString& texto)
{
    return TrimEspacosDireita(TrimEspacosEsquerda(texto));
}

// Strips blanks alone; tabs and line breaks stay, unlike in trimWhite.
QString TrimEspacosEsquerda(const QString& texto)
{
    qsizetype start = 0;
    while (start < texto.size() && texto[start] == u' ')
        ++start;
    return texto.mid(start);
}

QString TrimEspacosDireita(const QString& texto)
{
    qsizetype end = texto.size();
    while (end > 0 && texto[end - 1] == u' ')
        --end;
    return texto.left(end);
}

QString CompletaEspacosEsquerda(const QString& texto, int tamanho)
{
    return completaEsquerda(texto, tamanho, u' ');
}

QString CompletaZerosEsquerda(const QString& texto, int tamanho)
{
    return completaEsquerda(texto, tamanho, u'0');
}

QString ReplicaCaractere(QChar caractere, int quantidade)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

QString RepeteTexto(const QString& texto, int quantidade)
{
    return quantidade > 0 ? texto.repeated(quantidade) : QString();
}

// The index counts from 1: removing 3 from index 2 of "ABCDE" leaves "AE". An index outside the
// text changes nothing, and a count past the end removes up to the end.
QString RemoveTrecho(const QString& texto, int indice, int quantidade)
{
    if (indice < 1 || indice > texto.size() || quantidade <= 0)
        return texto;
    return QString(texto).remove(indice - 1, quantidade);
}

QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    // Qt would insert the new text around every character if the searched one were empty.
    if (antigo.isEmpty())
        return texto;
    return QString(texto).replace(antigo, novo, Qt::CaseSensitive);
}

QString JuntaLinhas(const QString& texto)
{
    QString unidas;
    QString linhas = texto;
    // "\r\n" is reduced first; otherwise it would count as two breaks and add an extra blank. An
    // empty line in the middle still leaves two blanks in a row.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& linha : linhas.split(u'\n'))
        unidas += trimWhite(linha) + u' ';
    return trimWhite(unidas);
}

QStringList SeparaTexto(const QString& texto, const QString& delimitador)
{
    QString corrido = texto;
    // Line breaks are deleted, not turned into separators. Empty parts are kept, so "A;;B" split
    // at ";" gives three entries.
    corrido.remove(u'\r').remove(u'\n');
    if (corrido.isEmpty())
        return {};
    if (delimitador.isEmpty())
        return {corrido};
    return corrido.split(delimitador);
}

QString LimpaLeituraCheque(const QString& texto)
{
    static const QString marcas = QString::fromUtf8("!:<>?Çç");
    QString limpo;
    for (const QChar c : texto)
        if (!marcas.contains(c))
            limpo += c;
    return limpo;
}

QString NomeMes(int mes)
{
    static const QStringList nomes{
        "Janeiro", "Fevereiro", QString::fromUtf8("Março"), "Abril", "Maio", "Junho",
        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? nomes[mes - 1] : QString();
}

// Both values are evaluated before the call, so neither may rely on the condition to be valid.
QVariant IIfVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

QVariant NvlVariant(const QVariant& valor, const QVariant& substituto)
{
    return !valor.isValid() || valor.isNull() ? substituto : valor;
}

// Numbers and dates.

double ArredondaCasas(quint8 casas, double valor)
{
    const long double fator = std::pow(10.0L, casas);
    // nearbyint follows the current rounding mode, by default halves to even: 0.125 with 2 places
    // becomes 12.5, then 12, then 0.12.
    return double(std::nearbyint(static_cast<long double>(valor) * fator) / fator);
}

double TextoParaNumero(const QString& texto, double padrao)
{
    const text::FormatSettings& formato = text::processFormatSettings();
    // Dots are dropped as thousands marks, "1.234,56" giving 1234.56. That holds only with a
    // decimal comma, so any other setting returns the default unread.
    if (formato.decimalSeparator != u',')
        return padrao;
    double valor = 0;
    return text::TryStrToFloat(QString(texto).remove(u'.'), valor, formato) ? valor : padrao;
}

DataHoraDecomposta DecompoeDataHora(const QDateTime& dataHora)
{
    if (!dataHora.isValid())
        return {};
    const QDate d = dataHora.date();
    const QTime t = dataHora.time();
    return {quint16(d.year()), quint16(d.month()), quint16(d.day()), quint16(t.hour()),
            quint16(t.minute()), quint16(t.second()), quint16(t.msec())};
}

// Check digits.

int DigitoModulo(const QString& digitos, int modulo)
{
    if (modulo != 10 && modulo != 11)
        return 0;
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (!isDigit(digitos[i]))
            continue;
        const int produto = digitos[i].digitValue() * peso;
        if (modulo == 10) {
            // Adds the two figures of the product, so 8 * 2 = 16 counts as 7.
            soma += produto / 10 + produto % 10;
            peso = peso == 2 ? 1 : 2;
        } else {
            soma += produto;
            peso = peso == 9 ? 2 : peso + 1;
        }
    }
    const int resto = soma % modulo;
    if (modulo == 10)
        return resto == 0 ? 0 : 10 - resto;
    // Rests 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return resto <= 1 ? 0 : 11 - resto;
}

QString DigitoVerificadorConta(const QString& numero)
{
    static constexpr int pesos[] = {2, 7, 6, 5, 4, 3, 2};
    // "12345" is read as "0012345": 6 + 10 + 12 + 12 + 10 = 50, rest 6, digit 5. Of a longer
    // number just the first seven positions count.
    const QString completo = CompletaZerosEsquerda(numero, 7);
    int soma = 0;
    for (int posicao = 1; posicao <= 7; ++posicao)
        soma += digitAt(completo, posicao) * pesos[posicao - 1];
    const int resto = soma % 11;
    return QString::number(resto <= 1 ? 0 : 11 - resto);
}

bool ValidaCodigoBarrasBoleto(const QString& codigoBarras)
{
    static constexpr int pesosInicio[] = {4, 3, 2, 9};
    static constexpr int pesosCiclo[] = {8, 7, 6, 5, 4, 3, 2, 9};
    int soma = 0;
    for (int posicao = 1; posicao <= 4; ++posicao)
        soma += digitAt(codigoBarras, posicao) * pesosInicio[posicao - 1];
    // Position 5 is the check digit and stays out of the sum. The weights run 2 to 9 from position
    // 44 leftwards and continue across the gap: 8 at position 6, 9 at position 4.
    for (int posicao = 6; posicao <= 44; ++posicao)
        soma += digitAt(codigoBarras, posicao) * pesosCiclo[(posicao - 6) % 8];
    const int resto = soma % 11;
    // Rests 0, 1 and 10 all give 1, so the expected digit is never 0 and an empty code fails.
    const int digito = resto >= 2 && resto <= 9 ? 11 - resto : 1;
    return digitAt(codigoBarras, 5) == digito;
}

bool ValidaLinhaDigitavel(const QString& linha)
{
    struct Campo {
        int inicio, fim, digito;
    };
    // First position, last position and check digit of each field, counted from 1. Positions after
    // 32 are not read.
    static constexpr Campo campos[] = {{1, 9, 10}, {11, 20, 21}, {22, 31, 32}};
    for (const Campo& campo : campos) {
        QString digitos;
        for (int posicao = campo.inicio; posicao <= campo.fim; ++posicao)
            digitos += QChar(u'0' + digitAt(linha, posicao));
        if (DigitoModulo(digitos, 10) != digitAt(linha, campo.digito))
            return false;
    }
    return true;
}

bool TCheckCGC::IsValid(const QString& texto)
{
    static const QString separadores = QStringLiteral(" -./");
    QString digitos;
    for (const QChar c : texto) {
        if (isDigit(c))
            digitos += c;
        else if (!separadores.contains(c))
            return false;
    }
    // A text with no digits, such as an empty mask, passes as "nothing entered".
    if (digitos.isEmpty())
        return true;
    if (digitos.size() != 14)
        return false;
    static constexpr int pesos1[] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr int pesos2[] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    // A sum of 96 leaves 96 % 11 = 8 as the digit, and % 10 turns a rest of 10 into 0. The second
    // sum includes the first check digit, hence its 13 weights.
    return somaPonderada(digitos, pesos1) % 11 % 10 == digitos[12].digitValue()
           && somaPonderada(digitos, pesos2) % 11 % 10 == digitos[13].digitValue();
}

void TCheckCGC::setCGC(const QString& cgc)
{
    if (cgc == cgc_)
        return;
    cgc_ = cgc;
    valid_ = IsValid(cgc_);
}

// The argument is ignored and the verdict recomputed from the text, so assigning it cannot force a
// result.
void TCheckCGC::setValid(bool)
{
    valid_ = IsValid(cgc_);
}

// Judges the text passed in and leaves the stored number and its verdict alone. Beep sounds only
// when no OnError handler is set.
bool TCheckCGC::CheckExit(const QString& textoCaixa)
{
    if (IsValid(textoCaixa))
        return true;
    if (OnError)
        OnError(this);
    else if (Beep)
        Beep();
    return false;
}

// Digest and encoding.

void CalculaSHA1(const QString& texto, DigestSHA1& digest)
{
    // The digest covers the Latin-1 bytes, so "ç" counts as one byte; hashing UTF-8 would give
    // other results for accented text.
    QByteArray bytes = texto.toLatin1();
    unsigned int tamanho = 0;
    const bool ok = EVP_Digest(bytes.constData(), size_t(bytes.size()), digest.data(), &tamanho,
                               EVP_sha1(), nullptr) == 1;
    // Wiped before the result is tested, so the byte copy is cleared on failure too. The caller's
    // `texto` is untouched.
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    if (!ok || tamanho != digest.size())
        throw std::runtime_error("SHA-1 digest failed");
}

QString HexDigest(const DigestSHA1& digest)
{
    static constexpr char hex[] = "0123456789abcdef";
    QString texto;
    texto.reserve(qsizetype(digest.size() * 2));
    for (const quint8 byte : digest) {
        texto += QLatin1Char(hex[byte >> 4]);
        texto += QLatin1Char(hex[byte & 0x0F]);
    }
    return texto;
}

// Cuts the Latin-1 bytes into groups of six bits, highest first, without padding. "A" is 01000001:
// 010000 is 16, "G", and the remaining 01 is filled with zeros to 010000, again "G", giving "GG".
QString CodificaSeisBits(const QString& texto)
{
    static constexpr char alfabeto[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    QString codificado;
    quint32 acumulador = 0;
    int bits = 0;
    for (const char c : texto.toLatin1()) {
        acumulador = (acumulador << 8) | quint8(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            codificado += QLatin1Char(alfabeto[(acumulador >> bits) & 0x3F]);
        }
        // Keeps just the bits not yet written, fewer than six, so the shift by 8 cannot overflow
        // however long the text is.
        acumulador &= (1u << bits) - 1;
    }
    if (bits > 0)
        codificado += QLatin1Char(alfabeto[(acumulador << (6 - bits)) & 0x3F]);
    return codificado;
}

} // namespace zorva
