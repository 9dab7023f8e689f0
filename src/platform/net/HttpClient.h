#pragma once
// HTTP/HTTPS client on libcurl for every outside service of the module (document manager, boleto
// registration, REST and webhook connectors, the SOAP transport).
//
// What the peers expect is sent as given: header names and values verbatim and in order (a Cookie
// line, odd headers such as "Content-Encoding: UFT-8"), bodies byte for byte. Nothing is cached and
// no cookie jar or proxy is used. Connect and read time-outs are always in force, and TLS always
// checks the server's certificate and host name.
//
// Every answer that arrives is returned, whatever its status; only a missing answer throws
// HttpError. A request also ends with HttpError when it outlasts its total deadline (an answer
// trickled in byte by byte included) or when its answer grows past the size limit (refused while
// it arrives, never read whole).
#include "HttpError.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace zorva::net {

enum class HttpMethod { Get, Post, Put, Delete, Patch };

struct HttpHeader {
    QByteArray name;
    QByteArray value;
};
using HttpHeaders = QList<HttpHeader>;

// The value of the first header of that name, compared without regard to case; null when absent.
QByteArray headerValue(const HttpHeaders& headers, const QByteArray& name);

// Form encoding of a text (UTF-8; letters, digits and "-._~" kept, space as "+", the rest "%XX").
QByteArray urlEncode(const QString& text);

using FormFields = QList<QPair<QString, QString>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    QString url;
    HttpHeaders headers;
    QByteArray body;
    // When set, a successful (2xx) answer's body goes to this file instead of the response; the file
    // appears complete or not at all.
    QString downloadTo;

    // Replaces the first header of that name (any case) or appends one.
    void setHeader(const QByteArray& name, const QByteArray& value);

    void setBody(const QByteArray& bytes, const QByteArray& contentType);
    void setJson(const QByteArray& json);
    // A form already written by the caller ("a=1&b=2"), sent exactly as it is.
    void setFormText(const QByteArray& form);
    // A form whose names and values are encoded here, one by one.
    void setForm(const FormFields& fields);
    // The whole body is the form encoding of one text, without a field name.
    void setEncodedBody(const QString& text);

    // Credentials sent with the first request (no challenge round trip).
    void setBasicAuth(const QString& user, const QString& password);
    void setBearerToken(const QString& token);
};

struct HttpResponse {
    int status = 0;
    QByteArray reason;
    HttpHeaders headers;
    QByteArray body;
    // The address that answered, after any redirects followed.
    QString url;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    QByteArray header(const QByteArray& name) const { return headerValue(headers, name); }
    // The body decoded by the charset of its Content-Type (UTF-8 when none or unknown).
    QString text() const;
};

class HttpClient {
public:
    static constexpr int DefaultConnectTimeoutMs = 30000;
    static constexpr int DefaultReadTimeoutMs = 30000;
    static constexpr int DefaultTotalTimeoutMs = 300000;
    static constexpr qint64 DefaultMaxAnswerBytes = 64LL * 1024 * 1024;
    static constexpr qint64 DefaultMaxDownloadBytes = 512LL * 1024 * 1024;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A value of zero or less restores the default: a request never waits without limit. A new
    // client starts with the read and total deadlines of ZORVA_HTTP_PRAZO_LEITURA_MS and
    // ZORVA_HTTP_PRAZO_TOTAL_MS when they are set.
    void setConnectTimeout(int ms);
    int connectTimeout() const;
    // Longest silence allowed while the exchange is under way (no byte sent or received).
    void setReadTimeout(int ms);
    int readTimeout() const;

    // Longest a whole exchange may last, however lively the server.
    void setTotalTimeout(int ms);
    int totalTimeout() const;
    // Largest answer kept in memory (headers and body), and largest body written to a download
    // file. A value of zero or less restores the default.
    void setMaxAnswerSize(qint64 bytes);
    qint64 maxAnswerSize() const;
    void setMaxDownloadSize(qint64 bytes);
    qint64 maxDownloadSize() const;

    void setFollowRedirects(bool follow);
    bool followRedirects() const;

    // The client sends a credential (a password, a token, an Authorization header): a plain http
    // address is refused before anything is sent, unless it names this machine (127.0.0.1,
    // localhost), and a redirect is followed only to the same scheme, host and port (any other
    // comes back as the answer it is). settingName names the setting that holds the address, for
    // the refusal's message. An empty name switches the guard off.
    void setSendsCredentials(const QString& settingName);
    const QString& credentialSetting() const;

    // User-Agent sent with every request; none when empty.
    void setUserAgent(const QByteArray& userAgent);
    const QByteArray& userAgent() const;

    // PEM file of the certificate authorities trusted for TLS; when empty, the system's store.
    void setCaFile(const QString& path);
    const QString& caFile() const;

    // The address a credential may go to: https, or http to this machine.
    static bool isSafeForCredentials(const QString& url);

    HttpResponse send(const HttpRequest& request);
    HttpResponse get(const QString& url, const HttpHeaders& headers = {});
    HttpResponse download(const QString& url, const QString& path, const HttpHeaders& headers = {});

private:
    struct Settings;
    std::unique_ptr<Settings> settings_;
};

} // namespace zorva::net
