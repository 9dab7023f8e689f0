// Schema-level routines of the base schemas.
#include "Extenso.h"
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

// The two check digits of a CNPJ (weights 5..2, 9..2; 11 - remainder, 0 below 2).
bool validCnpj(const QString& digits)
{
    if (digits.size() != 14)
        return false;
    auto checkDigit = [&](int length) {
        int sum = 0;
        int weight = length - 7;
        for (int i = 0; i < length; ++i) {
            sum += digits[i].digitValue() * weight;
            weight = weight == 2 ? 9 : weight - 1;
        }
        const int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return checkDigit(12) == digits[12].digitValue() && checkDigit(13) == digits[13].digitValue();
}

} // namespace

void registerBaseSchemaRoutines(db::RoutineRegistry& r)
{
    // Sets the session's language and number formats. The database layer already speaks
    // Brazilian Portuguese; the call is recorded in the session.
    r.add("ZORVA.SET_NLS_PARAMETERS", db::RoutineAccess::Writes, [](db::Connection& c, db::RoutineArgs&) {
        c.setSessionValue(QLatin1String(kSessionNlsParameters), 1);
        return QVariant();
    });

    // 1 when the session user may see the company (ZORVA.EMPRESAS_PERMITIDAS).
    r.addFromRows("ZORVA.PERMISSAO_EMPRESA", [](db::Connection& c, db::RoutineArgs& a) {
        const QVariant found = db::Query::scalar(c,
            QStringLiteral("SELECT 1 FROM ZORVA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :empresa"),
            {{QStringLiteral("empresa"), db::argument(a, 0)}});
        return QVariant(qint64(found.isNull() ? 0 : 1));
    });

    // The digits of a text, in order; NULL when it has none.
    r.add("ZORVA.SO_NUMERO", [](db::Connection&, db::RoutineArgs& a) {
        const QString digits = digitsOf(db::argument(a, 0).toString());
        return digits.isEmpty() ? QVariant() : QVariant(digits);
    });

    // An amount of money in words ("mil trezentos e quarenta e cinco reais").
    r.add("ZORVA.EXTENSO", [](db::Connection&, db::RoutineArgs& a) {
        const QVariant valor = db::argument(a, 0);
        return valor.isNull() ? QVariant() : QVariant(valorPorExtenso(valor.toDouble()));
    });

    // "S" for a CNPJ (masked or not) with valid check digits, "N" for anything else.
    r.add("ZORVA_MAT.CNPJ", [](db::Connection&, db::RoutineArgs& a) {
        return QVariant(validCnpj(digitsOf(db::argument(a, 0).toString())) ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

} // namespace zorva::dbside
