#include "HttpError.h"

#include <curl/curl.h>

namespace zorva::net {

namespace {

QString socketMessage(int code, const char* reason)
{
    return QStringLiteral("Socket Error # %1\n%2").arg(code).arg(QLatin1String(reason));
}

bool isTlsFailure(int code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpError::HttpError(Kind kind, const QString& message, const QString& url, int transportCode)
    : std::runtime_error(message.toStdString()),
      kind_(kind),
      message_(message),
      url_(url),
      transportCode_(transportCode)
{
}

HttpError HttpError::fromTransport(int curlCode, const QString& detail, const QString& url)
{
    switch (curlCode) {
    case CURLE_COULDNT_CONNECT:
        return HttpError(Kind::ConnectionRefused, socketMessage(RefusedCode, "Connection refused."), url, curlCode);
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError(Kind::Timeout, socketMessage(TimeoutCode, "Connection timed out."), url, curlCode);
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpError(Kind::HostNotFound, socketMessage(HostNotFoundCode, "Host not found."), url, curlCode);
    default:
        break;
    }
    const QString text = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode))) : detail;
    if (isTlsFailure(curlCode))
        return HttpError(Kind::Tls, QStringLiteral("TLS failure with %1: %2").arg(url, text), url, curlCode);
    return HttpError(Kind::Other, QStringLiteral("HTTP failure with %1: %2").arg(url, text), url, curlCode);
}

bool HttpError::requestMayHaveArrived() const
{
    switch (kind_) {
    case Kind::ConnectionRefused:
    case Kind::HostNotFound:
    case Kind::Tls:
    case Kind::Insecure:
        return false;
    case Kind::Timeout:
    case Kind::Other:
        return true;
    }
    return true;
}

int HttpError::code() const
{
    switch (kind_) {
    case Kind::ConnectionRefused:
        return RefusedCode;
    case Kind::Timeout:
        return TimeoutCode;
    case Kind::HostNotFound:
        return HostNotFoundCode;
    default:
        return 0;
    }
}

} // namespace zorva::net
