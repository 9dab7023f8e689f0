// The check-digit routines on any text, as typed into a box or read from a bar-code reader.
// Properties: nothing crashes; a modulus digit is a single digit; a CNPJ that passes the check
// still passes with its separators taken out; a boleto bar code with its fifth position replaced
// by the modulus-11 digit of the others passes.
#include "FuzzCheck.h"

#include "shell/U_Rotinas.h"
#include "platform/text/ConvertError.h"

#include <cstdint>

namespace {

using namespace zorva;

// The bar code with the check digit that ValidaCodigoBarrasBoleto expects at position 5: every
// digit it reads, positions beyond the text counting as 0.
QString withBoletoDigit(const QString& digits)
{
    QString code = digits.left(44).leftJustified(44, u'0');
    for (int digit = 0; digit <= 9; ++digit) {
        code[4] = QChar(u'0' + digit);
        if (ValidaCodigoBarrasBoleto(code))
            return code;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    for (const int modulo : {10, 11}) {
        const int digit = DigitoModulo(text, modulo);
        fuzz::check(digit >= 0 && digit <= 9, "modulus digit out of 0..9");
    }
    const QString account = DigitoVerificadorConta(SomenteNumeros(text));
    fuzz::check(account.size() == 1 && account[0].isDigit(), "account check digit is not one digit");

    try {
        ValidaCodigoBarrasBoleto(text);
        ValidaLinhaDigitavel(text);
    } catch (const text::ConvertError&) {
    }
    const QString digits = SomenteNumeros(text);
    fuzz::check(!withBoletoDigit(digits).isEmpty(), "no check digit makes the bar code valid");
    ValidaLinhaDigitavel(digits);

    if (TCheckCGC::IsValid(text))
        fuzz::check(TCheckCGC::IsValid(digits), "a valid CNPJ fails without its separators");
    TCheckCGC check;
    check.setCGC(text);
    check.CheckExit(text);
    return 0;
}
