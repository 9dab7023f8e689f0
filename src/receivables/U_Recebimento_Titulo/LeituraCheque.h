#pragma once
// The cheque's magnetic CMC-7 line, as a serial reader delivers it or as it is typed: the frames
// of the reader's byte stream, and the line cut into bank, agency, cheque number and account
// once its three check digits agree.
//
//     QuadrosCmc7 quadros;
//     for (const QString& linha : quadros.recebe(porta.readAll()))
//         const LinhaCheque cheque = CortaLinhaCheque(linha);   // throws LinhaChequeInvalida
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zorva {

// A line that is no cheque line; what() is the text the user is shown.
class LinhaChequeInvalida : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LinhaCheque {
    QString banco;        // 3 digits
    QString agencia;      // 4 digits
    QString cheque;       // 6 digits
    QString conta;        // the line's whole account field, 10 digits
    QString codigoBarra;  // the 30 digits of the cleaned line
};

// Digits a complete cleaned line has.
constexpr int kDigitosLinhaCheque = 30;

// The cleaned line (the reader's marks taken out) cut into its fields. A line that is not 30
// digits once cleaned, or whose check digits disagree with their groups, is refused.
LinhaCheque CortaLinhaCheque(const QString& linha);

// The frames of the reader's byte stream: each line starts with STX "<" and ends with ":" ETX.
// Bytes outside a frame are noise and dropped; a frame may arrive over several reads. A frame
// that never ends is dropped once it grows past 4 KiB.
class QuadrosCmc7 {
public:
    QStringList recebe(const QByteArray& bytes);

private:
    QByteArray pendente_;
};

} // namespace zorva
