#include "BaseDadosIntegracoes.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/net/HttpError.h"
#include "platform/soap/SoapError.h"

#include <QRegularExpression>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorva {

db::Connection& BaseDadosIntegracoes()
{
    if (auto* conexao = db::Connection::byName(QStringLiteral("Data_Base")))
        return *conexao;
    throw db::DbError(QStringLiteral("A conexão \"Data_Base\" não está aberta."));
}

void Segredos::acrescenta(const QString& forma)
{
    if (forma.isEmpty() || formas_.contains(forma))
        return;
    formas_ << forma;
    std::stable_sort(formas_.begin(), formas_.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

Segredos& Segredos::com(const QString& segredo)
{
    if (segredo.trimmed().isEmpty())
        return *this;
    const QByteArray utf8 = segredo.toUtf8();
    acrescenta(segredo);
    // URL-encoded: a form's "+" for a space and "%20", capital and small hexadecimal digits.
    const QString porCento = QString::fromLatin1(utf8.toPercentEncoding());
    acrescenta(porCento);
    acrescenta(porCento.toLower());
    acrescenta(QString(porCento).replace(QLatin1String("%20"), QLatin1String("+")));
    acrescenta(QString::fromLatin1(utf8.toPercentEncoding("", "~")).replace(QLatin1String("%20"), QLatin1String("+")));
    // JSON-escaped: as a serialiser writes it, with the slash escaped, and with every letter
    // outside ASCII as \uXXXX.
    const nlohmann::json texto = segredo.toStdString();
    const auto semAspas = [](const std::string& s) { return QString::fromStdString(s.substr(1, s.size() - 2)); };
    const QString json = semAspas(texto.dump());
    acrescenta(json);
    acrescenta(QString(json).replace(QLatin1String("/"), QLatin1String("\\/")));
    const QString ascii = semAspas(texto.dump(-1, ' ', true));
    acrescenta(ascii);
    QString asciiMaiusculas = ascii;
    static const QRegularExpression escape(QStringLiteral("\\\\u[0-9a-f]{4}"));
    for (auto m = escape.globalMatch(ascii); m.hasNext();) {
        const QRegularExpressionMatch achado = m.next();
        asciiMaiusculas.replace(achado.capturedStart(), 6, QStringLiteral("\\u") + achado.captured().mid(2).toUpper());
    }
    acrescenta(asciiMaiusculas);
    // XML-escaped (a SOAP answer).
    acrescenta(segredo.toHtmlEscaped());
    acrescenta(QString(segredo).replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;")));
    // base64, with and without its padding.
    const QString base64 = QString::fromLatin1(utf8.toBase64());
    acrescenta(base64);
    acrescenta(QString::fromLatin1(utf8.toBase64(QByteArray::OmitTrailingEquals)));
    return *this;
}

Segredos& Segredos::comBasic(const QString& usuario, const QString& senha)
{
    com(senha);
    if (!senha.trimmed().isEmpty()) {
        const QByteArray par = (usuario + u':' + senha).toUtf8();
        acrescenta(QString::fromLatin1(par.toBase64()));
        acrescenta(QString::fromLatin1(par.toBase64(QByteArray::OmitTrailingEquals)));
    }
    return *this;
}

QString Segredos::mascara(const QString& texto) const
{
    QString limpo = texto;
    for (const QString& forma : formas_)
        limpo.replace(forma, QStringLiteral("****"));
    return limpo;
}

QString SemSegredo(const QString& mensagem, const QString& segredo)
{
    return Segredos(segredo).mascara(mensagem);
}

bool RespostaPerdida(const std::exception& erro)
{
    if (const auto* http = dynamic_cast<const net::HttpError*>(&erro))
        return http->requestMayHaveArrived();
    return dynamic_cast<const soap::SoapError*>(&erro) && !dynamic_cast<const soap::SoapFault*>(&erro);
}

QDateTime DataDaConsulta(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    bool numero = false;
    const double dia = valor.toDouble(&numero);
    return numero ? db::fromJulianDay(dia) : QDateTime();
}

} // namespace zorva
