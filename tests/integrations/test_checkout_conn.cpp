// The checkout connector against the fake checkout API: the request as sent with each kind of
// authentication, the outcome of each answer (never raised), the synthetic reply of an expired
// link, and the log it keeps.
#include "ArquivoFixture.h"

#include "fakes/FakeCheckout.h"
#include "fakes/FakeHostil.h"
#include "fakes/FakeJson.h"
#include "integrations/TramondeCheckoutAPIConn.h"
#include "main/CaseName.h"

namespace zorva::integracoes_test {
namespace {

// Seeds one API row and one resource row, which the connector reads, and runs the calls through
// chamar. The tests look at four places: the returned text, status and retorno, the request seen
// by the fake, and the log table.
class CheckoutConn : public ArquivoFixture {
protected:
    CheckoutConn()
    {
        // Has to be in place before the first call, so that the connector can accept the
        // certificate of the fake's https server.
        qputenv("ZORVA_INTEGRACAO_CA", checkout.caFile().toUtf8());
        // The blanks around user, password and token are intended: the tests expect the
        // Authorization header without them. The URL ends in a slash for a similar reason, as the
        // path must come out as /api/orders and not /api//orders.
        insere("ZORVA_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 7}, {"NOME", "Checkout"}, {"URL", checkout.url("/api/")},
                                            {"USUARIO", " loja "}, {"SENHA", " c4rt40 "}, {"TOKEN", " tok-123 "}});
        // The name matches chamar's default resource. A call without a resource is not logged, as
        // SemUrlESemRecurso shows.
        insere("ZORVA_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 8}, {"ID_INTEGRACAO_API", 7}, {"NOME_RECURSO", "CapturarTransacao"},
                                                {"STORED_PROCEDURE", "orders"}});
        corpo["amount"] = 1050;
    }
    // Clears the process-wide variable, so that later tests do not inherit the path of this fake's
    // CA file.
    ~CheckoutConn() override { qunsetenv("ZORVA_INTEGRACAO_CA"); }
    // Makes a new connector for the call, so nothing is carried over in the object between two
    // calls. The key 123, the API 7 and the body stay fixed. The outcome comes back three ways:
    // the returned text is "OK" or an error JSON, and the call fills the members status and
    // retorno.
    QString chamar(const char* operacao, TAutenticacao autenticacao, const QString& parametro = QStringLiteral("123/capture?amount=1050"),
                   bool verificaVigencia = false, bool dataVigente = true, const QString& recurso = QStringLiteral("CapturarTransacao"))
    {
        TTramondeCheckoutConn conexao;
        return conexao.RequestJson(QStringLiteral("7"), QString::fromLatin1(operacao), QStringLiteral("orders"), recurso,
                                   QStringLiteral("123"), corpo, parametro, status, retorno, QStringLiteral("U"), autenticacao,
                                   verificaVigencia, dataVigente);
    }
    // MAX brings the table down to one value. It is the call's own situation while the log has a
    // single row; with several it would be the last in sort order, which is why some tests count
    // the rows as well.
    QString situacaoLog() { return valor(QStringLiteral("SELECT MAX(SITUACAO) FROM ZORVA_MAT.INTEGRACAO_LOG")); }

    fakes::FakeCheckout checkout;
    // The ordered variant keeps the keys as inserted, so the body sent can be compared as text.
    nlohmann::ordered_json corpo;
    int status = 0;
    QString retorno;
};

// Operation "U" becomes a PUT with the body and is logged as ALTERAÇÃO under the key 123. The
// answer is scripted by path alone, while the target received also carries the query amount=1050.
TEST_F(CheckoutConn, BearerEPutComCorpo)
{
    checkout.responde("/api/orders/123/capture", 200, R"({"status":2})");
    EXPECT_EQ(chamar("U", TAutenticacao::OAUTH2), QStringLiteral("OK"));
    const fakes::FakeRequest r = checkout.lastRequest();
    EXPECT_EQ(r.method, QByteArray("PUT"));
    EXPECT_EQ(r.target, QByteArray("/api/orders/123/capture?amount=1050"));
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer tok-123"));
    EXPECT_EQ(r.body, QByteArray(R"({"amount":1050})"));
    EXPECT_EQ(retorno, QStringLiteral(R"({"status":2})"));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(situacaoLog(), QStringLiteral("Integração Concluida"));
    EXPECT_EQ(valor(QStringLiteral("SELECT IDENTIFICADOR || '|' || CHAVE FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("ALTERAÇÃO|123"));
}

// Operation "G" sends no body although chamar hands over the same JSON as for a PUT. The header is
// the base64 of user and password joined by a colon, after the blanks around them are removed.
TEST_F(CheckoutConn, BasicEGetSemCorpo)
{
    checkout.responde("/api/orders/123", 200, R"({"status":"PAID"})");
    EXPECT_EQ(chamar("G", TAutenticacao::BASIC, QStringLiteral("123")), QStringLiteral("OK"));
    const fakes::FakeRequest r = checkout.lastRequest();
    EXPECT_EQ(r.method, QByteArray("GET"));
    EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("loja:c4rt40").toBase64());
    EXPECT_TRUE(r.body.isEmpty());
}

// The answer given, the two flags about the link's validity, and what must come out: the returned
// text and the situation in the log.
struct CasoFalha {
    const char* nome;
    int status;
    const char* corpo;
    bool verificaVigencia;
    bool dataVigente;
    const char* resultado;
    const char* situacao;
};

class RespostaDoCheckout : public CheckoutConn, public testing::WithParamInterface<CasoFalha> {};

TEST_P(RespostaDoCheckout, NuncaSobe)
{
    const CasoFalha& c = GetParam();
    checkout.responde("/api/orders/123", c.status, c.corpo);
    EXPECT_EQ(chamar("G", TAutenticacao::BASIC, QStringLiteral("123"), c.verificaVigencia, c.dataVigente),
              QString::fromUtf8(c.resultado));
    // The caller learns the real HTTP status here. The errorCode inside the returned JSON does not
    // show it: it is "404" for a 401, a 422 and a 500 alike.
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(situacaoLog(), QString::fromUtf8(c.situacao));
    // A failed call leaves exactly one log row, so the failure is neither lost nor recorded twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("1"));
}

// The answer's body is appended to "Erro ao executar " and escaped as part of a JSON string, which
// is why the quotes of the 401 body appear with backslashes. A 422 has a situation of its own,
// apart from the other 4xx. The two 404 cases with verificaVigencia differ in dataVigente alone:
// when it is false the result is "OK", yet the log still shows the call as pending.
INSTANTIATE_TEST_SUITE_P(
    Casos, RespostaDoCheckout,
    testing::Values(
        CasoFalha{"NaoAutorizado", 401, R"({"message":"token"})", false, true,
                  R"({"errorCode":"404","status":"Erro","message":"Erro ao executar {\"message\":\"token\"}"})",
                  "Integração Pendente (Cliente)"},
        CasoFalha{"Inprocessavel", 422, "", false, true, R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})",
                  "ERRO DESCONHECIDO"},
        CasoFalha{"ErroDoServidor", 500, "falhou", false, true,
                  R"({"errorCode":"404","status":"Erro","message":"Erro ao executar falhou"})", "Integração Pendente (Servidor)"},
        CasoFalha{"NaoEncontradoVigente", 404, "", true, true, R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})",
                  "Integração Pendente (Cliente)"},
        CasoFalha{"LinkExpirado", 404, "", true, false, "OK", "Integração Pendente (Cliente)"},
        // A redirect or a "not modified" is no success: nothing was done where the call was sent.
        CasoFalha{"Redirecionado", 302, "", false, true, R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})",
                  "Integração Pendente (Cliente)"},
        CasoFalha{"NaoModificado", 304, "", false, true, R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})",
                  "Integração Pendente (Cliente)"}),
    test::CaseName());

// With the validity check on and the date past, a 404 is replaced by an order whose payment status
// is EXPIRED, so the caller can read it like a reply of the provider.
TEST_F(CheckoutConn, LinkExpiradoSintetizado)
{
    checkout.responde("/api/orders/123", 404, "");
    EXPECT_EQ(chamar("G", TAutenticacao::BASIC, QStringLiteral("123"), true, false), QStringLiteral("OK"));
    const nlohmann::ordered_json lido = nlohmann::ordered_json::parse(retorno.toStdString());
    EXPECT_EQ(lido["orders"][0]["payment"]["status"], "EXPIRED");
    // The final Z marks the creation date as UTC.
    EXPECT_TRUE(QString::fromStdString(lido["createdDate"].get<std::string>()).endsWith(u'Z'));
    // The log has to show that this reply was made up here and did not come from the provider.
    EXPECT_TRUE(valor(QStringLiteral("SELECT MENSAGEM_RETORNO FROM ZORVA_MAT.INTEGRACAO_LOG")).startsWith(QStringLiteral("Resposta sintetizada")));
}

TEST_F(CheckoutConn, SemUrlESemRecurso)
{
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = NULL"));
    // Without a URL there is no request at all, but the call still ends like a server failure:
    // status 500, a pending situation in the log and an error JSON instead of an exception.
    EXPECT_EQ(chamar("G", TAutenticacao::BASIC), QStringLiteral(R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})"));
    EXPECT_EQ(status, 500);
    EXPECT_EQ(situacaoLog(), QStringLiteral("Integração Pendente (Servidor)"));
    EXPECT_TRUE(checkout.requests().isEmpty());
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = 'x'"));
    // Removes the row left by the call without a URL, so the count of 0 at the end speaks for the
    // second call alone.
    executa(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_LOG"));
    checkout.responde("/api/orders/123", 200, "{}");
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = '%1'").arg(checkout.url("/api")));
    chamar("G", TAutenticacao::BASIC, QStringLiteral("123"), false, true, QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("0")) << "no resource, no log";
}

// A refused connection gets its own situation in the log, apart from the unknown outcome of the
// cases below: the request cannot have been received.
TEST_F(CheckoutConn, ConexaoRecusada)
{
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = 'https://127.0.0.1:%1/api'").arg(fakes::FakeServer::unusedPort()));
    const QString resultado = chamar("G", TAutenticacao::BASIC, QStringLiteral("123"));
    EXPECT_TRUE(resultado.contains(QStringLiteral("Erro ao executar"))) << resultado.toStdString();
    EXPECT_EQ(situacaoLog(), QStringLiteral("Conexão Recusada (Servidor não está online)"));
}

// The provider captured the payment and its answer was lost: the call is logged without an answer,
// its outcome unknown and pending, and the caller is told so; nothing is sent again on its own.
struct CasoSemResposta {
    const char* nome;
    fakes::Hostilidade hostilidade;
    const char* situacao;
    bool ok; // the call's result
};

class CheckoutSemResposta : public CheckoutConn, public testing::WithParamInterface<CasoSemResposta> {};

TEST_P(CheckoutSemResposta, DesfechoDesconhecidoPendente)
{
    const CasoSemResposta& caso = GetParam();
    const fakes::PrazosCurtos prazos;
    // The answer underneath is the normal success of a capture, so what goes wrong comes from the
    // way it is delivered and not from its content.
    checkout.script("/api/orders/123/capture", fakes::Hostil(caso.hostilidade, fakes::jsonAnswer(200, R"({"status":2})")));
    const QString resultado = chamar("U", TAutenticacao::OAUTH2);
    // A capture sent twice could charge twice, so one request is the limit even when no answer
    // arrives.
    EXPECT_EQ(checkout.requests().size(), 1);
    EXPECT_EQ(situacaoLog(), QString::fromUtf8(caso.situacao));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("1"));
    if (caso.ok) {
        EXPECT_EQ(resultado, QStringLiteral("OK"));
        // What follows holds for an unknown outcome; an answer read to its end has nothing left to
        // resolve.
        return;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT RESOLVE_INTEGRACAO FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("1"));
    EXPECT_TRUE(resultado.contains(QStringLiteral("não se sabe se ele recebeu"))) << resultado.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CheckoutSemResposta,
    testing::Values(CasoSemResposta{"RespostaDepoisDoPrazo", fakes::Hostilidade::Atrasada, "Sem Resposta (Desfecho Desconhecido)", false},
                    CasoSemResposta{"RespostaGotejada", fakes::Hostilidade::Gotejada, "Sem Resposta (Desfecho Desconhecido)", false},
                    CasoSemResposta{"RespostaSemFim", fakes::Hostilidade::SemFim, "Sem Resposta (Desfecho Desconhecido)", false},
                    CasoSemResposta{"ConexaoCortadaDepoisDeAgir", fakes::Hostilidade::Cortada,
                                    "Sem Resposta (Desfecho Desconhecido)", false},
                    // Read whole, a 2xx: the call succeeded.
                    CasoSemResposta{"RespostaDeOitoMiB", fakes::Hostilidade::OitoMiB, "Integração Concluida", true}),
    test::CaseName());

// An answer that echoes the password or the token, in any of its forms, is logged and handed back
// masked. The password c4rt40 and the token tok-123 of the fixture; by hand:
//   base64 of "loja:c4rt40" (the Basic header): bG9qYTpjNHJ0NDA=
//   base64 of "tok-123": dG9rLTEyMw==
struct CasoEco {
    const char* nome;
    int status;
    const char* eco;
};

class EcoNoCheckout : public CheckoutConn, public testing::WithParamInterface<CasoEco> {};

TEST_P(EcoNoCheckout, NaoFicaNoLogNemNoRetorno)
{
    const CasoEco& caso = GetParam();
    checkout.responde("/api/orders/123", caso.status, R"({"message":"credencial )" + QByteArray(caso.eco) + R"( recebida"})");
    const QString resultado = chamar("G", TAutenticacao::BASIC, QStringLiteral("123"));
    const QString logado = valor(QStringLiteral("SELECT JSON_RETORNO || '|' || MENSAGEM_RETORNO FROM ZORVA_MAT.INTEGRACAO_LOG"));
    // Looks at the three places an answer can end up in: the log, the returned text and retorno.
    for (const QString& texto : {logado, resultado, retorno}) {
        EXPECT_FALSE(texto.contains(QString::fromUtf8(caso.eco))) << texto.toStdString();
        // An empty text or a plain "OK" has nothing to mask. Anything else must show the
        // asterisks, which proves that the message was kept and just the credential replaced.
        EXPECT_TRUE(texto.isEmpty() || texto == QLatin1String("OK") || texto.contains(QStringLiteral("****"))) << texto.toStdString();
    }
}

// The calls use Basic authentication, so the token is not part of the request. It must be masked
// all the same, because it is stored in the same API row as the password.
INSTANTIATE_TEST_SUITE_P(Formas, EcoNoCheckout,
                         testing::Values(CasoEco{"Senha401", 401, "c4rt40"}, CasoEco{"Senha200", 200, "c4rt40"},
                                         CasoEco{"BasicEmBase64401", 401, "bG9qYTpjNHJ0NDA="},
                                         CasoEco{"BasicEmBase64200", 200, "bG9qYTpjNHJ0NDA="},
                                         CasoEco{"TokenEmBase64200", 200, "dG9rLTEyMw=="},
                                         CasoEco{"Token401", 401, "tok-123"}),
                         test::CaseName());

// Redirected to plain http, or to another port: the credential and the body stay where they were
// sent, and the call is a failure with the redirect's status.
struct CasoRedirecionamento {
    const char* nome;
    int status;
};

class RedirecionamentoNoCheckout : public CheckoutConn, public testing::WithParamInterface<CasoRedirecionamento> {};

TEST_P(RedirecionamentoNoCheckout, NaoSegueParaOutroLugar)
{
    // The second server is scripted with a success, so a redirect that was followed would give
    // itself away twice: by a request received here and by an "OK".
    fakes::FakeServer outro;
    outro.script("/api/orders/123/capture", fakes::jsonAnswer(200, R"({"status":2})"));
    fakes::FakeAnswer desvio = fakes::jsonAnswer(GetParam().status, "");
    desvio.headers = {{"Location", outro.url("/api/orders/123/capture?amount=1050").toUtf8()}};
    checkout.script("/api/orders/123/capture", desvio);
    const QString resultado = chamar("U", TAutenticacao::OAUTH2);
    EXPECT_TRUE(outro.requests().isEmpty()) << "the token and the body went to " << outro.baseUrl().toStdString();
    EXPECT_NE(resultado, QStringLiteral("OK"));
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(situacaoLog(), QStringLiteral("Integração Pendente (Cliente)"));
}

// HTTP clients commonly turn a 302 into a GET without a body, while a 307 repeats method and body,
// so the two would leak different things if followed.
INSTANTIATE_TEST_SUITE_P(Casos, RedirecionamentoNoCheckout,
                         testing::Values(CasoRedirecionamento{"Encontrado302", 302}, CasoRedirecionamento{"Temporario307", 307}),
                         test::CaseName());

// The refusal comes back as the result, not as an exception, and says that the address does not
// use https. The request list of the fake has to stay empty.
TEST_F(CheckoutConn, EnderecoHttpRecusadoSemEnviar)
{
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.2:%1/api'").arg(checkout.port()));
    const QString resultado = chamar("G", TAutenticacao::BASIC, QStringLiteral("123"));
    EXPECT_TRUE(resultado.contains(QStringLiteral("não usa https"))) << resultado.toStdString();
    EXPECT_TRUE(checkout.requests().isEmpty());
}

} // namespace
} // namespace zorva::integracoes_test
