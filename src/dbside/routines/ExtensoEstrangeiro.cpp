// Amounts in words for the invoices and vouchers printed in Spanish and in English: the whole
// part in capitals, then the cents as "CON nn/100" or "AND nn/100" when there are any. The
// currency index the callers pass does not change the words. And the titles of an IVA retention
// voucher.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <cmath>

namespace zorva::dbside {

namespace {

QString espanholAteMil(int n)
{
    static const char* unidades[] = {"",           "UNO",       "DOS",        "TRES",          "CUATRO",       "CINCO",
                                     "SEIS",       "SIETE",     "OCHO",       "NUEVE",         "DIEZ",         "ONCE",
                                     "DOCE",       "TRECE",     "CATORCE",    "QUINCE",        "DIECISEIS",    "DIECISIETE",
                                     "DIECIOCHO",  "DIECINUEVE", "VEINTE",    "VEINTIUNO",     "VEINTIDOS",    "VEINTITRES",
                                     "VEINTICUATRO", "VEINTICINCO", "VEINTISEIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
    static const char* decenas[] = {"", "", "", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
    static const char* centenas[] = {"",           "CIENTO",       "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS",
                                     "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
    if (n == 100)
        return QStringLiteral("CIEN");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromLatin1(centenas[n / 100]);
    const int resto = n % 100;
    if (resto > 0 && resto < 30)
        partes << QString::fromLatin1(unidades[resto]);
    else if (resto >= 30)
        partes << (QString::fromLatin1(decenas[resto / 10])
                   + (resto % 10 ? QStringLiteral(" Y ") + QString::fromLatin1(unidades[resto % 10]) : QString()));
    return partes.join(QLatin1Char(' '));
}

QString espanhol(qint64 n)
{
    if (n == 0)
        return QStringLiteral("CERO");
    QStringList partes;
    const qint64 milhoes = n / 1000000;
    const int milhares = int(n / 1000 % 1000);
    const int resto = int(n % 1000);
    if (milhoes > 0)
        partes << (milhoes == 1 ? QStringLiteral("UN MILLON") : espanhol(milhoes) + QStringLiteral(" MILLONES"));
    if (milhares > 0)
        partes << (milhares == 1 ? QStringLiteral("MIL") : espanholAteMil(milhares) + QStringLiteral(" MIL"));
    if (resto > 0)
        partes << espanholAteMil(resto);
    return partes.join(QLatin1Char(' '));
}

QString inglesAteMil(int n)
{
    static const char* unidades[] = {"",        "ONE",     "TWO",       "THREE",    "FOUR",     "FIVE",    "SIX",
                                     "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE",  "THIRTEEN",
                                     "FOURTEEN", "FIFTEEN", "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
    static const char* dezenas[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
    QStringList partes;
    if (n >= 100)
        partes << QString::fromLatin1(unidades[n / 100]) + QStringLiteral(" HUNDRED");
    const int resto = n % 100;
    if (resto > 0 && resto < 20)
        partes << QString::fromLatin1(unidades[resto]);
    else if (resto >= 20)
        partes << QString::fromLatin1(dezenas[resto / 10])
                      + (resto % 10 ? QLatin1Char('-') + QString::fromLatin1(unidades[resto % 10]) : QString());
    return partes.join(QLatin1Char(' '));
}

QString ingles(qint64 n)
{
    if (n == 0)
        return QStringLiteral("ZERO");
    static const char* escalas[] = {"", " THOUSAND", " MILLION", " BILLION"};
    QStringList partes;
    for (int escala = 3; escala >= 0; --escala) {
        const qint64 divisor = qint64(std::pow(1000, escala));
        const int grupo = int(n / divisor % 1000);
        if (grupo > 0)
            partes << inglesAteMil(grupo) + QString::fromLatin1(escalas[escala]);
    }
    return partes.join(QLatin1Char(' '));
}

QVariant porExtenso(db::RoutineArgs& a, QString (*palavras)(qint64), const QString& centavos)
{
    const QVariant valor = db::argument(a, 0);
    if (valor.isNull())
        return {};
    const qint64 emCentavos = qRound64(std::abs(valor.toDouble()) * 100);
    QString texto = palavras(emCentavos / 100);
    if (emCentavos % 100)
        texto += centavos + QStringLiteral("%1/100").arg(emCentavos % 100, 2, 10, QLatin1Char('0'));
    return texto;
}

} // namespace

void registerExtensoEstrangeiro(db::RoutineRegistry& r)
{
    r.add("ZORVA.EXTENSO_ESPANHOL", [](db::Connection&, db::RoutineArgs& a) {
        return porExtenso(a, espanhol, QStringLiteral(" CON "));
    });
    r.add("ZORVA.EXTENSO_INGLES", [](db::Connection&, db::RoutineArgs& a) {
        return porExtenso(a, ingles, QStringLiteral(" AND "));
    });
    // The titles an IVA retention voucher covers, joined by ", " in their order.
    r.add("ZORVA_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE", [](db::Connection& c, db::RoutineArgs& a) {
        db::Query q(c, QStringLiteral("SELECT NUMERO_TITULO FROM ZORVA_FIS.COMPROVANTE_RETENCAO_IVA_TIT "
                                      "WHERE ID_RELACIONAMENTO_RETENCAO_IVA = :id ORDER BY NUMERO_TITULO"));
        q.bind(QStringLiteral("id"), db::argument(a, 0));
        q.exec();
        QStringList titulos;
        while (q.next())
            titulos << q.value(0).toString();
        return titulos.isEmpty() ? QVariant() : QVariant(titulos.join(QStringLiteral(", ")));
    });
}

} // namespace zorva::dbside
