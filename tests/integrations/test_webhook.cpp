// The webhook connector against the fake HTTPS receiver: the request as sent, the outcome of each
// kind of answer as the caller sees it and as the log keeps it, and the settling of pending rows.
#include "ArquivoFixture.h"

#include "fakes/FakeHostil.h"
#include "fakes/FakeJson.h"
#include "fakes/FakeWebhook.h"
#include "integrations/WebhooksAPIConn.h"
#include "main/CaseName.h"

namespace zorva::integracoes_test {
namespace {

const QByteArray kCaminho = "/api/webhook/reclassificacao";

class Webhook : public ArquivoFixture {
protected:
    Webhook()
    {
        qputenv("ZORVA_INTEGRACAO_CA", webhook.caFile().toUtf8());
        insere("ZORVA_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 1}, {"NOME", "Webhook Estoque"}, {"URL", webhook.url("/api/")},
                                            {"USUARIO", " integrador "}, {"SENHA", " s3gr3d0 "}});
        insere("ZORVA_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 5}, {"ID_INTEGRACAO_API", 1}, {"NOME_RECURSO", "Reclassificacao"},
                                                {"STORED_PROCEDURE", "webhook/reclassificacao"}});
        documento["romaneio"] = 42;
        documento["tipo"] = "R";
    }
    ~Webhook() override { qunsetenv("ZORVA_INTEGRACAO_CA"); }

    // The call as the reclassification makes it; the raised failure's text, if any, in erro.
    QString chamar(const QString& jsonRetorno = QStringLiteral("N"))
    {
        TConexao conexao;
        erro.clear();
        try {
            return conexao.RequestJson(QStringLiteral("webhook estoque"), QStringLiteral("I"), QStringLiteral("webhook/reclassificacao"),
                                       QStringLiteral("42"), documento, status, QStringLiteral("I"), jsonRetorno);
        } catch (const ErroIntegracao& e) {
            erro = QString::fromUtf8(e.what());
            return {};
        }
    }
    QStringList log()
    {
        QStringList linhas;
        db::Query q(c(), QStringLiteral("SELECT ID_INTEGRACAO_LOG || '|' || IDENTIFICADOR || '|' || CHAVE || '|' || SITUACAO || '|' ||"
                                        " RESOLVE_INTEGRACAO || '|' || ID_RESOLVE_INTEGRACAO FROM ZORVA_MAT.INTEGRACAO_LOG"
                                        " ORDER BY ID_INTEGRACAO_LOG"));
        q.exec();
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }

    fakes::FakeWebhook webhook;
    nlohmann::ordered_json documento;
    int status = 0;
    QString erro;
};

TEST_F(Webhook, PedidoEnviado)
{
    webhook.responde(kCaminho, 200, R"({"status":"OK","mensagem":"Recebido"})");
    EXPECT_EQ(chamar(), QStringLiteral("OK"));
    const fakes::FakeRequest r = webhook.lastRequest();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, kCaminho) << "one slash between the address and the service";
    EXPECT_EQ(r.body, QByteArray(R"({"romaneio":42,"tipo":"R"})"));
    EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("integrador:s3gr3d0").toBase64());
    EXPECT_TRUE(r.header("Content-Type").startsWith("application/json"));
    EXPECT_EQ(r.header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    EXPECT_EQ(log(), QStringList{"1|INCLUSÃO|42|Integração Concluida|0|"});
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_MENSAGEM FROM ZORVA_MAT.INTEGRACAO_RECURSO")), QStringLiteral("Integração OK"));
    EXPECT_EQ(valor(QStringLiteral("SELECT JSON_RETORNO FROM ZORVA_MAT.INTEGRACAO_LOG")),
              QStringLiteral(R"({"status":"OK","message":"Recebido"})"));
}

struct CasoResposta {
    const char* nome;
    int status;
    const char* corpo;
    const char* resultado; // what the caller gets back
    const char* erro;      // the raised failure's text; empty: none raised
    const char* situacao;  // of the one log row
};

class RespostaDoWebhook : public Webhook, public testing::WithParamInterface<CasoResposta> {};

TEST_P(RespostaDoWebhook, UmaLinhaComODesfecho)
{
    const CasoResposta& caso = GetParam();
    webhook.responde(kCaminho, caso.status, caso.corpo);
    EXPECT_EQ(chamar(), QString::fromUtf8(caso.resultado));
    EXPECT_EQ(erro, QString::fromUtf8(caso.erro));
    const QStringList linhas = log();
    ASSERT_EQ(linhas.size(), 1) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0].section(u'|', 3, 3), QString::fromUtf8(caso.situacao));
    EXPECT_EQ(linhas[0].section(u'|', 4, 4), QStringLiteral("1"));
    EXPECT_FALSE(valor(QStringLiteral("SELECT MENSAGEM_RETORNO || JSON_RETORNO FROM ZORVA_MAT.INTEGRACAO_LOG")).contains(QStringLiteral("s3gr3d0")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RespostaDoWebhook,
    testing::Values(
        CasoResposta{"StatusNaoOk", 200, R"({"status":"ERRO","message":"Romaneio desconhecido"})", "", "Romaneio desconhecido",
                     "Integração Pendente (Cliente)"},
        CasoResposta{"ForaDoPadrao", 200, R"({"ok":true})", "",
                     "Atenção Json fora do padrão esperado pelo Tramonde ERP! Campos esperados: status e message, por favor verifique!",
                     "Integração Pendente (Cliente)"},
        CasoResposta{"NaoEJson", 200, "status message", "", "A resposta não é um objeto JSON.", "Integração Pendente (Cliente)"},
        CasoResposta{"ProibidoVazio", 403, "  ", R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})", "",
                     "Integração Pendente (Cliente)"},
        CasoResposta{"NaoEncontradoVazio", 404, "", "", "", "Integração Pendente (Cliente)"},
        CasoResposta{"Inprocessavel", 422, R"({"status":"ERRO","message":"campo"})", R"({"status":"ERRO","message":"campo"})", "",
                     "ERRO DESCONHECIDO"},
        CasoResposta{"ErroDoServidor", 500, "falhou", "falhou", "", "Integração Pendente (Servidor)"},
        // A redirect is no success: the webhook was not taken where it was sent.
        CasoResposta{"Redirecionado", 302, "", "", "", "Integração Pendente (Cliente)"},
        CasoResposta{"NaoModificado", 304, "", "", "", "Integração Pendente (Cliente)"}),
    test::CaseName());

TEST_F(Webhook, ConexaoRecusada)
{
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = 'https://127.0.0.1:%1/api'").arg(fakes::FakeServer::unusedPort()));
    chamar();
    EXPECT_TRUE(erro.contains(QStringLiteral("10061"))) << erro.toStdString();
    EXPECT_EQ(log(), QStringList{"1|INCLUSÃO|42|Conexão Recusada (Servidor não está online)|1|"});
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_MENSAGEM FROM ZORVA_MAT.INTEGRACAO_RECURSO")), QStringLiteral("Não Houve Integração"));
}

TEST_F(Webhook, SemUrlNadaEnviado)
{
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = NULL"));
    EXPECT_EQ(chamar(), QStringLiteral(R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})"));
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_TRUE(webhook.requests().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Webhook, PendenteLiquidadaPelaSeguinte)
{
    // Answers go out in the order queued.
    webhook.responde(kCaminho, 500, "falhou");
    webhook.responde(kCaminho, 500, "falhou");
    webhook.responde(kCaminho, 200, R"({"status":"OK","message":"ok"})");
    chamar();
    chamar();
    EXPECT_EQ(log(), (QStringList{"1|INCLUSÃO|42|Integração Pendente (Servidor)|0|2", "2|INCLUSÃO|42|Integração Pendente (Servidor)|1|"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_MENSAGEM FROM ZORVA_MAT.INTEGRACAO_RECURSO")), QStringLiteral("Integração com pendências"))
        << "the first failure's; the second settled a row and leaves the resource as it was";
    EXPECT_EQ(chamar(), QStringLiteral("OK"));
    EXPECT_EQ(log().last(), QStringLiteral("3|INCLUSÃO|42|Integração Concluida|0|"));
    EXPECT_EQ(log()[1], QStringLiteral("2|INCLUSÃO|42|Integração Pendente (Servidor)|0|3"));
}

TEST_F(Webhook, RespostaInteiraQuandoPedida)
{
    webhook.responde(kCaminho, 200, R"({"status":"ERRO","mensagem":"x"})");
    EXPECT_EQ(chamar(QStringLiteral("S")), QStringLiteral(R"({"status":"ERRO","message":"x"})"));
    EXPECT_TRUE(erro.isEmpty());
}

TEST_F(Webhook, RecursoEOperacoes)
{
    TConexao conexao;
    EXPECT_TRUE(conexao.RecursoHabilitado(QStringLiteral("estoque"), QStringLiteral("RECLASSIFICACAO")));
    EXPECT_FALSE(conexao.RecursoHabilitado(QStringLiteral("estoque"), QStringLiteral("Outro")));
    EXPECT_EQ(conexao.RetornaNomeServico(QStringLiteral("estoque"), QStringLiteral("reclassificacao")),
              QStringLiteral("webhook/reclassificacao"));
    EXPECT_EQ(conexao.RetornaNomeServico(QStringLiteral("estoque"), QStringLiteral("Outro")), QStringLiteral("Outro"));
    EXPECT_EQ(conexao.RetornaOperacao(QStringLiteral("D")), QStringLiteral("delete"));
    EXPECT_EQ(conexao.RetornaOperacao(QStringLiteral("I")), QStringLiteral("insert"));
    EXPECT_EQ(conexao.RetornaOperacao(QStringLiteral("G")), QStringLiteral("update"));
    EXPECT_EQ(TextoJson(conexao.RetornaHeadJson(QStringLiteral("NFe"), QStringLiteral("insert"), 7)),
              QStringLiteral(R"({"documento":"NFe","operacao":"insert","id_integracao":7.0})"));
}

// The receiver acted on the webhook and its answer was lost: the call is logged as what it is (no
// answer, outcome unknown, pending), never as a failure the client made up, and the caller is told
// that nobody knows whether the receiver took it.
struct CasoSemResposta {
    const char* nome;
    fakes::Hostilidade hostilidade;
    const char* situacao;
    bool desconhecido; // the caller is told that the outcome is unknown
};

class WebhookSemResposta : public Webhook, public testing::WithParamInterface<CasoSemResposta> {};

TEST_P(WebhookSemResposta, PendenteComDesfechoDesconhecido)
{
    const CasoSemResposta& caso = GetParam();
    const fakes::PrazosCurtos prazos;
    webhook.script(kCaminho, fakes::Hostil(caso.hostilidade, fakes::jsonAnswer(200, R"({"status":"OK","message":"ok"})")));
    chamar();
    EXPECT_EQ(webhook.requests().size(), 1) << "sent once, never again on its own";
    const QStringList linhas = log();
    ASSERT_EQ(linhas.size(), 1) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0].section(u'|', 3, 3), QString::fromUtf8(caso.situacao));
    EXPECT_EQ(linhas[0].section(u'|', 4, 4), QStringLiteral("1")) << "pending";
    EXPECT_FALSE(erro.isEmpty()) << "the caller does not take it as accepted";
    EXPECT_EQ(erro.contains(QStringLiteral("não se sabe se ele recebeu")), caso.desconhecido) << erro.toStdString();
    EXPECT_FALSE(valor(QStringLiteral("SELECT SITUACAO FROM ZORVA_MAT.INTEGRACAO_LOG")).contains(QStringLiteral("404")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, WebhookSemResposta,
    testing::Values(CasoSemResposta{"RespostaDepoisDoPrazo", fakes::Hostilidade::Atrasada, "Sem Resposta (Desfecho Desconhecido)", true},
                    CasoSemResposta{"RespostaGotejada", fakes::Hostilidade::Gotejada, "Sem Resposta (Desfecho Desconhecido)", true},
                    CasoSemResposta{"RespostaSemFim", fakes::Hostilidade::SemFim, "Sem Resposta (Desfecho Desconhecido)", true},
                    CasoSemResposta{"ConexaoCortadaDepoisDeAgir", fakes::Hostilidade::Cortada,
                                    "Sem Resposta (Desfecho Desconhecido)", true},
                    // Read whole: an answer, though not of the expected form.
                    CasoSemResposta{"RespostaDeOitoMiB", fakes::Hostilidade::OitoMiB, "Integração Pendente (Cliente)", false}),
    test::CaseName());

// A receiver that echoes the password, in whatever form, leaves no trace of it in the log, the
// result or the raised failure.
struct CasoEco {
    const char* nome;
    int status;
    const char* eco; // the password as the receiver writes it back
};

// The password is p@ss/w rd"é, for user "integrador". Its forms, written out by hand:
//   URL-encoded: "@" %40, "/" %2F, " " %20 or "+", '"' %22, "é" (UTF-8 C3 A9) %C3%A9
//   JSON-escaped: the quote as \", the slash as is or as \/, "é" as is or as \u00e9
//   base64 of "integrador:p@ss/w rd\"é" (the Basic header): aW50ZWdyYWRvcjpwQHNzL3cgcmQiw6k=
const CasoEco kEcos[] = {
    {"ComoEla401", 401, "p@ss/w rd\"é"},
    {"ComoEla200", 200, "p@ss/w rd\"é"},
    {"CodificadaNaUrl401", 401, "p%40ss%2Fw%20rd%22%C3%A9"},
    {"CodificadaNaUrl200", 200, "p%40ss%2Fw+rd%22%C3%A9"},
    {"CodificadaNaUrlMinusculas200", 200, "p%40ss%2fw%20rd%22%c3%a9"},
    {"EscapadaEmJson401", 401, "p@ss/w rd\\\"é"},
    {"EscapadaEmJson200", 200, "p@ss\\/w rd\\\"\\u00e9"},
    {"Base64DoBasic401", 401, "Basic aW50ZWdyYWRvcjpwQHNzL3cgcmQiw6k="},
    {"Base64DoBasic200", 200, "aW50ZWdyYWRvcjpwQHNzL3cgcmQiw6k="},
};

class EcoDaSenha : public Webhook, public testing::WithParamInterface<CasoEco> {};

TEST_P(EcoDaSenha, NaoFicaEmLugarNenhum)
{
    const CasoEco& caso = GetParam();
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET SENHA = 'p@ss/w rd\"é'"));
    const QByteArray eco = QByteArray(caso.eco);
    webhook.responde(kCaminho, caso.status, R"({"status":"ERRO","message":"credencial )" + eco + R"( recusada"})");
    const QString resultado = chamar();
    EXPECT_EQ(webhook.lastRequest().header("Authorization"), "Basic aW50ZWdyYWRvcjpwQHNzL3cgcmQiw6k=")
        << "the password the echoes are of";
    const QString logado = valor(QStringLiteral("SELECT JSON_RETORNO || '|' || MENSAGEM_RETORNO FROM ZORVA_MAT.INTEGRACAO_LOG"));
    const QString eco16 = QString::fromUtf8(eco);
    for (const QString& texto : {logado, resultado, erro}) {
        EXPECT_FALSE(texto.contains(eco16)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("rd"))) << texto.toStdString();
    }
    EXPECT_TRUE(logado.contains(QStringLiteral("**** recusada"))) << logado.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formas, EcoDaSenha, testing::ValuesIn(kEcos), test::CaseName());

TEST_F(Webhook, EnderecoHttpRecusadoSemEnviar)
{
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.2:%1/api'").arg(webhook.port()));
    chamar();
    EXPECT_TRUE(erro.contains(QStringLiteral("não usa https"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("ZORVA_MAT.INTEGRACAO_API"))) << erro.toStdString();
    EXPECT_TRUE(webhook.requests().isEmpty());
}

} // namespace
} // namespace zorva::integracoes_test
