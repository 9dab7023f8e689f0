// Readers of the manager's answers about coupons: the service status, one consult line, the
// returned XML, and the accent replacement the coupon paths share.
#include "TiposPDV.h"

#include <QHash>

namespace zorva {

namespace {

// The text after the first occurrence of the marker and `alem` more characters; the whole text
// when the marker is missing.
QString cortarApos(const QString& texto, const QString& marcador, int alem = 0)
{
    const qsizetype p = texto.indexOf(marcador);
    return p < 0 ? texto : texto.mid(p + marcador.size() + alem);
}

// The text before the marker, "|" and ";" as blanks, trimmed; empty when the marker is missing.
QString copiarAte(const QString& texto, const QString& marcador)
{
    const qsizetype p = texto.indexOf(marcador);
    if (p < 0)
        return {};
    QString s = texto.left(p);
    s.replace(QLatin1Char('|'), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    return s.trimmed();
}

void aplicarModo(TStatusNFCe& status, const QString& modo, bool nfe)
{
    const QString m = modo.toUpper();
    if (m == QLatin1String("NORMAL"))
        status.Modo = 0;
    else if (m == QLatin1String("FSDA") || m == QLatin1String("FS"))
        status.Modo = 1;
    else if (m == QLatin1String("DPEC"))
        status.Modo = 2;
    else if (m == QLatin1String("SCAN"))
        status.Modo = 3;
    else if (nfe && (m == QLatin1String("SVCAN") || m == QLatin1String("EPEC")))
        status.Modo = 4;
    else if (nfe && m == QLatin1String("SVCRS"))
        status.Modo = 5;
}

// Fields of a line cut at the delimiter from left to right; the last one takes the rest.
class Cortador {
public:
    Cortador(QString texto, QString delimitador) : resto_(std::move(texto)), d_(std::move(delimitador)) {}
    QString proximo()
    {
        const qsizetype p = d_.isEmpty() ? -1 : resto_.indexOf(d_);
        QString campo;
        if (p < 0) {
            campo = resto_;
            resto_.clear();
        } else {
            campo = resto_.left(p);
            resto_ = resto_.mid(p + d_.size());
        }
        return campo;
    }
    const QString& resto() const { return resto_; }

private:
    QString resto_;
    QString d_;
};

bool pendente(const QString& descricao, const QString& situacao)
{
    const QString d = descricao.toUpper();
    for (const char* palavra : {"INDEVIDO", "EXISTE NFE JA AUTORIZADO", "LOTE EM PROCESSAMENTO", "DUPLICIDADE",
                                "INVALIDCONTENTTYPE", "OPERATION TIMED OUT", "NAO CONSTA NA BASE DE DADOS DA SEFAZ",
                                "ENVIADA", "ENVIADO"})
        if (d.contains(QLatin1String(palavra)))
            return true;
    if (d.contains(QStringLiteral("NÃO CONSTA NA BASE DE DADOS DA SEFAZ")))
        return true;
    const QString s = situacao.left(1).toUpper();
    return d.contains(QLatin1String("NULL")) && s != QLatin1String("A") && s != QLatin1String("C")
           && s != QLatin1String("G");
}

} // namespace

TStatusNFCe lerStatusNFCe(const QString& retorno, bool nfe, TStatusNFCe status)
{
    const int alem = nfe ? 13 : 4;
    QString texto = QString(retorno).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
    texto = cortarApos(texto, QStringLiteral("AMBIENTE="));
    status.Ambiente = copiarAte(texto, QStringLiteral("MODOATUAL"));
    texto = cortarApos(texto, QStringLiteral("MODOATUAL="));
    aplicarModo(status, copiarAte(texto, nfe ? QStringLiteral("SCAN=") : QStringLiteral("NORMAL=")), nfe);
    texto = cortarApos(texto, QStringLiteral("SCAN="), alem);
    status.SitScan = copiarAte(texto, QStringLiteral("NORMAL="));
    texto = cortarApos(texto, QStringLiteral("NORMAL="), alem);
    status.SitSefaz = copiarAte(texto, QStringLiteral("[Estatística]"));
    return status;
}

TRetornoManager lerLinhaConsultaNFCe(const QString& retorno, const QString& delimitador, double idCupom)
{
    TRetornoManager r;
    r.id_documento = idCupom;
    Cortador c(retorno, delimitador);
    r.protocolo = c.proximo();
    r.chaveAcesso = c.proximo();
    r.digitoChaveAcesso = r.chaveAcesso.right(1);
    r.codigoRetorno = c.proximo();
    r.descricaoRetorno = c.proximo();
    r.situacao = c.proximo();
    r.eMailEnviado = c.proximo();
    r.destinatariosEmail = c.proximo();
    r.dataCancelamento = c.proximo();
    r.dataAutorizacao = c.proximo();
    r.numero_documento = c.proximo();
    r.serie_documento = c.proximo();
    r.protocoloCancelamento = c.proximo();
    if (!c.resto().trimmed().isEmpty())
        r.xmlDestinatario = c.resto();

    static const QHash<QString, QString> letras{
        {QStringLiteral("AUTORIZADA"), QStringLiteral("A")}, {QStringLiteral("CANCELADA"), QStringLiteral("C")},
        {QStringLiteral("DENEGADA"), QStringLiteral("G")},   {QStringLiteral("REJEITADA"), QStringLiteral("D")},
        {QStringLiteral("INUTILIZADA"), QStringLiteral("D")},
    };
    r.situacao = letras.value(r.situacao.toUpper(), r.situacao);
    if (pendente(r.descricaoRetorno, r.situacao))
        r.situacao = QStringLiteral("P");
    return r;
}

QString limparXMLRetorno(const QString& xml)
{
    QString s = xml;
    if (s.toUpper().contains(QLatin1String("<![CDATA[<")))
        s.remove(0, 9);
    const qsizetype marcador = s.indexOf(QLatin1String("\\linedelimiter]]>"));
    if (marcador >= 0)
        s.remove(marcador, 17);
    const qsizetype fim = s.indexOf(QLatin1String("]]>"));
    if (fim >= 0)
        s.remove(fim, 3);
    return s;
}

QString ReplaceCaracteres(const QString& value)
{
    static const QHash<QChar, QChar> mapa = [] {
        QHash<QChar, QChar> m;
        const auto por = [&m](const QString& letras, QChar nova) {
            for (const QChar ch : letras)
                m.insert(ch, nova);
        };
        por(QStringLiteral("áàâã"), QLatin1Char('a'));
        por(QStringLiteral("éèêë"), QLatin1Char('e'));
        por(QStringLiteral("íìî"), QLatin1Char('i'));
        por(QStringLiteral("óòôõ"), QLatin1Char('o'));
        por(QStringLiteral("úùûü"), QLatin1Char('u'));
        por(QStringLiteral("ç"), QLatin1Char('c'));
        por(QStringLiteral("ÁÀÂÃ"), QLatin1Char('A'));
        por(QStringLiteral("ÉÈÊË"), QLatin1Char('E'));
        por(QStringLiteral("ÍÌÎ"), QLatin1Char('I'));
        por(QStringLiteral("ÓÒÔÕ"), QLatin1Char('O'));
        por(QStringLiteral("ÚÙÛÜ"), QLatin1Char('U'));
        por(QStringLiteral("Ç"), QLatin1Char('C'));
        por(QStringLiteral("ºª"), QLatin1Char('.'));
        return m;
    }();
    QString s = value;
    for (QChar& ch : s)
        ch = mapa.value(ch, ch);
    return s;
}

} // namespace zorva
