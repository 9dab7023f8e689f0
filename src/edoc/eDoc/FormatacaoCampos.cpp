// Field formatting for texts built from layouts (the shipping files): the masks are the
// database's own TO_CHAR masks, so the database formats.
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"

namespace zorva {

QString TF_eDoc::formatarDataCampo(const QString& valor, const QString& mascara)
{
    QString m = mascara;
    m.replace(QLatin1Char(','), QLatin1Char('.'));
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT TO_CHAR(TO_DATE(:VALOR,'DD/MM/YYYY HH24:MI:SS'),:MASCARA) FROM DUAL"),
                             {{QStringLiteral("VALOR"), valor}, {QStringLiteral("MASCARA"), m}})
        .toString();
}

QString TF_eDoc::formatarNumeroCampo(const QString& mascara, const QVariant& valor)
{
    QString m = mascara;
    m.replace(QLatin1Char(','), QLatin1Char('.'));
    m.remove(QStringLiteral("FM"));
    QString texto = db::Query::scalar(BaseDados(),
                                      QStringLiteral("SELECT TRIM(LPAD(TO_CHAR(:VALOR,'FM'||:MASCARA),LENGTH(TO_CHAR(:MASCARA)))) FROM DUAL"),
                                      {{QStringLiteral("VALOR"), valor}, {QStringLiteral("MASCARA"), m}})
                        .toString();
    if (mascara.contains(QLatin1Char(',')))
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

} // namespace zorva
