#pragma once
// The base of every fake outside server: HTTP or HTTPS on 127.0.0.1 on a free port, a log of every
// request received, and answers scripted per path (status, headers, body, a delay, a body cut off
// half way, a body dripped byte by byte, an endless body). A fake for one service builds on it by scripting its paths or by handling them with a
// function that looks at the request.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace zorva::fakes {

using FakeHeaders = QList<QPair<QByteArray, QByteArray>>;

struct FakeRequest {
    QByteArray method;
    QByteArray path;   // without the query
    QByteArray target; // as sent: path and query, still encoded
    // Names and values as received, except that the server library decodes "%XX" escapes in values.
    FakeHeaders headers;
    QByteArray body;
    // Query parameters and, for a form post, the form's fields, decoded.
    QList<QPair<QString, QString>> params;

    // The value of the first header of that name, any case; null when absent.
    QByteArray header(const QByteArray& name) const;
    QString param(const QString& name) const;
};

struct FakeAnswer {
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "text/plain; charset=utf-8";
    FakeHeaders headers{};
    // The answer is held back this long; stopping the server cuts the wait short.
    int delayMs = 0;
    // Announces the whole body, sends half of it and drops the connection.
    bool truncated = false;
    // The body goes out one byte at a time (chunked), this long apart: a server that is never
    // silent long enough for a read time-out and never done.
    int dripMs = 0;
    // The body is sent again and again (chunked) without end, until the client hangs up.
    bool endless = false;
};

class FakeServer {
public:
    enum class Protocol { Http, Https };

    // Listens at once; an Https server presents a certificate made for this run (see caFile()).
    explicit FakeServer(Protocol protocol = Protocol::Http);
    // Listens on the given port of 127.0.0.1 (a program that runs a fake for a demo; 0 for any
    // free one); throws when the port is taken.
    FakeServer(Protocol protocol, int port);
    virtual ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" (or https), without a trailing slash.
    QString baseUrl() const;
    QString url(const QString& path) const;
    // PEM file of the certificate an Https server presents; trust it to pass the certificate check.
    QString caFile() const;

    // Queues an answer for requests to path (exact, without the query). Answers go out in the order
    // queued; the last one keeps answering. A path with nothing queued answers 404.
    void script(const QByteArray& path, const FakeAnswer& answer);
    // Answers requests to path with whatever the handler returns; replaces any queued answers.
    void handle(const QByteArray& path, std::function<FakeAnswer(const FakeRequest&)> handler);

    // Told of every request as it is answered (a demo program prints its request log with it).
    void onRequest(std::function<void(const FakeRequest&, int status)> observer);

    QList<FakeRequest> requests() const;
    // The last request received; throws std::logic_error when none came.
    FakeRequest lastRequest() const;
    // Forgets the log and every script and handler.
    void clear();

    // A port on 127.0.0.1 where nothing listens (for refused connections).
    static int unusedPort();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace zorva::fakes
