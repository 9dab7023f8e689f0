#include "FakeServer.h"

#include "TestCertificate.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zorva::fakes {

namespace {

using Handler = std::function<FakeAnswer(const FakeRequest&)>;

QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string toStd(const QByteArray& b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// Entries httplib adds to the header list on its own; they never came over the wire.
bool isServerNote(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

FakeRequest record(const httplib::Request& req)
{
    FakeRequest r;
    r.method = bytes(req.method);
    r.path = bytes(req.path);
    r.target = bytes(req.target);
    r.body = bytes(req.body);
    for (const auto& [name, value] : req.headers)
        if (!isServerNote(name))
            r.headers.append({bytes(name), bytes(value)});
    for (const auto& [name, value] : req.params)
        r.params.append({QString::fromStdString(name), QString::fromStdString(value)});
    // A body read here (POST): its form fields, decoded as the library decodes a query.
    if (req.method == "POST" && req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") == 0)
        for (const QByteArray& part : r.body.split('&')) {
            if (part.isEmpty())
                continue;
            const qsizetype eq = part.indexOf('=');
            auto decode = [](QByteArray v) { return QString::fromUtf8(QByteArray::fromPercentEncoding(v.replace('+', ' '))); };
            r.params.append({decode(eq < 0 ? part : part.left(eq)), eq < 0 ? QString() : decode(part.mid(eq + 1))});
            // A field list sent as one encoded line ("name=value" lines, the whole text encoded):
            // its fields as well, as the manager reads them.
            if (eq < 0)
                for (const QString& line : decode(part).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                    const qsizetype equals = line.indexOf(QLatin1Char('='));
                    if (equals > 0)
                        r.params.append({line.left(equals), line.mid(equals + 1)});
                }
        }
    return r;
}

FakeAnswer notScripted(const QByteArray& path)
{
    FakeAnswer answer;
    answer.status = 404;
    answer.body = "no answer scripted for " + path;
    return answer;
}

void writeAnswer(const FakeAnswer& answer, httplib::Response& res)
{
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(toStd(name), toStd(value));
    if (!answer.truncated) {
        res.set_content(toStd(answer.body), toStd(answer.contentType));
        return;
    }
    const std::string body = toStd(answer.body);
    res.set_content_provider(body.size(), toStd(answer.contentType),
                             [body](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write(body.data(), body.size() / 2);
                                 return false;
                             });
}

} // namespace

struct FakeServer::Private {
    Protocol protocol = Protocol::Http;
    QTemporaryDir certificateDir;
    QString caFile;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    QList<FakeRequest> log;
    std::map<QByteArray, QList<FakeAnswer>> scripts;
    std::map<QByteArray, Handler> handlers;
    std::function<void(const FakeRequest&, int)> observer;

    std::unique_ptr<httplib::Server> makeServer()
    {
        if (protocol == Protocol::Http)
            return std::make_unique<httplib::Server>();
        const TestCertificate certificate(certificateDir.path());
        caFile = certificate.certificateFile();
        return std::make_unique<httplib::SSLServer>(certificate.certificateFile().toLocal8Bit().constData(),
                                                    certificate.keyFile().toLocal8Bit().constData());
    }

    FakeAnswer answerFor(const FakeRequest& request)
    {
        std::unique_lock lock(mutex);
        log.append(request);
        if (auto h = handlers.find(request.path); h != handlers.end()) {
            Handler handler = h->second;
            lock.unlock();
            return handler(request);
        }
        auto s = scripts.find(request.path);
        if (s == scripts.end() || s->second.isEmpty())
            return notScripted(request.path);
        return s->second.size() > 1 ? s->second.takeFirst() : s->second.first();
    }

    void serve(const httplib::Request& req, httplib::Response& res)
    {
        const FakeRequest request = record(req);
        const FakeAnswer answer = answerFor(request);
        std::function<void(const FakeRequest&, int)> tell;
        {
            std::lock_guard lock(mutex);
            tell = observer;
        }
        if (tell)
            tell(request, answer.status);
        if (answer.delayMs > 0) {
            std::unique_lock lock(mutex);
            stopped.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return stopping; });
        }
        if (answer.dripMs > 0 || answer.endless)
            writeStream(answer, res);
        else
            writeAnswer(answer, res);
    }

    // A dripped or endless body: chunked, ended early by the client hanging up or the server
    // stopping.
    void writeStream(const FakeAnswer& answer, httplib::Response& res)
    {
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers)
            res.set_header(toStd(name), toStd(value));
        const std::string body = answer.body.isEmpty() ? std::string(1, 'x') : toStd(answer.body);
        const int dripMs = answer.dripMs;
        const bool endless = answer.endless;
        res.set_chunked_content_provider(toStd(answer.contentType), [this, body, dripMs, endless](size_t offset, httplib::DataSink& sink) {
            if (dripMs > 0) {
                std::unique_lock lock(mutex);
                if (stopped.wait_for(lock, std::chrono::milliseconds(dripMs), [this] { return stopping; }))
                    return false;
            } else if (std::lock_guard lock(mutex); stopping) {
                return false;
            }
            const size_t at = offset % body.size();
            const size_t length = dripMs > 0 ? 1 : body.size() - at;
            if (!sink.write(body.data() + at, length))
                return false;
            if (!endless && offset + length >= body.size())
                sink.done();
            return true;
        });
    }

    void start()
    {
        server = makeServer();
        if (!server->is_valid())
            throw std::runtime_error("fake server: cannot set up the server");
        const httplib::Server::Handler handler = [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res);
        };
        // POST bodies are read here: the library refuses form posts above 8 KB before any handler
        // sees them (a lot of several NF-es is far above that).
        const httplib::Server::HandlerWithContentReader reading =
            [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                httplib::Request complete = req;
                reader([&complete](const char* data, size_t size) {
                    complete.body.append(data, size);
                    return true;
                });
                serve(complete, res);
            };
        server->Get(".*", handler).Post(".*", reading).Put(".*", handler);
        server->Patch(".*", handler).Delete(".*", handler).Options(".*", handler);
        server->set_keep_alive_timeout(1);
        if (port > 0)
            port = server->bind_to_port("127.0.0.1", port) ? port : -1;
        else
            port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0)
            throw std::runtime_error("fake server: cannot listen on 127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() does nothing until the accept loop runs, so wait for it before handing out the server.
        while (!server->is_running())
            std::this_thread::yield();
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        stopped.notify_all();
        server->stop();
        thread.join();
    }
};

FakeServer::FakeServer(Protocol protocol) : FakeServer(protocol, 0) {}

FakeServer::FakeServer(Protocol protocol, int port) : d_(std::make_unique<Private>())
{
    d_->protocol = protocol;
    d_->port = port;
    d_->start();
}

FakeServer::~FakeServer()
{
    d_->stop();
}

int FakeServer::port() const
{
    return d_->port;
}

QString FakeServer::baseUrl() const
{
    const char* scheme = d_->protocol == Protocol::Https ? "https" : "http";
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(d_->port);
}

QString FakeServer::url(const QString& path) const
{
    return baseUrl() + path;
}

QString FakeServer::caFile() const
{
    return d_->caFile;
}

void FakeServer::script(const QByteArray& path, const FakeAnswer& answer)
{
    std::lock_guard lock(d_->mutex);
    d_->handlers.erase(path);
    d_->scripts[path].append(answer);
}

void FakeServer::handle(const QByteArray& path, std::function<FakeAnswer(const FakeRequest&)> handler)
{
    std::lock_guard lock(d_->mutex);
    d_->scripts.erase(path);
    d_->handlers[path] = std::move(handler);
}

void FakeServer::onRequest(std::function<void(const FakeRequest&, int status)> observer)
{
    std::lock_guard lock(d_->mutex);
    d_->observer = std::move(observer);
}

QList<FakeRequest> FakeServer::requests() const
{
    std::lock_guard lock(d_->mutex);
    return d_->log;
}

FakeRequest FakeServer::lastRequest() const
{
    std::lock_guard lock(d_->mutex);
    if (d_->log.isEmpty())
        throw std::logic_error("fake server: no request received");
    return d_->log.last();
}

void FakeServer::clear()
{
    std::lock_guard lock(d_->mutex);
    d_->log.clear();
    d_->scripts.clear();
    d_->handlers.clear();
}

int FakeServer::unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    if (port == 0)
        throw std::runtime_error("fake server: no free port on 127.0.0.1");
    return port;
}

QByteArray FakeRequest::header(const QByteArray& name) const
{
    for (const auto& [n, value] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QByteArray("") : value;
    return {};
}

QString FakeRequest::param(const QString& name) const
{
    for (const auto& [n, value] : params)
        if (n == name)
            return value;
    return {};
}

} // namespace zorva::fakes
