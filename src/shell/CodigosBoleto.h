#pragma once
// The codes of a boleto: the 44-digit bar code (bank, currency, general check digit, due factor,
// value in cents and the bank's 25-digit free field) and the 47-digit typeable line that carries
// the same digits in five fields, with a modulus-10 digit closing each of the first three.
// Shared by the boleto generator, the manager screen and the payment modalities, which read
// lines and bar codes typed by users or sent by banks: the readers accept the usual dots and
// blanks, and throw ErroCodigoBoleto with a message the user can act on.
#include <QDate>
#include <QString>
#include <stdexcept>

namespace zorva {

class ErroCodigoBoleto : public std::runtime_error {
public:
    explicit ErroCodigoBoleto(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Day 0 of the due factor.
QDate BaseFatorVencimento();
// Days since 1997-10-07; the four digits ran out on 2025-02-21 (9999), so from 2025-02-22 the
// count starts again at 1000 and repeats every 9000 days. Throws for a date before the base.
int FatorVencimento(const QDate& vencimento);
// The due date of a factor: of the dates that carry it, the one nearest the reference date (the
// day the code is read). Factor 0 means a boleto without due date: a null date.
QDate VencimentoDoFator(int fator, const QDate& referencia);

// The general check digit of a bar code: modulus 11 over the 43 other digits (position 5 left
// out), remainders 0, 1 and 10 giving 1.
int DigitoGeralCodigoBarras(const QString& codigo44);

// The value in cents as the ten digits of the code; throws when negative or too large.
QString ValorCodigoBarras(double valor);

// Bar code from its parts: bank (3 digits), currency ("9" for the real), due factor, value and
// the free field (25 digits). Throws when a part does not fit.
QString MontaCodigoBarrasBoleto(const QString& banco, const QString& moeda, int fator, double valor,
                                const QString& campoLivre);

// The typeable line of a bar code, 47 digits without formatting. Throws when the text is not 44
// digits (dots and blanks ignored) or its general check digit is wrong.
QString LinhaDigitavelDoCodigoBarras(const QString& codigoBarras);
// The bar code of a typeable line. Throws when the text is not 47 digits (dots and blanks
// ignored), a field's check digit or the general check digit is wrong.
QString CodigoBarrasDaLinhaDigitavel(const QString& linha);
// The 47 digits as printed: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
QString FormataLinhaDigitavel(const QString& linha47);

// What a valid bar code says.
struct DadosCodigoBarras {
    QString banco;
    QString moeda;
    int fator = 0;
    qint64 centavos = 0;
    QString campoLivre;
};
DadosCodigoBarras LeCodigoBarrasBoleto(const QString& codigoBarras);

} // namespace zorva
