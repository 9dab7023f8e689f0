#pragma once
// The registry of outbound integrations shared by the JSON connectors: the operation codes, the
// outcome of a call by its HTTP status, the error JSON, and the log row every call leaves.
#include "platform/db/Connection.h"
#include "platform/net/HttpClient.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zorva {

// A call of an outside JSON service that failed without a usable answer; the message says why.
class ErroIntegracao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OperacaoIntegracao {
    net::HttpMethod metodo;
    QString rotulo; // the log's label
    QString texto;  // RetornaOperacao
};
// By the first letter of the code: I insert, U update, G query, D delete, any other patch.
OperacaoIntegracao Operacao(const QString& codigo);

struct SituacaoIntegracao {
    QString situacao;        // of the log row
    QString ultimaMensagem;  // of the resource
    int pendente;            // resolve_integracao
};
// 10061 is the status of a refused connection; 10060 that of a call whose answer never came (a
// time-out, a connection lost or an answer that could not be kept): the server may have acted.
SituacaoIntegracao Situacao(int status);
inline constexpr int kStatusConexaoRecusada = 10061;
inline constexpr int kStatusSemResposta = 10060;

// The status a call that ended without an answer is logged with: refused, no answer (the outcome
// unknown), or the given one when nothing can have been delivered.
int StatusSemResposta(const net::HttpError& erro, int outro);
// The caller's text of such a call: an unknown outcome says so before the transport's reason.
QString TextoSemResposta(const net::HttpError& erro, const QString& motivo);

// {"errorCode":"404","status":"Erro","message":<mensagem>}
nlohmann::ordered_json RetornaJsonErro(const QString& mensagem);
QString TextoJson(const nlohmann::ordered_json& json);

// How a connector keeps its log: the webhook connector touches the resource only when no pending
// row was settled and lets a failure of the log reach its caller; the checkout connector touches
// it after every call and never lets the log fail a call.
enum class PoliticaLog { Webhook, Checkout };

// Logs one call on the connector's own connection, in one unit of work: the resource's older
// pending rows of the same label and key are settled by the new one, and the resource keeps the
// call's time and short outcome as the policy says. Without the resource nothing is logged.
void GravarLogIntegracao(db::Connection& conexao, const QVariant& idRecurso, const QString& rotulo, const QString& chave,
                         int status, const QString& jsonEnvio, const QString& jsonRetorno, const QString& mensagem,
                         PoliticaLog politica = PoliticaLog::Webhook);

// The trusted certificate authorities of the integrations' HTTPS (ZORVA_INTEGRACAO_CA, a PEM file;
// the system's store when unset).
QString AutoridadesIntegracao();

} // namespace zorva
