#include "Extenso.h"

#include <QStringList>
#include <cmath>

namespace zorva::dbside {

namespace {

const char* const kUnidades[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                                 "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                                 "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                 "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
QString grupo(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    return partes.join(QStringLiteral(" e "));
}

// A whole number of up to 15 digits; "de" before the currency after an exact million or more.
QString inteiro(qint64 n, bool& exatoMilhao)
{
    static const std::pair<const char*, const char*> escalas[] = {
        {"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};
    QList<int> grupos;
    for (qint64 v = n; v > 0; v /= 1000)
        grupos << int(v % 1000);
    QStringList partes;
    QList<int> valores;
    for (int i = int(grupos.size()) - 1; i >= 0; --i) {
        const int g = grupos[i];
        if (g == 0)
            continue;
        QString texto;
        if (i == 1 && g == 1)
            texto = QStringLiteral("mil");
        else if (i == 0)
            texto = grupo(g);
        else
            texto = grupo(g) + QLatin1Char(' ') + QString::fromUtf8(g == 1 ? escalas[i].first : escalas[i].second);
        partes << texto;
        valores << g;
    }
    exatoMilhao = n >= 1000000 && n % 1000000 == 0;
    QString r;
    for (int i = 0; i < partes.size(); ++i) {
        if (i > 0) {
            const int g = valores[i];
            r += (i == partes.size() - 1 && (g < 100 || g % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
        }
        r += partes[i];
    }
    return r;
}

} // namespace

QString valorPorExtenso(double valor)
{
    const qint64 centavosTotais = qint64(std::llround(std::fabs(valor) * 100.0));
    const qint64 reais = centavosTotais / 100;
    const int centavos = int(centavosTotais % 100);
    QStringList partes;
    if (reais > 0) {
        bool exato = false;
        const QString texto = inteiro(reais, exato);
        partes << texto + (exato ? QStringLiteral(" de") : QString()) + (reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais"));
    }
    if (centavos > 0)
        partes << grupo(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    if (partes.isEmpty())
        return QStringLiteral("zero reais");
    return partes.join(QStringLiteral(" e "));
}

} // namespace zorva::dbside
