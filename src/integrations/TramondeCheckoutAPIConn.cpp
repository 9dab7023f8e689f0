/*
 * Carries one checkout request from the API's database row to a logged result. RequestJson reads
 * the address and credentials, builds and sends the request, masks the secrets in what came back
 * and logs the call. Failures it recognises travel as FalhaCheckout to one handler that logs them
 * and returns the error JSON; other exceptions become error JSON without a log row. The reads and
 * the log share one session, which FDConnection opens on first use and the object keeps, so a
 * connector that makes no database access opens none.
 */
#include "TramondeCheckoutAPIConn.h"

#include "BaseDadosIntegracoes.h"

#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"
#include "shell/U_Datamodule_Library.h"

namespace zorva {

namespace {

// existe becomes true only for a row whose url is not null; otherwise the texts stay empty and
// RequestJson stops before sending.
struct DadosAPI {
    bool existe = false;
    QString url, usuario, senha, token;
};

// Looks through "name=value" lines and returns the first match, or an empty text. The name is
// compared trimmed and without regard to case; the value is everything after the first equals
// sign, untrimmed, so "PASSWORD=a=b" gives "a=b".
QString valorParametro(const QStringList& linhas, const QString& nome)
{
    for (const QString& linha : linhas)
        if (linha.section(u'=', 0, 0).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return linha.section(u'=', 1);
    return {};
}

// Read and released before the call: an open statement would hold the database against the log.
DadosAPI lerAPI(db::Connection& c, const QString& id)
{
    db::Query q(c, QStringLiteral("SELECT url, usuario, senha, token FROM ZORVA_MAT.integracao_api WHERE id_integracao_api = :api"));
    q.bind(QStringLiteral("api"), id.toLongLong());
    q.exec();
    DadosAPI api;
    if (q.next() && !q.value(0).isNull()) {
        api.existe = true;
        api.url = q.value(0).toString();
        // One trailing slash is dropped because RequestJson puts its own between the address and
        // the service.
        if (api.url.endsWith(u'/'))
            api.url.chop(1);
        api.usuario = q.value(1).toString().trimmed();
        api.senha = q.value(2).toString().trimmed();
        api.token = q.value(3).toString().trimmed();
    }
    return api;
}

// One function for all connectors, held in a local static so that it exists whenever it is first
// asked for. It is consulted when a connector opens its session, so setting another does not
// change sessions already open.
TTramondeCheckoutConn::AberturaSessao& aberturaSessao()
{
    static TTramondeCheckoutConn::AberturaSessao abertura;
    return abertura;
}

// Carries the status to log along with the text, so that the handler in RequestJson can record
// failures from different places alike. The text is stored as UTF-8 and must be read back as such.
class FalhaCheckout : public std::runtime_error {
public:
    FalhaCheckout(const QString& texto, int status) : std::runtime_error(texto.toStdString()), status(status) {}
    int status;
};

} // namespace

TTramondeCheckoutConn::TTramondeCheckoutConn()
{
    http_.setFollowRedirects(true);
    http_.setSendsCredentials(QStringLiteral("URL da API de checkout (ZORVA_MAT.INTEGRACAO_API)"));
    http_.setCaFile(AutoridadesIntegracao());
}

TTramondeCheckoutConn::~TTramondeCheckoutConn() = default;

void TTramondeCheckoutConn::setAberturaSessao(AberturaSessao abertura)
{
    aberturaSessao() = std::move(abertura);
}

// Opened on first use, with the shared connection's server, user and password.
db::Connection& TTramondeCheckoutConn::FDConnection()
{
    if (!conexao_) {
        // Checked before the shared connection is asked for, so a missing data module ends in a
        // database error with a readable text.
        if (!DataModule_Library || !DataModule_Library->carriesConnection())
            throw db::DbError(QStringLiteral("Não foi possível conectar ao banco de dados."));
        db::Connection& base = BaseDadosIntegracoes();
        // Only these three values are taken over; the shared connection's other parameters are not
        // carried into the new session.
        QStringList proprias;
        for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD"})
            proprias << QString::fromLatin1(nome) + u'=' + valorParametro(base.params(), QString::fromLatin1(nome));
        conexao_ = aberturaSessao() ? aberturaSessao()(base) : std::shared_ptr<db::Connection>(base.openSession());
        conexao_->setParams(proprias);
        // The procedure is run here because the session is a new one and does not go through
        // whatever set up the shared connection.
        conexao_->execute(QStringLiteral("BEGIN ZORVA.SET_NLS_PARAMETERS; END;"));
    }
    return *conexao_;
}

// True when the API has a url and a resource of that name, compared without regard to case. The
// url condition matches what RequestJson demands before it sends.
bool TTramondeCheckoutConn::RecursoHabilitado(const QString& AIdAPI, const QString& ANomeRecurso)
{
    return db::Query::scalar(FDConnection(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.integracao_api api\n"
                                            "  JOIN ZORVA_MAT.integracao_recurso r ON r.id_integracao_api = api.id_integracao_api\n"
                                            " WHERE api.id_integracao_api = :api AND api.url IS NOT NULL\n"
                                            "   AND upper(r.nome_recurso) = upper(:recurso)"),
                             {{QStringLiteral("api"), AIdAPI.toLongLong()}, {QStringLiteral("recurso"), ANomeRecurso}})
               .toInt()
           > 0;
}

// Gives the stored_procedure of the resource as the service name. MIN makes the query answer one
// row even when nothing matches; a null then means no such resource or no name stored, and
// ANomeRecurso itself is returned. An id that is not a whole number, such as "12a", raises an
// error instead of being looked up.
QString TTramondeCheckoutConn::RetornaNomeServico(const QString& AIdAPI, const QString& ANomeRecurso)
{
    bool ok = false;
    const qint64 id = AIdAPI.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(("'" + AIdAPI + "' is not a valid integer value").toStdString());
    const QVariant servico = db::Query::scalar(
        FDConnection(),
        QStringLiteral("SELECT MIN(stored_procedure) FROM ZORVA_MAT.integracao_recurso\n"
                       " WHERE id_integracao_api = :api AND upper(nome_recurso) = upper(:recurso)"),
        {{QStringLiteral("api"), id}, {QStringLiteral("recurso"), ANomeRecurso}});
    return servico.isNull() ? ANomeRecurso : servico.toString();
}

// Finds the resource's id by its name and passes it on with the label of codigoLog. An unknown
// resource gives null, for which GravarLogIntegracao writes nothing, and an empty name returns
// before any query.
void TTramondeCheckoutConn::GravaLogIntegracao(const QString& AIdAPI, const QString& ARecurso, const QString& codigoLog,
                                               int status, const QString& chave, const QString& jsonEnvio,
                                               const QString& resposta, const QString& mensagem)
{
    if (ARecurso.isEmpty())
        return;
    // GravarLogIntegracao already holds back its own failures under the checkout policy; this try
    // is needed for the session and the lookup, which run before it.
    try {
        const QVariant recurso = db::Query::scalar(
            FDConnection(),
            QStringLiteral("SELECT MIN(id_integracao_recurso) FROM ZORVA_MAT.integracao_recurso\n"
                           " WHERE id_integracao_api = :api AND upper(nome_recurso) = upper(:recurso)"),
            {{QStringLiteral("api"), AIdAPI.toLongLong()}, {QStringLiteral("recurso"), ARecurso}});
        GravarLogIntegracao(FDConnection(), recurso, Operacao(codigoLog).rotulo, chave, status, jsonEnvio, resposta, mensagem,
                            PoliticaLog::Checkout);
    } catch (const std::exception& e) {
        // The log never fails the call.
    }
}

// AOperacao chooses the HTTP method, while AMetodoLog chooses the log's label, so the two may
// differ for one call. Aid_integracao is the key under which later calls settle this one's pending
// row.
QString TTramondeCheckoutConn::RequestJson(const QString& AIdAPI, const QString& AOperacao, const QString& AServico,
                                           const QString& ARecurso, const QString& Aid_integracao,
                                           const nlohmann::ordered_json& AJson, const QString& AParametro, int& AStatusCode,
                                           QString& AJsonRetorno, const QString& AMetodoLog, TAutenticacao AAutenticacao,
                                           bool AVerificaVigencia, bool ADataVigente)
{
    AJsonRetorno.clear();
    const QString envio = TextoJson(AJson);
    DadosAPI api;
    // Declared outside the try blocks so that both handlers can still mask texts with it.
    Segredos segredos;
    try {
        // The inner try handles FalhaCheckout, which has a status to log. The outer one takes the
        // rest, such as a database error while reading the API, and returns error JSON with no log
        // row.
        try {
            api = lerAPI(FDConnection(), AIdAPI);
            segredos.comBasic(api.usuario, api.senha).com(api.token);
            if (!api.existe) {
                AStatusCode = 500;
                AJsonRetorno = TextoJson(RetornaJsonErro(QStringLiteral("URL API não informado.")));
                throw FalhaCheckout(QStringLiteral("URL API não informado."), 500);
            }
            net::HttpRequest pedido;
            pedido.method = Operacao(AOperacao).metodo;
            // With service "links" and parameter "42" the address ends in "/links/42"; without a
            // parameter it ends in "/links", with no slash left over.
            pedido.url = api.url + u'/' + (AParametro.isEmpty() ? AServico : AServico + u'/' + AParametro);
            pedido.setHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
            pedido.setHeader("Accept-Charset", "UTF-8, *;q=0.8");
            // The token comes from the row read a few lines above, so a token renewed in the
            // database is used from the next call without making a new connector.
            if (AAutenticacao == TAutenticacao::OAUTH2)
                pedido.setHeader("Authorization", "Bearer " + api.token.toUtf8());
            else
                pedido.setBasicAuth(api.usuario, api.senha);
            // Get and Delete go out without a body, yet envio is still what the log keeps as the
            // JSON sent for them.
            if (pedido.method == net::HttpMethod::Post || pedido.method == net::HttpMethod::Put
                || pedido.method == net::HttpMethod::Patch)
                pedido.setBody(envio.toUtf8(), "application/json");
            net::HttpResponse resposta;
            try {
                resposta = http_.send(pedido);
            } catch (const net::HttpError& e) {
                // A transport failure leaves AStatusCode as the caller passed it. That value is
                // logged only when the request cannot have arrived; a refused connection is logged
                // as 10061 and a possible delivery as 10060.
                throw FalhaCheckout(TextoSemResposta(e, QStringLiteral("Erro ao executar ") + e.message()),
                                    StatusSemResposta(e, AStatusCode));
            }
            // Masked here, before the text reaches the caller, the log or an error message.
            AJsonRetorno = segredos.mascara(resposta.text());
            AStatusCode = resposta.status;
            QString mensagem = AJsonRetorno;
            // Anything above 299 is a failure, including a redirect status that is still there
            // after redirects were followed.
            if (resposta.status > 299) {
                // All four conditions are needed: a 404 that has a body, or one for a link still
                // valid, goes on to the failure below. The caller receives "OK" and the
                // synthesized reply, but AStatusCode remains 404.
                if (AVerificaVigencia && AJsonRetorno.isEmpty() && resposta.status == 404 && !ADataVigente) {
                    // A business rule: the provider forgets an expired link; the reply is ours.
                    AJsonRetorno = RetornaJsonLinkExpirado();
                    mensagem = QStringLiteral("Resposta sintetizada: link de pagamento expirado (404 sem conteúdo).");
                    // Logged with the real 404 and an empty answer, so the log does not show the
                    // synthesized reply as the provider's. By Situacao the row is pending.
                    GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, AStatusCode, Aid_integracao, envio, QString(), mensagem);
                    return QStringLiteral("OK");
                }
                // AJsonRetorno and AStatusCode are already set, so after this failure the caller
                // holds the provider's body and status besides the error JSON returned.
                throw FalhaCheckout(QStringLiteral("Erro ao executar ") + AJsonRetorno, resposta.status);
            }
            GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, AStatusCode, Aid_integracao, envio, AJsonRetorno, mensagem);
            return QStringLiteral("OK");
        } catch (const FalhaCheckout& f) {
            // The body was masked earlier, but the transport's own message was not, so the whole
            // text passes through the mask again.
            const QString texto = segredos.mascara(QString::fromUtf8(f.what()));
            const QString resultado = TextoJson(RetornaJsonErro(texto));
            // The error JSON is stored as both answer and message; a body sent by the provider
            // survives inside its "message" text.
            GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, f.status, Aid_integracao, envio, resultado, resultado);
            return resultado;
        }
    } catch (const std::exception& e) {
        return TextoJson(RetornaJsonErro(segredos.mascara(QString::fromUtf8(e.what()))));
    }
}

QString RetornaJsonLinkExpirado()
{
    // The moment is converted to UTC first because the closing Z in the format is a literal letter
    // and would otherwise mark a local time as UTC.
    const std::string agora = ui::Now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
    // Built from the inside out, since each object is copied into the one around it: the payment
    // must be complete before it enters the order, and the order before it enters the link.
    nlohmann::ordered_json pagamento;
    pagamento["$id"] = "3";
    pagamento["price"] = "0";
    pagamento["numberOfPayments"] = "1";
    pagamento["createdDate"] = agora;
    // The status text is what tells a reader of this reply that the link has expired; price and
    // numberOfPayments are fixed texts, not numbers.
    pagamento["status"] = "EXPIRED";
    nlohmann::ordered_json pedido;
    pedido["$id"] = "2";
    pedido["orderNumber"] = "";
    pedido["createdDate"] = agora;
    pedido["payment"] = pagamento;
    nlohmann::ordered_json link;
    link["$id"] = "1";
    link["productId"] = "";
    link["createdDate"] = agora;
    // The explicit array() makes "orders" a list even with a single order in it.
    link["orders"] = nlohmann::ordered_json::array({pedido});
    return TextoJson(link);
}

} // namespace zorva
