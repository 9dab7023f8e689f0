#pragma once
// Text helpers of the boleto-registration client.
#include <QString>

namespace zorva {

class TFMXUtils {
public:
    // Each character's code as upper-case hexadecimal of at least two digits.
    static QString StringToHex(const QString& texto);
    // Pairs of hexadecimal digits read as one code point (so "00E9" is é), at most 100
    // characters. Used on the four digits of a "\u" escape.
    static QString HexToString(const QString& hex);
    // Every "\u" escape of four hexadecimal digits replaced by its whole character (a surrogate
    // pair by the one character it stands for); anything else left as it is.
    static QString ReplaceHexToString(const QString& texto);
    static QString ReplaceCommaText(const QString& texto);
    // Accented Latin letters become their plain letters; characters with no plain form "?".
    static QString RemoveAcento(const QString& texto);
};

} // namespace zorva
