/*
 * Performs HTTP requests through libcurl and returns the last answer, or throws HttpError when the
 * exchange fails. HttpClient holds the settings and creates a Transfer for each exchange; the
 * Transfer configures an easy handle, drives it in a loop and gathers headers and body through
 * callbacks that run inside that loop. Loop and callbacks share the time of the last activity, by
 * which a silent exchange is ended, and the error texts, by which a callback explains why it
 * stopped. Redirects are followed by libcurl for a client without a credential, and by send, with
 * a new Transfer for each hop, for a client with one.
 */
#include "HttpClient.h"

#include <QSaveFile>
#include <QUrl>
#include <QStringDecoder>
#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

namespace zorva::net {

namespace {

// Lives outside HttpClient because Transfer cannot name the private HttpClient::Settings, which
// derives from this struct and adds nothing.
struct ClientSettings {
    int connectTimeoutMs = HttpClient::DefaultConnectTimeoutMs;
    int readTimeoutMs = HttpClient::DefaultReadTimeoutMs;
    int totalTimeoutMs = HttpClient::DefaultTotalTimeoutMs;
    qint64 maxAnswerBytes = HttpClient::DefaultMaxAnswerBytes;
    qint64 maxDownloadBytes = HttpClient::DefaultMaxDownloadBytes;
    bool followRedirects = false;
    QString credentialSetting;
    QByteArray userAgent;
    QString caFile;
};

// Limits both libcurl's own following and the loop in send. Past it libcurl fails the transfer,
// while send returns the last redirect as the answer. It is a long because curl_easy_setopt is
// variadic and reads this option as one.
constexpr long MaxRedirects = 10;
constexpr int LongestPollMs = 200;
const QByteArray FormContentType = "application/x-www-form-urlencoded";

using Clock = std::chrono::steady_clock;

// libcurl's global setup has to be finished before the first easy handle is made. Clients
// constructed at the same time on several threads wait here until the one call is done.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Patch: return "PATCH";
    }
    return "GET";
}

// One request from start to end: the easy handle, what it is sending and what has come back.
// The exchange runs on a private multi handle so that silence can be measured between bytes, which
// libcurl itself only offers in whole seconds.
class Transfer {
public:
    Transfer(const HttpRequest& request, const ClientSettings& settings)
        : request_(request), settings_(settings), easy_(curl_easy_init())
    {
        if (!easy_)
            throw HttpError(HttpError::Kind::Other, QStringLiteral("Cannot start an HTTP request"), request.url);
    }

    // The easy handle goes first because it still refers to the header list.
    ~Transfer()
    {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }

    HttpResponse run()
    {
        configure();
        const CURLcode code = perform();
        // Only the transport's result decides here. A 404 arrives with CURLE_OK and goes back to
        // the caller as a normal response.
        if (code != CURLE_OK)
            throw failure(code);
        finishDownload();
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        // libcurl owns this string and frees it with the handle, so it is copied into the response
        // before the Transfer is destroyed.
        char* effectiveUrl = nullptr;
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
        response_.status = int(status);
        response_.url = effectiveUrl ? QString::fromUtf8(effectiveUrl) : request_.url;
        return response_;
    }

private:
    void configure()
    {
        url_ = request_.url.toUtf8();
        caFile_ = settings_.caFile.toLocal8Bit();
        curl_easy_setopt(easy_, CURLOPT_URL, url_.constData());
        // The same two schemes are allowed for redirects, so a Location with a scheme such as
        // "file" fails the transfer instead of being opened.
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its time-outs; they act on the whole process and do
        // not mix with threads.
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_PROXY, "");
        // libcurl keeps this pointer and writes its error text there, so the buffer is a member
        // that lives as long as the handle.
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
        // The only time limit left to libcurl. The read and total limits are enforced by the loop
        // in perform.
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(settings_.connectTimeoutMs));
        // A client that sends credentials follows its redirects itself (HttpClient::send).
        const bool curlFollows = settings_.followRedirects && settings_.credentialSetting.isEmpty();
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, curlFollows ? 1L : 0L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, MaxRedirects);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile_.isEmpty())
            curl_easy_setopt(easy_, CURLOPT_CAINFO, caFile_.constData());
        if (!settings_.userAgent.isEmpty())
            curl_easy_setopt(easy_, CURLOPT_USERAGENT, settings_.userAgent.constData());
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
        // Progress calls are off by default. They are needed because bytes sent trigger neither
        // the header nor the body callback, and a long upload would otherwise look like silence.
        curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
        configureMethod();
        configureHeaders();
    }

    // Setting POSTFIELDS makes the request a POST, and CUSTOMREQUEST replaces just the method
    // word. PUT and PATCH, and DELETE with a body, are therefore sent as a POST under another
    // name. A DELETE without a body returns early, so that no empty body is announced for it.
    void configureMethod()
    {
        const HttpMethod method = request_.method;
        if (method == HttpMethod::Get) {
            curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
            return;
        }
        if (method != HttpMethod::Post)
            curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, methodName(method));
        if (method == HttpMethod::Delete && request_.body.isEmpty())
            return;
        // constData() of an empty array is "", never null: a null body would make libcurl read stdin.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.constData());
        // The explicit size lets a body contain zero bytes; without it libcurl would stop at the
        // first one. libcurl does not copy the data either, so the request's body must stay
        // unchanged until perform returns.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request_.body.size()));
    }

    void configureHeaders()
    {
        for (const HttpHeader& h : request_.headers) {
            // "Name;" is libcurl's way of sending a header with an empty value.
            const QByteArray line = h.value.isEmpty() ? h.name + ';' : h.name + ": " + h.value;
            // The append copies the text, so the temporary line may go. The list itself is not
            // copied by libcurl and has to outlast the transfer, which is why it is a member.
            headers_ = curl_slist_append(headers_, line.constData());
        }
        // Peers of the module do not answer "100 Continue"; waiting for it would only delay posts.
        if (headerValue(request_.headers, "Expect").isNull())
            headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }

    // Runs the exchange to its end, or gives up with CURLE_OPERATION_TIMEDOUT after too long a
    // silence or at the total deadline. Silence is counted from the start, so connecting is part
    // of it: with a read time-out of 5000 ms, a connection still pending after 5 seconds is
    // dropped even if the connect time-out is 30000 ms.
    CURLcode perform()
    {
        CURLM* multi = curl_multi_init();
        curl_multi_add_handle(multi, easy_);
        const auto idleLimit = std::chrono::milliseconds(settings_.readTimeoutMs);
        const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.totalTimeoutMs);
        lastActivity_ = Clock::now();
        CURLcode result = CURLE_OK;
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            if (running == 0) {
                int pending = 0;
                // The result has to be read before the handle is removed below, because the
                // message does not survive the removal.
                const CURLMsg* message = curl_multi_info_read(multi, &pending);
                result = message ? message->data.result : CURLE_OK;
                break;
            }
            const auto now = Clock::now();
            const auto idle = now - lastActivity_;
            if (idle > idleLimit || now >= deadline) {
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            // Sleeps until the nearer of the two limits, but no longer than LongestPollMs, and
            // wakes early when the socket has something to do. With 50.4 ms left the cast gives 50
            // and the wait is 51, so the limit has passed on waking; with 5000 ms left the wait is
            // 200. The lower bound of 1 keeps the loop from spinning.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(idleLimit - idle, deadline - now)).count();
            curl_multi_poll(multi, nullptr, 0, int(std::clamp<long long>(left + 1, 1, LongestPollMs)), nullptr);
        }
        curl_multi_remove_handle(multi, easy_);
        curl_multi_cleanup(multi);
        return result;
    }

    // A reason kept by a callback comes first: libcurl itself would report just a failed write,
    // not that the answer was too large or the disk refused it.
    HttpError failure(CURLcode code) const
    {
        if (!callbackError_.isEmpty())
            return HttpError(HttpError::Kind::Other, callbackError_, request_.url, code);
        if (!fileError_.isEmpty())
            return HttpError(HttpError::Kind::Other, fileError_, request_.url, code);
        return HttpError::fromTransport(code, QString::fromUtf8(errorBuffer_), request_.url);
    }

    // Can be asked while the body is still arriving, since the status line comes before it. During
    // redirects followed by libcurl it speaks of the answer being received at that moment.
    bool currentAnswerIsSuccess() const
    {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status <= 299;
    }

    // QSaveFile writes to a temporary file and puts it in place of the target on commit. The error
    // is kept rather than thrown, because onBody calls this from within libcurl.
    bool openDownload()
    {
        file_ = std::make_unique<QSaveFile>(request_.downloadTo);
        if (file_->open(QIODevice::WriteOnly))
            return true;
        fileError_ = QStringLiteral("Cannot write %1: %2").arg(request_.downloadTo, file_->errorString());
        return false;
    }

    // Runs only after the transfer has ended well, so a broken download is never committed and an
    // older file of that name stays as it was. A successful answer without a body never reached
    // onBody; the file is then opened here and committed empty.
    void finishDownload()
    {
        if (request_.downloadTo.isEmpty() || !currentAnswerIsSuccess())
            return;
        if ((file_ || openDownload()) && file_->commit())
            return;
        // Empty means that the commit failed; a failed open has already left its own message.
        if (fileError_.isEmpty())
            fileError_ = QStringLiteral("Cannot write %1: %2").arg(request_.downloadTo, file_->errorString());
        throw HttpError(HttpError::Kind::Other, fileError_, request_.url);
    }

    void startAnswer(const QByteArray& statusLine)
    {
        // A new status line starts a new answer (after "100 Continue" or a redirect followed):
        // only the last one is returned.
        response_.headers.clear();
        response_.body.clear();
        const QList<QByteArray> parts = statusLine.split(' ');
        // For "HTTP/1.1 404 Not Found" the reason starts at 8 + 3 + 2 = 13, which gives "Not
        // Found" with its inner space. "HTTP/2 200" has two parts and so no reason.
        response_.reason = parts.size() > 2 ? statusLine.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
    }

    // What came back so far, headers and kept body: an answer past the limit is refused while it
    // arrives.
    bool admit(qint64 bytes, qint64 limit, qint64& count)
    {
        // An answer of exactly the limit passes. startAnswer does not reset the count, so the
        // headers of redirects that libcurl follows add up with those of the final answer.
        count += bytes;
        if (count <= limit)
            return true;
        callbackError_ = QStringLiteral("Resposta grande demais: mais de %1 bytes de %2").arg(limit).arg(request_.url);
        return false;
    }

    // libcurl's callbacks are C: nothing may be thrown through them, so a failure ends the
    // transfer with its reason kept.
    template <class F>
    size_t guardedCallback(size_t whole, F&& work)
    {
        try {
            // libcurl takes a return value other than the size it handed over as a failed write
            // and ends the transfer.
            return work() ? whole : 0;
        } catch (const std::exception& e) {
            callbackError_ = QStringLiteral("Cannot keep the answer of %1: %2").arg(request_.url, QString::fromUtf8(e.what()));
        } catch (...) {
            callbackError_ = QStringLiteral("Cannot keep the answer of %1").arg(request_.url);
        }
        return 0;
    }

    // libcurl calls this once for each complete header line, without a terminating zero. The blank
    // line that closes the headers has no colon and is counted but not stored. The split is at the
    // first colon, so "Date: 10:30" keeps "10:30" as its value. Repeated headers stay separate
    // entries in the order of arrival.
    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        t->lastActivity_ = Clock::now();
        return t->guardedCallback(size * count, [&] {
            if (!t->admit(qint64(size * count), t->settings_.maxAnswerBytes, t->answerBytes_))
                return false;
            const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
            if (line.startsWith("HTTP/"))
                t->startAnswer(line);
            else if (const qsizetype colon = line.indexOf(':'); colon > 0)
                t->response_.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
            return true;
        });
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        t->lastActivity_ = Clock::now();
        const qsizetype length = qsizetype(size * count);
        return t->guardedCallback(size * count, [&] {
            // The body of an error or redirect answer stays in memory even for a download: the
            // caller can read the server's explanation, and the target file is not touched.
            if (t->request_.downloadTo.isEmpty() || !t->currentAnswerIsSuccess()) {
                if (!t->admit(length, t->settings_.maxAnswerBytes, t->answerBytes_))
                    return false;
                t->response_.body.append(data, length);
                return true;
            }
            if (!t->admit(length, t->settings_.maxDownloadBytes, t->downloadBytes_))
                return false;
            // The file is opened with the first piece of a successful body, so an exchange that
            // fails earlier creates none.
            if (!t->file_ && !t->openDownload())
                return false;
            if (t->file_->write(data, length) == length)
                return true;
            t->fileError_ = QStringLiteral("Cannot write %1: %2").arg(t->request_.downloadTo, t->file_->errorString());
            return false;
        });
    }

    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
    {
        auto* t = static_cast<Transfer*>(self);
        // libcurl also calls this while nothing moves, so only a changed count is activity.
        // Comparing for difference rather than growth also covers a count that starts over.
        // Returning 0 lets the transfer go on.
        if (uploaded != t->lastUploaded_) {
            t->lastUploaded_ = uploaded;
            t->lastActivity_ = Clock::now();
        }
        return 0;
    }

    // Request and settings are borrowed and must outlive the Transfer. In send each Transfer is a
    // temporary that ends with its statement, so current can be replaced afterwards.
    const HttpRequest& request_;
    const ClientSettings& settings_;
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    QByteArray url_;
    QByteArray caFile_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    HttpResponse response_;
    std::unique_ptr<QSaveFile> file_;
    QString fileError_;
    QString callbackError_;
    // Headers and bodies kept in memory count here, bytes written to the file count in
    // downloadBytes_, each against its own limit.
    qint64 answerBytes_ = 0;
    qint64 downloadBytes_ = 0;
    // Written by perform and by the callbacks. They run on the same thread, inside
    // curl_multi_perform, so no lock is needed.
    Clock::time_point lastActivity_;
    curl_off_t lastUploaded_ = 0;
};

// Takes the name out of a value such as text/html; Charset="ISO-8859-1": the key is matched in any
// case, the 8 characters of "charset=" are cut off and the quotes dropped, leaving ISO-8859-1.
// Null when there is no such part.
QByteArray charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).replace('"', "").trimmed();
    }
    return {};
}

// Just these two spellings count; other loopback addresses such as ::1 are treated as remote.
bool isLoopbackHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// A missing port is replaced by the scheme's own, so an https address without a port equals the
// same one with :443.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request a redirect asks for, as libcurl would make it: 303, and 301 or 302 after a POST, turn
// into a GET without body; 307 and 308 repeat the request as it was.
HttpRequest redirected(const HttpRequest& request, int status, const QString& url)
{
    // The copy keeps the other headers, Authorization included, so the caller has to compare
    // origins before it sends the result.
    HttpRequest next = request;
    next.url = url;
    if (status == 303 || (request.method == HttpMethod::Post && (status == 301 || status == 302))) {
        next.method = HttpMethod::Get;
        next.body.clear();
        // Runs backwards because removeAt shifts the entries behind it; those still to be visited
        // keep their index, and duplicates are removed too.
        for (qsizetype i = next.headers.size() - 1; i >= 0; --i)
            if (next.headers[i].name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                next.headers.removeAt(i);
    }
    return next;
}

} // namespace

// A header that is present with a null value comes back as a non-null array, so isNull tells
// "absent" from "present but empty". configureHeaders relies on this for "Expect".
QByteArray headerValue(const HttpHeaders& headers, const QByteArray& name)
{
    for (const HttpHeader& h : headers)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return h.value.isNull() ? QByteArray("") : h.value;
    return {};
}

// A plus in the text has already become %2B when the spaces are turned into pluses, so the two
// stay apart: "a b+c" gives "a+b%2Bc".
QByteArray urlEncode(const QString& text)
{
    return text.toUtf8().toPercentEncoding().replace("%20", "+");
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (HttpHeader& h : headers)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
            h.value = value;
            return;
        }
    headers.append({name, value});
}

void HttpRequest::setBody(const QByteArray& bytes, const QByteArray& contentType)
{
    body = bytes;
    // Without a content type, a Content-Type header set earlier stays in place.
    if (!contentType.isEmpty())
        setHeader("Content-Type", contentType);
}

void HttpRequest::setJson(const QByteArray& json)
{
    setBody(json, "application/json");
}

void HttpRequest::setFormText(const QByteArray& form)
{
    setBody(form, FormContentType);
}

// Fields keep their order, and repeated or empty ones are sent too: ("a b", "1&2") and ("c", "")
// give "a+b=1%262&c=".
void HttpRequest::setForm(const FormFields& fields)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : fields)
        pairs.append(urlEncode(name) + '=' + urlEncode(value));
    setBody(pairs.join('&'), FormContentType);
}

void HttpRequest::setEncodedBody(const QString& text)
{
    setBody(urlEncode(text), FormContentType);
}

void HttpRequest::setBasicAuth(const QString& user, const QString& password)
{
    // The receiver splits at the first colon, so the password may contain one but the user name
    // may not. This and setBearerToken write the same header: the later call wins.
    setHeader("Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64());
}

void HttpRequest::setBearerToken(const QString& token)
{
    setHeader("Authorization", "Bearer " + token.toUtf8());
}

QString HttpResponse::text() const
{
    const QByteArray charset = charsetOf(header("Content-Type"));
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData());
    // A charset name that Qt does not know gives an invalid decoder; the text is then read as
    // UTF-8 instead of being lost.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

struct HttpClient::Settings : ClientSettings {};

namespace {

// A deadline given to every client of the process (ZORVA_HTTP_PRAZO_LEITURA_MS,
// ZORVA_HTTP_PRAZO_TOTAL_MS): the operator's, or a test's that needs a short one.
int environmentDeadline(const char* name, int fallback)
{
    // Unset, non-numeric, zero and negative values all give the fallback: "5000" is taken, "0" and
    // "abc" are not.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue(name, &ok);
    return ok && ms > 0 ? ms : fallback;
}

} // namespace

// The environment is read for each new client. It sets the starting values only: a later
// setReadTimeout(0) goes back to the built-in 30000 ms, not to the variable's value.
HttpClient::HttpClient() : settings_(std::make_unique<Settings>())
{
    initCurlOnce();
    settings_->readTimeoutMs = environmentDeadline("ZORVA_HTTP_PRAZO_LEITURA_MS", DefaultReadTimeoutMs);
    settings_->totalTimeoutMs = environmentDeadline("ZORVA_HTTP_PRAZO_TOTAL_MS", DefaultTotalTimeoutMs);
}

// Defined here because the header only declares Settings, and unique_ptr needs the complete type
// to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::setConnectTimeout(int ms)
{
    settings_->connectTimeoutMs = ms > 0 ? ms : DefaultConnectTimeoutMs;
}

int HttpClient::connectTimeout() const
{
    return settings_->connectTimeoutMs;
}

void HttpClient::setReadTimeout(int ms)
{
    settings_->readTimeoutMs = ms > 0 ? ms : DefaultReadTimeoutMs;
}

int HttpClient::readTimeout() const
{
    return settings_->readTimeoutMs;
}

void HttpClient::setTotalTimeout(int ms)
{
    settings_->totalTimeoutMs = ms > 0 ? ms : DefaultTotalTimeoutMs;
}

int HttpClient::totalTimeout() const
{
    return settings_->totalTimeoutMs;
}

void HttpClient::setMaxAnswerSize(qint64 bytes)
{
    settings_->maxAnswerBytes = bytes > 0 ? bytes : DefaultMaxAnswerBytes;
}

qint64 HttpClient::maxAnswerSize() const
{
    return settings_->maxAnswerBytes;
}

void HttpClient::setMaxDownloadSize(qint64 bytes)
{
    settings_->maxDownloadBytes = bytes > 0 ? bytes : DefaultMaxDownloadBytes;
}

qint64 HttpClient::maxDownloadSize() const
{
    return settings_->maxDownloadBytes;
}

void HttpClient::setFollowRedirects(bool follow)
{
    settings_->followRedirects = follow;
}

bool HttpClient::followRedirects() const
{
    return settings_->followRedirects;
}

void HttpClient::setSendsCredentials(const QString& settingName)
{
    // A non-empty name does more than word the refusal: it also stops libcurl from following
    // redirects by itself, in configure, and hands them to send.
    settings_->credentialSetting = settingName;
}

const QString& HttpClient::credentialSetting() const
{
    return settings_->credentialSetting;
}

// An address without a scheme, or one that QUrl cannot parse, has an empty scheme and is refused.
bool HttpClient::isSafeForCredentials(const QString& url)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(address.host()));
}

void HttpClient::setUserAgent(const QByteArray& userAgent)
{
    settings_->userAgent = userAgent;
}

const QByteArray& HttpClient::userAgent() const
{
    return settings_->userAgent;
}

void HttpClient::setCaFile(const QString& path)
{
    settings_->caFile = path;
}

const QString& HttpClient::caFile() const
{
    return settings_->caFile;
}

HttpResponse HttpClient::send(const HttpRequest& request)
{
    const QString& setting = settings_->credentialSetting;
    if (setting.isEmpty())
        return Transfer(request, *settings_).run();
    if (!isSafeForCredentials(request.url))
        throw HttpError(HttpError::Kind::Insecure,
                        QStringLiteral("O endereço %1 não usa https: a credencial iria sem criptografia e não foi enviada. "
                                       "Informe um endereço https em %2.")
                            .arg(request.url, setting),
                        request.url);
    HttpRequest current = request;
    HttpResponse response = Transfer(current, *settings_).run();
    // At most ten redirects are followed, so up to eleven exchanges are made. Each hop keeps the
    // scheme and host that passed isSafeForCredentials, so that check is not repeated.
    for (long followed = 0; settings_->followRedirects && followed < MaxRedirects && isRedirect(response.status); ++followed) {
        const QByteArray location = response.header("Location");
        if (location.isEmpty())
            break;
        const QUrl from(current.url);
        // Location may be relative: "/new" takes the scheme, host and port of the address just
        // asked, not of the first one.
        const QUrl to = from.resolved(QUrl(QString::fromUtf8(location)));
        // Anywhere else the credential would follow: the redirect is the answer.
        if (!sameOrigin(from, to))
            break;
        current = redirected(current, response.status, to.toString(QUrl::FullyEncoded));
        response = Transfer(current, *settings_).run();
    }
    return response;
}

HttpResponse HttpClient::get(const QString& url, const HttpHeaders& headers)
{
    HttpRequest request;
    request.url = url;
    request.headers = headers;
    return send(request);
}

// The caller must look at the status: a 404 returns normally, with no file written and the
// server's text in the response body.
HttpResponse HttpClient::download(const QString& url, const QString& path, const HttpHeaders& headers)
{
    HttpRequest request;
    request.url = url;
    request.headers = headers;
    request.downloadTo = path;
    return send(request);
}

} // namespace zorva::net
