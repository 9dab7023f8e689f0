#pragma once
// The one error type of a failed HTTP exchange: no answer came back (refused, timed out, unknown
// host, TLS refused, connection lost). An answer with an error status is not an HttpError: the
// client returns it like any other.
//
// The message of the three socket failures keeps the form the module's callers have always tested,
// "Socket Error # <code>" followed by a line break and the reason, so that characters 16 to 20 of a
// refused connection's message are "10061".
#include <QString>
#include <stdexcept>

namespace zorva::net {

class HttpError : public std::runtime_error {
public:
    // Insecure: refused before sending (a credential would travel in clear).
    enum class Kind { ConnectionRefused, Timeout, HostNotFound, Tls, Insecure, Other };

    // Socket error codes of the three socket failures; code() is 0 for the other kinds.
    static constexpr int RefusedCode = 10061;
    static constexpr int TimeoutCode = 10060;
    static constexpr int HostNotFoundCode = 11001;

    HttpError(Kind kind, const QString& message, const QString& url, int transportCode = 0);

    // Classifies a libcurl result code; detail is libcurl's own text, kept for the kinds that have
    // no fixed message.
    static HttpError fromTransport(int curlCode, const QString& detail, const QString& url);

    Kind kind() const { return kind_; }
    int code() const;
    const QString& message() const { return message_; }
    const QString& url() const { return url_; }
    // Whether the request may have reached the server and been acted on: a time-out, a connection
    // lost or an answer that could not be kept. False when nothing can have been delivered (refused,
    // unknown host, TLS refused, an address refused before sending).
    bool requestMayHaveArrived() const;
    // The libcurl result code behind the failure (0 when it did not come from libcurl).
    int transportCode() const { return transportCode_; }

private:
    Kind kind_;
    QString message_;
    QString url_;
    int transportCode_;
};

} // namespace zorva::net
