/*
 * Drives an HTTP client built on libcurl against a fake server and examines both ends of the
 * exchange. A test scripts an answer for a path, sends a request, then compares the response the
 * client returned with the request the server recorded. An answer with an error status comes back
 * as an ordinary response, while a failed transport, a passed limit or a refused address surfaces
 * as HttpError with a kind, a code and a message. Later suites run tables of cases for hostile
 * servers, credential rules and size limits. Client settings have to be made before the call they
 * are meant to govern.
 */
#include "platform/net/HttpClient.h"

#include "fakes/FakeServer.h"
#include "main/CaseName.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <curl/curl.h>
#include "fakes/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zorva::net;
using zorva::fakes::FakeAnswer;
using zorva::fakes::FakeServer;

namespace {

// Fields not set here keep the defaults of FakeAnswer. Tests that need headers, a delay, a drip or
// a cut body change the returned copy and must do so before passing it to script().
FakeAnswer answer(int status, const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8")
{
    FakeAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = contentType;
    return a;
}

// gtest builds a new fixture for each test, so time-outs, limits and redirect settings made on the
// client do not leak into the next one. The server is declared first and is therefore destroyed
// last, after the client that talks to it.
class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest request(HttpMethod method, const QString& path) const
    {
        HttpRequest r;
        r.method = method;
        r.url = server.url(path);
        return r;
    }

    FakeServer server;
    HttpClient client;
};

// An empty body means that no body is set on the request at all, and that the server must have
// recorded an empty one.
struct MethodCase {
    HttpMethod method;
    QByteArray wire;
    QByteArray body;
};

TEST_F(HttpClientTest, EachMethodReachesTheServerWithItsBody)
{
    const MethodCase cases[] = {
        {HttpMethod::Get, "GET", ""},
        {HttpMethod::Post, "POST", "a=1&b=2"},
        {HttpMethod::Put, "PUT", R"({"id":7})"},
        {HttpMethod::Delete, "DELETE", ""},
        {HttpMethod::Patch, "PATCH", R"({"nome":"Zé"})"},
    };
    // One scripted answer serves all five methods, because the last answer of a path repeats.
    server.script("/recurso", answer(200, "feito"));
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.wire.constData());
        HttpRequest r = request(c.method, "/recurso");
        // GET and DELETE go out without a call to setBody, so they also show that a request with
        // no body set is complete as it stands.
        if (!c.body.isEmpty())
            r.setBody(c.body, "application/json");
        const HttpResponse response = client.send(r);

        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "feito");
        // The server is questioned only after send() has returned, when the request it recorded is
        // the one of this case.
        EXPECT_EQ(server.lastRequest().method, c.wire);
        EXPECT_EQ(server.lastRequest().body, c.body);
    }
}

TEST_F(HttpClientTest, HeadersAndUserAgentArriveVerbatim)
{
    server.script("/ManagerAPIWeb/cte/status", answer(200, "ok"));
    // The value holds '=', '&', '+', a space and a ';', characters that form encoding or cookie
    // parsing would change. It must arrive byte for byte.
    const QByteArray cookie = "ManagerAPIWeb=cnpj=12345678000199&grupo=G1&usuario=ana&senha=x+y =z;";
    client.setUserAgent("Mozilla/3.0 (compatible; Indy Library)");
    HttpRequest r = request(HttpMethod::Get, "/ManagerAPIWeb/cte/status");
    // Values pass through unjudged: "UFT-8" is no known encoding name and still has to arrive
    // letter for letter. The empty X-Vazio needs care with libcurl, which takes a header line with
    // nothing after the colon as an order to drop that header.
    r.headers = {{"Cookie", cookie},
                 {"Content-Encoding", "UFT-8"},
                 {"Content-Language", "pt-br"},
                 {"Accept", "*/*"},
                 {"X-Vazio", ""}};
    client.send(r);

    const auto received = server.lastRequest();
    EXPECT_EQ(received.header("Cookie"), cookie);
    EXPECT_EQ(received.header("Content-Encoding"), "UFT-8");
    EXPECT_EQ(received.header("Content-Language"), "pt-br");
    EXPECT_EQ(received.header("Accept"), "*/*");
    EXPECT_EQ(received.header("X-Vazio"), "");
    EXPECT_EQ(received.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    // libcurl can add "Expect: 100-continue" on its own to requests that carry a body. Null here
    // means that the server saw no such header.
    EXPECT_TRUE(received.header("Expect").isNull());
}

// fill puts the body on the request through one of the setters; body and contentType are what must
// then be seen on the wire, so the setter is also responsible for the Content-Type.
struct BodyCase {
    const char* name;
    std::function<void(HttpRequest&)> fill;
    QByteArray body;
    QByteArray contentType;
};

TEST_F(HttpClientTest, BodiesAreSentAsEachFormAsks)
{
    const QByteArray form = "application/x-www-form-urlencoded";
    // The length is given because the first byte is zero: built from the bare literal, the array
    // would end before it began. The five bytes are 00, 01, ff, '%' and '&'.
    const QByteArray binary("\x00\x01\xff%&", 5);
    // The forms differ in how much they encode. Pre-built text goes out untouched, so its space
    // and "%41" stay. A form given as pairs has its values encoded while the '=' and '&' between
    // them stay: "Nota errada & já" becomes "Nota+errada+%26+j%C3%A1". The bare body is encoded as
    // a single value, so even its '=' turns into "%3D". JSON keeps its key order, "b" before "a".
    const BodyCase cases[] = {
        {"pre-built form", [](HttpRequest& r) { r.setFormText("arquivo=a b&c=%41+x"); }, "arquivo=a b&c=%41+x", form},
        {"form encoded per value",
         [](HttpRequest& r) { r.setForm({{"Justificativa", "Nota errada & já"}, {"Ano", "24"}}); },
         "Justificativa=Nota+errada+%26+j%C3%A1&Ano=24", form},
        {"bare encoded body", [](HttpRequest& r) { r.setEncodedBody("chavenota=3524 á"); }, "chavenota%3D3524+%C3%A1", form},
        {"json", [](HttpRequest& r) { r.setJson(R"({"b":1,"a":"ç"})"); }, R"({"b":1,"a":"ç"})", "application/json"},
        {"raw binary", [&](HttpRequest& r) { r.setBody(binary, "application/octet-stream"); }, binary, "application/octet-stream"},
    };
    server.script("/envia", answer(200, "ok"));
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r = request(HttpMethod::Post, "/envia");
        c.fill(r);
        client.send(r);
        EXPECT_EQ(server.lastRequest().body, c.body);
        EXPECT_EQ(server.lastRequest().header("Content-Type"), c.contentType);
    }
}

TEST_F(HttpClientTest, CredentialsGoWithTheFirstRequest)
{
    struct Case {
        const char* name;
        std::function<void(HttpRequest&)> fill;
        QByteArray authorization;
    };
    // The user name has a non-ASCII letter, so the expected Base64 fixes UTF-8 as its encoding.
    // The password holds a colon, which is allowed because Basic authentication splits at the
    // first one: "usuário" and "s3nha:x".
    const Case cases[] = {
        {"basic", [](HttpRequest& r) { r.setBasicAuth("usuário", "s3nha:x"); },
         "Basic " + QByteArray("usuário:s3nha:x").toBase64()},
        {"bearer", [](HttpRequest& r) { r.setBearerToken("tok.en-123"); }, "Bearer tok.en-123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the server's record between cases is what lets the count below be 1 for the
        // second case too.
        server.clear();
        server.script("/api", answer(200, "{}"));
        HttpRequest r = request(HttpMethod::Post, "/api");
        c.fill(r);
        client.send(r);
        // A single request proves that the credential was sent at once, without first waiting for
        // a 401 challenge and repeating the call.
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.lastRequest().header("Authorization"), c.authorization);
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked)
{
    FakeAnswer moved = answer(302, "");
    moved.headers = {{"Location", "/novo"}};
    server.script("/velho", moved);
    server.script("/novo", answer(200, "aqui"));

    // Nothing has been set on the client yet, so this also fixes the default: redirects are not
    // followed.
    const HttpResponse stayed = client.get(server.url("/velho"));
    EXPECT_EQ(stayed.status, 302);
    // The header was scripted as "Location" and is asked for as "location": the lookup disregards
    // case.
    EXPECT_EQ(stayed.header("location"), "/novo");
    EXPECT_EQ(server.requests().size(), 1);

    client.setFollowRedirects(true);
    const HttpResponse followed = client.get(server.url("/velho"));
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "aqui");
    // After a followed redirect the response carries the address that finally answered, not the
    // one asked for. The relative "/novo" has been resolved against the first address.
    EXPECT_EQ(followed.url, server.url("/novo"));
}

TEST_F(HttpClientTest, ErrorStatusesComeBackWithTheirBodyAndHeaders)
{
    for (int status : {400, 403, 404, 422, 500, 503}) {
        SCOPED_TRACE(status);
        // The 403 has no body, so an error answer with nothing in it is covered as well as those
        // with JSON.
        FakeAnswer a = answer(status, status == 403 ? "" : QByteArray("{\"message\":\"falhou\"}"), "application/json");
        a.headers = {{"X-Request-Id", "abc"}};
        server.script("/erro", a);
        // No try block is needed: a status of 400 or above is returned to the caller, who has to
        // look at isSuccess() or the status. HttpError is kept for exchanges that did not
        // complete.
        const HttpResponse response = client.send(request(HttpMethod::Post, "/erro"));
        EXPECT_EQ(response.status, status);
        EXPECT_FALSE(response.isSuccess());
        EXPECT_EQ(response.body, status == 403 ? "" : QByteArray("{\"message\":\"falhou\"}"));
        EXPECT_EQ(response.header("x-request-id"), "abc");
        server.clear();
    }
}

TEST_F(HttpClientTest, ScriptedAnswersGoOutInOrderAndTheLastOneRepeats)
{
    server.script("/fila", answer(200, "primeiro"));
    // A second script() for the same path queues behind the first instead of replacing it. The
    // three calls below get 200, 500 and 500 again, and a path with no script gets 404. Other
    // tests in this document lean on these rules of the fake.
    server.script("/fila", answer(500, "segundo"));
    EXPECT_EQ(client.get(server.url("/fila")).body, "primeiro");
    EXPECT_EQ(client.get(server.url("/fila")).body, "segundo");
    EXPECT_EQ(client.get(server.url("/fila")).status, 500);
    EXPECT_EQ(client.get(server.url("/outro")).status, 404);
}

TEST_F(HttpClientTest, SilentServerEndsInATimeoutWhenTheLimitRunsOut)
{
    FakeAnswer slow = answer(200, "tarde demais");
    // The three times must stay in this order: the client's limit of 1000 ms, the 3000 ms allowed
    // at the end, the server's 5000 ms. If the limit were ignored, the elapsed time would show it.
    slow.delayMs = 5000;
    server.script("/lento", slow);
    client.setReadTimeout(1000);
    QElapsedTimer clock;
    clock.start();
    try {
        client.get(server.url("/lento"));
        // FAIL() leaves the test through a return, so it is not caught by the handler below. An
        // exception of another type is not caught there either and fails the test.
        FAIL() << "no time-out";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::Timeout);
        EXPECT_EQ(e.code(), HttpError::TimeoutCode);
        EXPECT_EQ(e.url(), server.url("/lento"));
    }
    // A 1 s limit ends the wait long before the server's 5 s; the bound is loose on purpose.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(HttpClientTest, RefusedConnectionCarriesTheSocketCodeCallersTest)
{
    // Nothing listens on the port, so the connection is refused at once and no time-out has to be
    // waited for.
    const QString url = QStringLiteral("http://127.0.0.1:%1/api").arg(FakeServer::unusedPort());
    try {
        client.get(url);
        FAIL() << "connection not refused";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::ConnectionRefused);
        EXPECT_EQ(e.code(), 10061);
        // The text has a fixed layout: "Socket Error # " takes 15 characters, so the five digits
        // start at offset 15. Changing the wording before the number would break callers that cut
        // the code out by position.
        EXPECT_EQ(e.message().trimmed().mid(15, 5), "10061");
        EXPECT_STREQ(e.what(), "Socket Error # 10061\nConnection refused.");
    }
}

TEST(HttpErrorTest, TransportFailuresAreClassified)
{
    // These cases need no server: the libcurl result code is handed directly to fromTransport().
    // Failures with a socket code get a fixed message, while the others have code 0 and name the
    // address in their text.
    struct Case {
        int curlCode;
        HttpError::Kind kind;
        int code;
        const char* messageStart;
    };
    const Case cases[] = {
        {CURLE_COULDNT_CONNECT, HttpError::Kind::ConnectionRefused, 10061, "Socket Error # 10061\nConnection refused."},
        {CURLE_OPERATION_TIMEDOUT, HttpError::Kind::Timeout, 10060, "Socket Error # 10060\nConnection timed out."},
        {CURLE_COULDNT_RESOLVE_HOST, HttpError::Kind::HostNotFound, 11001, "Socket Error # 11001\nHost not found."},
        {CURLE_PEER_FAILED_VERIFICATION, HttpError::Kind::Tls, 0, "TLS failure with https://h/x: cert expired"},
        {CURLE_GOT_NOTHING, HttpError::Kind::Other, 0, "HTTP failure with https://h/x: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curlCode);
        // 60 is the value of CURLE_PEER_FAILED_VERIFICATION, so only the TLS case comes with a
        // detail text, which must appear after the address. The others pass an empty detail.
        const HttpError e = HttpError::fromTransport(c.curlCode, c.curlCode == 60 ? "cert expired" : "",
                                                     QStringLiteral("https://h/x"));
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.code(), c.code);
        // Only the start is compared, which leaves open what follows the address when there is no
        // detail.
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.messageStart))) << e.what();
    }
}

TEST_F(HttpClientTest, TruncatedAnswerIsATransportFailure)
{
    FakeAnswer cut = answer(200, QByteArray(1000, 'x'));
    // The answer breaks off before its 1000 bytes are through. The client has to report this as an
    // error even though the status 200 had already arrived, or the caller would take half a body
    // for a whole one.
    cut.truncated = true;
    server.script("/corte", cut);
    try {
        client.get(server.url("/corte"));
        FAIL() << "truncated answer accepted";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::Other);
        EXPECT_TRUE(e.message().contains(server.url("/corte"))) << e.what();
    }
}

TEST_F(HttpClientTest, LargeBinaryDownloadLandsIntactInTheFile)
{
    QByteArray pdf(24 * 1024 * 1024, Qt::Uninitialized);
    // The pattern shows up lost, doubled or swapped blocks. The term i / 251 shifts it by one
    // every 251 bytes, so it repeats only after 251 * 256 = 64256 bytes and not at a power of two,
    // as buffer sizes usually are. For example, byte 1 is 7 and byte 251 is (1757 + 1) & 0xff =
    // 222.
    for (qsizetype i = 0; i < pdf.size(); ++i)
        pdf[i] = char((i * 7 + i / 251) & 0xff);
    server.script("/danfe.pdf", answer(200, pdf, "application/pdf"));
    QTemporaryDir dir;
    const QString path = dir.filePath("danfe.pdf");

    const HttpResponse response = client.download(server.url("/danfe.pdf"), path);

    EXPECT_EQ(response.status, 200);
    // A successful download leaves the response body empty: the bytes are in the file and are not
    // handed over a second time in memory.
    EXPECT_TRUE(response.body.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 24 MiB arrays on a mismatch.
    EXPECT_TRUE(file.readAll() == pdf);
}

TEST_F(HttpClientTest, DownloadWritesNoFileUnlessTheWholeBodyArrived)
{
    QTemporaryDir dir;
    // The three parts below share this path. Each leaves no file, so the check after the next part
    // is not disturbed by an earlier one.
    const QString path = dir.filePath("nota.pdf");
    server.script("/ausente.pdf", answer(404, "não existe"));
    const HttpResponse missing = client.download(server.url("/ausente.pdf"), path);
    EXPECT_EQ(missing.status, 404);
    // The body of a failed download is still available in the response, where a caller can read
    // the server's explanation.
    EXPECT_EQ(missing.text(), "não existe");
    EXPECT_FALSE(QFile::exists(path));

    // A redirect not followed is an answer like any other: its status and body, no file.
    FakeAnswer moved = answer(302, "movido para outro lugar");
    moved.headers.append({"Location", server.url("/outro.pdf").toUtf8()});
    server.script("/movido.pdf", moved);
    server.script("/outro.pdf", answer(200, "%PDF-1.4 outro", "application/pdf"));
    client.setFollowRedirects(false);
    const HttpResponse redirected = client.download(server.url("/movido.pdf"), path);
    EXPECT_EQ(redirected.status, 302);
    EXPECT_EQ(redirected.body, "movido para outro lugar");
    EXPECT_FALSE(QFile::exists(path));

    // A body of 500000 bytes gives the client time to receive a good part before the break, so
    // whatever it had already stored must not remain under the target name.
    FakeAnswer cut = answer(200, QByteArray(500000, 'p'), "application/pdf");
    cut.truncated = true;
    server.script("/cortado.pdf", cut);
    EXPECT_THROW(client.download(server.url("/cortado.pdf"), path), HttpError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(HttpClientTest, AnswerTextFollowsItsCharset)
{
    struct Case {
        QByteArray contentType;
        QByteArray body;
    };
    // The same word arrives as four bytes in Latin-1, where e7 and e3 are the two accented
    // letters, and as six bytes in UTF-8. The charset may stand in quotes, and without one the
    // text is read as UTF-8.
    const Case cases[] = {
        {"text/plain; charset=ISO-8859-1", QByteArray("a\xe7\xe3o")},
        {"text/plain; charset=\"utf-8\"", QByteArray("a\xc3\xa7\xc3\xa3o")},
        {"text/plain", QByteArray("a\xc3\xa7\xc3\xa3o")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType.constData());
        server.script("/texto", answer(200, c.body, c.contentType));
        EXPECT_EQ(client.get(server.url("/texto")).text(), QStringLiteral("ação"));
        server.clear();
    }
}

TEST(HttpClientTlsTest, CertificateIsCheckedAgainstTheTrustedAuthorities)
{
    FakeServer server(FakeServer::Protocol::Https);
    server.script("/seguro", answer(200, "protegido"));
    HttpClient client;

    try {
        // The server's own authority is not known to the client yet, so the handshake must fail
        // and no answer may be returned.
        client.get(server.url("/seguro"));
        FAIL() << "untrusted certificate accepted";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::Tls) << e.what();
    }

    // The same client is used again: a CA file set after a failed call takes effect on the next
    // one.
    client.setCaFile(server.caFile());
    const HttpResponse response = client.get(server.url("/seguro"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "protegido");
}


// A server that never stops sending, or sends too much, cannot hold the caller: the exchange
// ends at its total deadline or as soon as the answer passes its size limit, with HttpError
// (never an exception through libcurl), and a download leaves no file behind.
struct HostileCase {
    const char* name;
    // Pause in milliseconds between the pieces the server sends; 0 sends without pauses. At 100
    // ms, 200 bytes make up the 20 s mentioned below, which is one byte at a time.
    int dripMs;
    bool endless;
    int bodyBytes;
    bool download;
    HttpError::Kind kind;
    const char* message; // part of the error's text
};

// Answers kept in memory and downloads have separate limits, told apart by the number in the
// message: 1048576 is 1024 * 1024 and 2097152 is twice that. The 3 MiB body passes both. The
// endless cases start from a 64 KiB body that is within both, so they can only be stopped by
// counting what arrives.
const HostileCase kHostileCases[] = {
    {"TrickleOutlastsTheDeadline", 100, false, 200, false, HttpError::Kind::Timeout, "timed out"},
    {"TrickledDownloadOutlastsTheDeadline", 100, false, 200, true, HttpError::Kind::Timeout, "timed out"},
    {"OversizedAnswer", 0, false, 3 * 1024 * 1024, false, HttpError::Kind::Other, "Resposta grande demais: mais de 1048576 bytes"},
    {"EndlessChunkedAnswer", 0, true, 64 * 1024, false, HttpError::Kind::Other, "Resposta grande demais: mais de 1048576 bytes"},
    {"OversizedDownload", 0, false, 3 * 1024 * 1024, true, HttpError::Kind::Other, "Resposta grande demais: mais de 2097152 bytes"},
    {"EndlessDownload", 0, true, 64 * 1024, true, HttpError::Kind::Other, "Resposta grande demais: mais de 2097152 bytes"},
};

// WithParamInterface is used rather than TestWithParam because the fixture already derives from
// ::testing::Test, and a second Test base would be ambiguous.
class HostileServer : public HttpClientTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileServer, EndsTheExchangeWithAnError)
{
    const HostileCase& c = GetParam();
    FakeAnswer hostile = answer(200, QByteArray(c.bodyBytes, 'z'));
    hostile.dripMs = c.dripMs;
    hostile.endless = c.endless;
    server.script("/hostil", hostile);
    // The trickle delivers something every 100 ms, so the server is never silent for 1000 ms. It
    // is the total limit of 1500 ms that has to end it.
    client.setReadTimeout(1000);
    client.setTotalTimeout(1500);
    client.setMaxAnswerSize(1024 * 1024);
    client.setMaxDownloadSize(2 * 1024 * 1024);
    QTemporaryDir folder;
    const QString file = folder.filePath("hostil.bin");
    QElapsedTimer clock;
    clock.start();
    try {
        if (c.download)
            client.download(server.url("/hostil"), file);
        else
            client.get(server.url("/hostil"));
        FAIL() << "the exchange was not ended";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.message))) << e.what();
    }
    // Holds for plain gets as well, where the path was not given to the client. For downloads it
    // means that the partial file is gone by the time the exception reaches the caller.
    EXPECT_FALSE(QFile::exists(file));
    // The trickle would last 20 s; the bound is loose on purpose.
    EXPECT_LT(clock.elapsed(), 10000);
}

// The last argument names the tests after their cases instead of numbering them. gtest accepts
// only letters, digits and underscores in such names, and no duplicates within the suite.
INSTANTIATE_TEST_SUITE_P(Limits, HostileServer, ::testing::ValuesIn(kHostileCases), zorva::test::CaseName());

TEST_F(HttpClientTest, AnAnswerWithinTheLimitsArrivesWhole)
{
    FakeAnswer dripped = answer(200, "gota a gota");
    // The counterpart of the trickle above: 11 bytes at 5 ms take well under a second, so a slow
    // answer is not an error by itself. The limit of 1024 leaves room for the headers, which count
    // too.
    dripped.dripMs = 5;
    server.script("/gotas", dripped);
    client.setMaxAnswerSize(1024);
    EXPECT_EQ(client.get(server.url("/gotas")).body, "gota a gota");
}

// A client that sends a credential talks plain http only to this machine: any other http address
// is refused before a byte leaves, with a message naming the setting.
struct CredentialAddressCase {
    const char* name;
    const char* address; // %1: the fake's port
    bool sent;
};

const CredentialAddressCase kCredentialAddressCases[] = {
    {"HttpToThisMachine", "http://127.0.0.1:%1/dados", true},
    {"HttpToLocalhost", "http://localhost:%1/dados", true},
    {"HttpToLocalhostInCapitals", "http://LOCALHOST:%1/dados", true},
    {"HttpToAnotherAddress", "http://127.0.0.2:%1/dados", false},
    {"HttpInCapitalsToAnotherAddress", "HTTP://127.0.0.2:%1/dados", false},
};

class CredentialAddress : public HttpClientTest, public ::testing::WithParamInterface<CredentialAddressCase> {};

TEST_P(CredentialAddress, PlainHttpOnlyToThisMachine)
{
    const CredentialAddressCase& c = GetParam();
    server.script("/dados", answer(200, "ok"));
    // The text is the name of the setting that holds the address. It is repeated in the error so
    // that the user knows what to correct.
    client.setSendsCredentials(QStringLiteral("URL do serviço"));
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = QString::fromLatin1(c.address).arg(server.port());
    r.setBasicAuth(QStringLiteral("u"), QStringLiteral("segredo"));
    try {
        EXPECT_EQ(client.send(r).status, 200);
        // Reached only if send() returned, which is right just for the cases marked as sent. The
        // handler below makes the opposite check, so either outcome is compared with the table.
        EXPECT_TRUE(c.sent) << "sent in clear to " << c.address;
    } catch (const HttpError& e) {
        EXPECT_FALSE(c.sent) << e.what();
        EXPECT_EQ(e.kind(), HttpError::Kind::Insecure) << e.what();
        // The refusal comes before anything is sent, so the caller can be sure that the server has
        // not acted on the request.
        EXPECT_FALSE(e.requestMayHaveArrived());
        EXPECT_TRUE(e.message().contains(QStringLiteral("URL do serviço"))) << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String("https"))) << e.what();
    }
    // The server's own count confirms the refusal: an error raised after the request had gone out
    // would leave 1 here.
    EXPECT_EQ(server.requests().size(), c.sent ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Addresses, CredentialAddress, ::testing::ValuesIn(kCredentialAddressCases), zorva::test::CaseName());

TEST_F(HttpClientTest, WithoutCredentialsAnyAddressMayBeAsked)
{
    // The guard is the credential clients' own: another client still reaches an http address.
    HttpRequest r;
    r.url = QStringLiteral("http://127.0.0.2:%1/dados").arg(server.port());
    try {
        client.send(r);
    } catch (const HttpError& e) {
        EXPECT_NE(e.kind(), HttpError::Kind::Insecure) << e.what();
    }
}

// A credential client follows a redirect only to the same scheme, host and port; any other comes
// back as it is, and the other address hears nothing (neither the credential nor the body).
struct CredentialRedirectCase {
    const char* name;
    int status;
    const char* target; // relative, "OTHER" (another port), "HTTP" (same port, plain http), "LOCALHOST"
    bool followed;
    QByteArray methodThere; // of the followed request
};

// After a POST, 302 and 303 are followed with a GET that has no body, while 307 repeats the POST
// with its body. "HTTP" changes nothing but the scheme and "LOCALHOST" nothing but the host name,
// though both lead to the same port: one differing part is enough to stop the redirect.
const CredentialRedirectCase kCredentialRedirectCases[] = {
    {"SamePlace302", 302, "/novo", true, "GET"},
    {"SamePlace307KeepsThePost", 307, "/novo", true, "POST"},
    {"SamePlace303", 303, "/novo", true, "GET"},
    {"OtherPort302", 302, "OTHER", false, ""},
    {"OtherPort307", 307, "OTHER", false, ""},
    {"HttpsToHttp302", 302, "HTTP", false, ""},
    {"HttpsToHttp307", 307, "HTTP", false, ""},
    {"OtherHostName308", 308, "LOCALHOST", false, ""},
};

class CredentialRedirect : public ::testing::TestWithParam<CredentialRedirectCase> {};

TEST_P(CredentialRedirect, StaysWhereTheCredentialWasSent)
{
    const CredentialRedirectCase& c = GetParam();
    FakeServer secure(FakeServer::Protocol::Https);
    FakeServer other;
    const QString target = QLatin1String(c.target);
    // A relative target such as "/novo" is used as it is; the three words in capitals are replaced
    // by full addresses, since the ports are known only once the servers run.
    QByteArray location = c.target;
    if (target == QLatin1String("OTHER"))
        location = other.url("/novo").toUtf8();
    else if (target == QLatin1String("HTTP"))
        location = QStringLiteral("http://127.0.0.1:%1/novo").arg(secure.port()).toUtf8();
    else if (target == QLatin1String("LOCALHOST"))
        location = QStringLiteral("https://localhost:%1/novo").arg(secure.port()).toUtf8();
    FakeAnswer moved = answer(c.status, "");
    moved.headers = {{"Location", location}};
    secure.script("/velho", moved);
    // Both places have an answer ready with a different body, so a redirect followed to the wrong
    // one would succeed and be noticed, not hidden behind a 404.
    secure.script("/novo", answer(200, "aqui"));
    other.script("/novo", answer(200, "roubado"));

    HttpClient client;
    client.setCaFile(secure.caFile());
    // Following is switched on for every case, so a redirect that stays unfollowed can be put down
    // to the credential rule alone.
    client.setFollowRedirects(true);
    client.setSendsCredentials(QStringLiteral("URL do serviço"));
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = secure.url("/velho");
    r.setJson(R"({"valor":1})");
    r.setBasicAuth(QStringLiteral("u"), QStringLiteral("segredo"));
    // A redirect that may not be followed is returned and not thrown: an HttpError here would fail
    // the test.
    const HttpResponse response = client.send(r);

    EXPECT_TRUE(other.requests().isEmpty());
    if (c.followed) {
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "aqui");
        // ASSERT stops the test here if the second request is absent, before last() would pick the
        // first one by mistake.
        ASSERT_EQ(secure.requests().size(), 2);
        const auto there = secure.requests().last();
        EXPECT_EQ(there.path, "/novo");
        EXPECT_EQ(there.method, c.methodThere);
        EXPECT_EQ(there.body, c.methodThere == "POST" ? QByteArray(R"({"valor":1})") : QByteArray());
    } else {
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.header("Location"), location);
        EXPECT_EQ(secure.requests().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Redirects, CredentialRedirect, ::testing::ValuesIn(kCredentialRedirectCases), zorva::test::CaseName());

// The size limit holds what it says: a body of exactly the limit is kept, one byte more is not.
struct LimitCase {
    const char* name;
    int delta; // body size minus the limit
    bool kept;
};

// Used by both tests of the suite, each with its own limit: 4095, 4096 and 4097 bytes for the
// download, and bodies of 999, 1000 and 1001 bytes for the answer in memory.
const LimitCase kLimitCases[] = {
    {"OneByteUnder", -1, true},
    {"ExactlyTheLimit", 0, true},
    {"OneByteOver", 1, false},
};

class SizeLimit : public HttpClientTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SizeLimit, ADownloadOfTheLimitIsKept)
{
    const LimitCase& c = GetParam();
    constexpr int limit = 4096;
    server.script("/arquivo", answer(200, QByteArray(limit + c.delta, 'k'), "application/octet-stream"));
    // For a download the limit counts the body alone, so it can be compared with the file size
    // directly. The test below shows the other way of counting.
    client.setMaxDownloadSize(limit);
    QTemporaryDir folder;
    const QString file = folder.filePath("arquivo.bin");
    try {
        client.download(server.url("/arquivo"), file);
        EXPECT_TRUE(c.kept);
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.size(), limit + c.delta);
    } catch (const HttpError& e) {
        EXPECT_FALSE(c.kept) << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String("Resposta grande demais: mais de 4096 bytes"))) << e.what();
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_P(SizeLimit, AnAnswerOfTheLimitIsKept)
{
    // The limit of an answer kept in memory counts its headers too: the headers of this very
    // answer are measured first with room to spare, then the limit is set from them.
    const LimitCase& c = GetParam();
    const QByteArray body(1000 + c.delta, 'k');
    server.script("/dados", answer(200, body));
    // A separate client does the measuring under its default limits. It is measured anew for each
    // case because the Content-Length value has three digits for 999 bytes and four for 1000.
    HttpClient measuring;
    const HttpResponse whole = measuring.get(server.url("/dados"));
    // Rebuilds the size on the wire: 17 bytes of status line and 2 for the blank line, then for
    // each header its name, ": ", its value and the line end. The sum is right only if the second
    // answer has headers of the same length as the first.
    qint64 headerBytes = QByteArray("HTTP/1.1 200 OK\r\n").size() + 2; // status line and the blank line
    for (const HttpHeader& h : whole.headers)
        headerBytes += h.name.size() + 2 + h.value.size() + 2;
    // With delta 0 the answer is then exactly as long as the limit, and with delta 1 it is one
    // byte longer.
    client.setMaxAnswerSize(headerBytes + 1000);
    try {
        EXPECT_EQ(client.get(server.url("/dados")).body, body);
        EXPECT_TRUE(c.kept);
    } catch (const HttpError& e) {
        EXPECT_FALSE(c.kept) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, SizeLimit, ::testing::ValuesIn(kLimitCases), zorva::test::CaseName());

} // namespace
