#include "PortaFrete.h"

#include "platform/soap/SoapError.h"

#include <QUrl>
#include <QUtf8StringView>
#include <QtGlobal>

namespace zorva::frete {

PortaFrete::PortaFrete(const QString& porta, const QString& url, net::HttpClient* client)
    : soap::Port(porta, url, client)
{
    if (QUrl(url).scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        qWarning("zorva::frete: the port %s is bound to an unencrypted http address; its messages travel in clear",
                 qPrintable(porta));
}

void PortaFrete::verificaResposta(const QByteArray& corpo)
{
    if (corpo.size() > TamanhoMaximoResposta)
        throw soap::SoapError(QStringLiteral("A resposta do serviço passa de %1 bytes").arg(TamanhoMaximoResposta));
    if (!QUtf8StringView(corpo).isValidUtf8())
        throw soap::SoapError(QStringLiteral("A resposta do serviço não está em UTF-8 válido"));
}

void PortaFrete::checkAnswer(const net::HttpResponse& response) const
{
    verificaResposta(response.body);
}

} // namespace zorva::frete
