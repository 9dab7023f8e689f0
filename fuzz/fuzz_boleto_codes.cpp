// Boleto typeable lines and bar codes as users type them and banks send them, read both ways.
// Properties: a reader either accepts or throws its own error; what it accepts converts back to
// the same digits; the due factor of a date read from a bar code is the bar code's factor.
#include "FuzzCheck.h"

#include "shell/CodigosBoleto.h"
#include "shell/U_Rotinas.h"

#include <cstdint>

namespace {

using namespace zorva;

void lineToBarCode(const QString& text)
{
    QString code;
    try {
        code = CodigoBarrasDaLinhaDigitavel(text);
    } catch (const ErroCodigoBoleto&) {
        return;
    }
    fuzz::check(code.size() == 44 && ValidaCodigoBarrasBoleto(code), "accepted line gives an invalid bar code");
    fuzz::check(LinhaDigitavelDoCodigoBarras(code) == SomenteNumeros(text), "line does not come back from its bar code");
}

void barCodeToLine(const QString& text)
{
    QString line;
    try {
        line = LinhaDigitavelDoCodigoBarras(text);
    } catch (const ErroCodigoBoleto&) {
        return;
    }
    fuzz::check(line.size() == 47 && ValidaLinhaDigitavel(line), "accepted bar code gives an invalid line");
    fuzz::check(CodigoBarrasDaLinhaDigitavel(FormataLinhaDigitavel(line)) == SomenteNumeros(text),
                "bar code does not come back from its line");

    const DadosCodigoBarras data = LeCodigoBarrasBoleto(text);
    const QDate due = VencimentoDoFator(data.fator, QDate(2026, 1, 1));
    if (due.isValid())
        fuzz::check(FatorVencimento(due) == data.fator, "due date does not give back its factor");
    fuzz::check(MontaCodigoBarrasBoleto(data.banco, data.moeda, data.fator, double(data.centavos) / 100,
                                        data.campoLivre) == SomenteNumeros(text),
                "bar code rebuilt from its parts differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    lineToBarCode(text);
    barCodeToLine(text);
    return 0;
}
