// ZORVA.FORMATA_CPF, ZORVA.FORMATA_CNPJ and ZORVA.FORMATA_RG_INSCRICAO: documents written with
// their punctuation for the screens. A text whose digits do not fit the mask comes back as given.
#include "StandIns.h"

#include "platform/db/Connection.h"

#include <QHash>

namespace zorva::dbside {

namespace {

// Lays the digits of `text` over the mask ('#' a digit); the text as given when the digits do
// not fill the mask exactly.
QVariant mascara(const QVariant& text, const QString& mask)
{
    if (text.isNull())
        return text;
    QString digits;
    for (const QChar c : text.toString())
        if (c.isDigit())
            digits += c;
    if (digits.size() != mask.count(u'#'))
        return text;
    QString result;
    int next = 0;
    for (const QChar m : mask)
        result += m == u'#' ? digits[next++] : m;
    return result;
}

// The state registration masks of the states the installation works in.
const QHash<QString, QString>& mascarasInscricao()
{
    static const QHash<QString, QString> mascaras = {{QStringLiteral("SC"), QStringLiteral("###.###.###")},
                                                     {QStringLiteral("SP"), QStringLiteral("###.###.###.###")},
                                                     {QStringLiteral("PR"), QStringLiteral("########-##")},
                                                     {QStringLiteral("RS"), QStringLiteral("###/#######")}};
    return mascaras;
}

} // namespace

void registerFormataDocumentos(db::RoutineRegistry& r)
{
    r.add("ZORVA.FORMATA_CPF", [](db::Connection&, db::RoutineArgs& a) {
        return mascara(db::argument(a, 0), QStringLiteral("###.###.###-##"));
    });
    r.add("ZORVA.FORMATA_CNPJ", [](db::Connection&, db::RoutineArgs& a) {
        return mascara(db::argument(a, 0), QStringLiteral("##.###.###/####-##"));
    });
    // (registration, entity type, state): only a company's ("J") registration has a state mask.
    r.add("ZORVA.FORMATA_RG_INSCRICAO", [](db::Connection&, db::RoutineArgs& a) {
        const QVariant inscricao = db::argument(a, 0);
        const QString mask = mascarasInscricao().value(db::argument(a, 2).toString().trimmed().toUpper());
        if (db::argument(a, 1).toString() != u"J" || mask.isEmpty())
            return inscricao;
        return mascara(inscricao, mask);
    });
}

} // namespace zorva::dbside
