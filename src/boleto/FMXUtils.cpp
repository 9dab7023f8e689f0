#include "FMXUtils.h"

namespace zorva {

// Works per UTF-16 unit without separators: é gives "E9" and € gives "20AC", so the unit
// boundaries can't be recovered from the result.
QString TFMXUtils::StringToHex(const QString& texto)
{
    QString hex;
    for (const QChar c : texto)
        hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

// The whole digit run is one code point: the escape of the euro sign gives the euro sign, not its
// low byte.
QString TFMXUtils::HexToString(const QString& hex)
{
    bool ok = false;
    const uint codigo = hex.toUInt(&ok, 16);
    // Zero, a lone surrogate or a value above 10FFFF gives an empty string.
    if (!ok || codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
        return QString();
    const char32_t ponto = codigo;
    return QString::fromUcs4(&ponto, 1).left(100);
}

QString TFMXUtils::ReplaceHexToString(const QString& texto)
{
    const auto hex4 = [&](qsizetype i, uint& valor) {
        if (i + 6 > texto.size() || texto[i] != QLatin1Char('\\') || texto[i + 1] != QLatin1Char('u'))
            return false;
        bool ok = false;
        valor = texto.mid(i + 2, 4).toUInt(&ok, 16);
        // toUInt accepts a sign or surrounding blanks, so "+041" would otherwise pass as an
        // escape.
        return ok && texto.mid(i + 2, 4).size() == 4 && !texto.mid(i + 2, 4).contains(QLatin1Char('+'))
               && !texto.mid(i + 2, 4).contains(QLatin1Char('-')) && !texto.mid(i + 2, 4).contains(QLatin1Char(' '));
    };
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        uint alto = 0;
        if (!hex4(i, alto)) {
            saida += texto[i++];
            continue;
        }
        uint baixo = 0;
        if (alto >= 0xD800 && alto <= 0xDBFF && hex4(i + 6, baixo) && baixo >= 0xDC00 && baixo <= 0xDFFF) {
            // D83D and DE00 give 10000 + F400 + 200 = 1F600 in hexadecimal.
            const char32_t ponto = 0x10000 + ((alto - 0xD800) << 10) + (baixo - 0xDC00);
            saida += QString::fromUcs4(&ponto, 1);
            i += 12;
        } else if (alto != 0 && (alto < 0xD800 || alto > 0xDFFF)) {
            saida += HexToString(texto.mid(i + 2, 4));
            i += 6;
        } else {
            // For a zero or unpaired surrogate only the backslash is copied here; the next turns
            // copy the rest unchanged.
            saida += texto[i++];
        }
    }
    return saida;
}

QString TFMXUtils::ReplaceCommaText(const QString& texto)
{
    return QString(texto).remove(QLatin1Char('"'));
}

QString TFMXUtils::RemoveAcento(const QString& texto)
{
    QString saida;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        // Decomposition has split é into e and a combining accent; dropping the accent leaves the
        // e.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        saida += c.unicode() < 128 ? c : QLatin1Char('?');
    }
    return saida;
}

} // namespace zorva
