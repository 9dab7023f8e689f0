// ZORVA.VALIDA_GTIN: the GS1 check of a bar code.
#include "StandIns.h"

namespace zorva::dbside {

void registerValidaGtin(db::RoutineRegistry& r)
{
    // VALIDA_GTIN(code): 1 when the code is a GTIN-8, 12, 13 or 14 of digits whose last digit is
    // the GS1 check digit of the others; 0 otherwise (NULL included).
    r.add("ZORVA.VALIDA_GTIN", [](db::Connection&, db::RoutineArgs& a) {
        const QString codigo = db::argument(a, 0).toString().trimmed();
        if (!(codigo.size() == 8 || codigo.size() == 12 || codigo.size() == 13 || codigo.size() == 14))
            return QVariant(0);
        int soma = 0;
        for (qsizetype k = 0; k < codigo.size(); ++k) {
            if (!codigo.at(k).isDigit() || codigo.at(k).unicode() > '9')
                return QVariant(0);
            if (k == codigo.size() - 1)
                break;
            const int digito = codigo.at(k).digitValue();
            // Weights 3 and 1 alternate from the digit next to the check digit.
            soma += digito * (((codigo.size() - 1 - k) % 2 == 1) ? 3 : 1);
        }
        const int verificador = (10 - soma % 10) % 10;
        return QVariant(verificador == codigo.back().digitValue() ? 1 : 0);
    });
}

} // namespace zorva::dbside
