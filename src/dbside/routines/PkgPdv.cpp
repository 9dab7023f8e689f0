// ZORVA_PDV functions the electronic-document layouts ask.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/OracleFormat.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QHash>

namespace zorva::dbside {

namespace {

// A DATE argument: a date value, or the day number a DATE column holds.
QDateTime dataArgumento(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    bool numero = false;
    const double dia = v.toDouble(&numero);
    return numero ? db::fromJulianDay(dia) : QDateTime();
}

// The point of sale's functions of the coupon layouts.
void registerFuncoesCupom(db::RoutineRegistry& r)
{
    // SO_NUMERO(text): its digits.
    r.add("ZORVA_PDV.SO_NUMERO", [](db::Connection&, db::RoutineArgs& a) {
        const QVariant v = db::argument(a, 0);
        if (v.isNull())
            return QVariant();
        QString digitos;
        for (const QChar ch : v.toString())
            if (ch.isDigit())
                digitos += ch;
        return digitos.isEmpty() ? QVariant() : QVariant(digitos);
    });
    // FORMAT_VALOR_NFCE(value, decimals): the value rounded half up on its decimal digits, as
    // TO_CHAR rounds (2.675 gives "2.68", never the binary value's "2.67"), with a point and that
    // many decimals.
    r.add("ZORVA_PDV.FORMAT_VALOR_NFCE", [](db::Connection&, db::RoutineArgs& a) {
        const QVariant v = db::argument(a, 0);
        if (v.isNull())
            return QVariant();
        const int casas = qBound(0, db::argument(a, 1).toInt(), 10);
        return QVariant(QString::number(db::oracle::roundNumber(v.toDouble(), casas), 'f', casas));
    });
    // FORMAT_DATE_NFCE(date): the emission date and time of the layout, Brasília time.
    r.add("ZORVA_PDV.FORMAT_DATE_NFCE", [](db::Connection&, db::RoutineArgs& a) {
        const QDateTime d = dataArgumento(db::argument(a, 0));
        if (!d.isValid())
            return QVariant();
        return QVariant(d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-03:00"));
    });
    // FORMAT_DATE_PDV(text): a date and time written "dd/mm/yyyy hh:mm:ss" (seconds optional).
    r.add("ZORVA_PDV.FORMAT_DATE_PDV", [](db::Connection&, db::RoutineArgs& a) {
        const QString texto = db::argument(a, 0).toString().trimmed();
        QDateTime d = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!d.isValid())
            d = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!d.isValid())
            d = QDateTime(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        return d.isValid() ? QVariant(d) : QVariant();
    });
    // RETORNA_FORMA_PGTO_NFCE(coupon): the payment indicator, 0 paid at once, 1 in instalments.
    r.add("ZORVA_PDV.RETORNA_FORMA_PGTO_NFCE", [](db::Connection&, db::RoutineArgs&) { return QVariant(0); });
    // DESCRICAO_SITUACAO(letter): the text of a coupon state.
    r.add("ZORVA_PDV.DESCRICAO_SITUACAO", [](db::Connection&, db::RoutineArgs& a) {
        static const QHash<QString, QString> textos{
            {QStringLiteral("D"), QStringLiteral("Digitação")},  {QStringLiteral("P"), QStringLiteral("Em Processamento")},
            {QStringLiteral("A"), QStringLiteral("Autorizada")}, {QStringLiteral("G"), QStringLiteral("Denegada")},
            {QStringLiteral("C"), QStringLiteral("Cancelada")},  {QStringLiteral("B"), QStringLiteral("Não Transmitida")},
            {QStringLiteral("I"), QStringLiteral("Ignorada")},   {QStringLiteral("R"), QStringLiteral("Em Digitação")},
        };
        const QString letra = db::argument(a, 0).toString().trimmed().toUpper();
        return textos.contains(letra) ? QVariant(textos.value(letra)) : QVariant();
    });
}

} // namespace

void registerPkgPdv(db::RoutineRegistry& r)
{
    // DATAVIGENCIANOTATECNICA(note code, company, model, version, environment letter): the date
    // from which that version of the note applies, read from ZORVA_PDV.VIGENCIA_NOTA_TECNICA (the
    // company's own row before the row of every company); NULL when the table names none. A
    // null model is "55".
    r.add("ZORVA_PDV.DATAVIGENCIANOTATECNICA", [](db::Connection& c, db::RoutineArgs& a) {
        return db::Query::scalar(
            c,
            QStringLiteral("SELECT DATA_VIGENCIA FROM ZORVA_PDV.VIGENCIA_NOTA_TECNICA\n"
                           " WHERE CODIGO_TECNICO = :CODIGO AND MODELO_DOCUMENTO = NVL(:MODELO, '55')\n"
                           "   AND VERSAO = :VERSAO AND AMBIENTE = :AMBIENTE\n"
                           "   AND (CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IS NULL)\n"
                           " ORDER BY CODIGO_EMPRESA NULLS LAST"),
            {{QStringLiteral("CODIGO"), db::argument(a, 0)},
             {QStringLiteral("EMPRESA"), db::argument(a, 1)},
             {QStringLiteral("MODELO"), db::argument(a, 2)},
             {QStringLiteral("VERSAO"), db::argument(a, 3)},
             {QStringLiteral("AMBIENTE"), db::argument(a, 4)}});
    });
    registerFuncoesCupom(r);
}

} // namespace zorva::dbside
