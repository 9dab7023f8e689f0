#include "StatusManager.h"

#include <QStringList>

namespace zorva {

namespace {

QString limpo(QString texto)
{
    texto.replace(QLatin1Char('|'), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    return texto.trimmed();
}

// The text between the marker (searched from `de`) and the next marker, `de` moved past the value.
QString entre(const QString& texto, qsizetype& de, const QString& marcador, const QString& fim, int pular = 0)
{
    const qsizetype m = texto.indexOf(marcador, de, Qt::CaseInsensitive);
    if (m < 0)
        return {};
    const qsizetype inicio = std::min(texto.size(), m + marcador.size() + pular);
    qsizetype f = fim.isEmpty() ? -1 : texto.indexOf(fim, inicio, Qt::CaseInsensitive);
    if (f < 0)
        f = texto.size();
    de = f;
    return texto.mid(inicio, f - inicio);
}

} // namespace

StatusServico lerStatusCTe(const QString& retorno)
{
    StatusServico s;
    qsizetype de = 0;
    s.ambiente = limpo(entre(retorno, de, QStringLiteral("AMBIENTE="), QStringLiteral("MODOATUAL")));
    const qsizetype m = retorno.indexOf(QLatin1String("MODOATUAL="), de, Qt::CaseInsensitive);
    if (m >= 0) {
        const QString dez = retorno.mid(m + 10, 10);
        const QString maiusculo = dez.toUpper();
        if (maiusculo.contains(QLatin1String("NORMAL")))
            s.modo = dez.left(6).trimmed();
        else if (maiusculo.contains(QLatin1String("FSDA")))
            s.modo = dez.left(4).trimmed();
        else if (maiusculo.contains(QLatin1String("SVCRS")) || maiusculo.contains(QLatin1String("SVCSP")))
            s.modo = dez.left(5).trimmed();
        de = m + 10;
    }
    s.scan = limpo(entre(retorno, de, QStringLiteral("SCAN="), QStringLiteral("NORMAL="), 4));
    s.sefaz = limpo(entre(retorno, de, QStringLiteral("NORMAL="), QStringLiteral("[Estatística]"), 4));
    return s;
}

StatusServico lerStatusMDFe(const QString& retorno)
{
    StatusServico s;
    qsizetype de = 0;
    s.ambiente = limpo(entre(retorno, de, QStringLiteral("AMBIENTE="), QStringLiteral("MODOATUAL")));
    const qsizetype m = retorno.indexOf(QLatin1String("MODOATUAL="), de, Qt::CaseInsensitive);
    if (m >= 0) {
        const QString resto = retorno.mid(m + 10);
        s.modo = resto.left(10).toUpper().contains(QLatin1String("NORMAL")) ? resto.left(6).trimmed() : resto.left(12).trimmed();
        de = m + 10;
    }
    s.sefaz = limpo(entre(retorno, de, QStringLiteral("NORMAL="), QStringLiteral("[Estatística]"), 4));
    return s;
}

int entradaModoCTe(const QString& modo)
{
    static const QStringList modos{QStringLiteral("NORMAL"), QStringLiteral("FSDA"), QStringLiteral("SVCRS"),
                                   QStringLiteral("SVCSP")};
    return int(modos.indexOf(modo.trimmed().toUpper()));
}

StatusServico lerStatusNFe(const QString& retorno)
{
    QString texto = retorno;
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    texto = texto.trimmed();
    StatusServico s;
    qsizetype de = 0;
    s.ambiente = limpo(entre(texto, de, QStringLiteral("AMBIENTE="), QStringLiteral("MODOATUAL")));
    s.modo = limpo(entre(texto, de, QStringLiteral("MODOATUAL="), QStringLiteral("SCAN=")));
    s.scan = limpo(entre(texto, de, QStringLiteral("SCAN="), QStringLiteral("NORMAL="), 4));
    s.sefaz = limpo(entre(texto, de, QStringLiteral("NORMAL="), QStringLiteral("[Estatística]"), 4));
    return s;
}

int entradaModoNFe(const QString& modo)
{
    const QString m = modo.trimmed().toUpper();
    if (m == QLatin1String("NORMAL"))
        return 0;
    if (m == QLatin1String("FSDA") || m == QLatin1String("FS"))
        return 1;
    if (m == QLatin1String("SVCAN") || m == QLatin1String("SVCRS"))
        return 2;
    if (m == QLatin1String("EPEC"))
        return 3;
    return -1;
}

RetornoCancelamento lerRetornoCancelamentoCTe(const QString& retorno, const QString& delimitador)
{
    RetornoCancelamento r;
    if (delimitador.isEmpty()) {
        r.mensagem = retorno;
        return r;
    }
    const qsizetype a = retorno.indexOf(delimitador);
    if (a < 0) {
        r.mensagem = retorno;
        return r;
    }
    r.protocolo = retorno.left(a).trimmed();
    const qsizetype b = retorno.indexOf(delimitador, a + delimitador.size());
    if (b < 0) {
        r.codigo = retorno.mid(a + delimitador.size()).trimmed();
        return r;
    }
    r.codigo = retorno.mid(a + delimitador.size(), b - a - delimitador.size()).trimmed();
    r.mensagem = retorno.mid(b + delimitador.size());
    return r;
}

} // namespace zorva
