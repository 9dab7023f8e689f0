/*
 * Turns an operation code into an HTTP method and log label, and an HTTP status into outcome texts
 * and a pending flag, then writes both to the integration log. A connector maps a call that got no
 * answer to 10061, 10060 or its own number through StatusSemResposta and hands the status to
 * GravarLogIntegracao. There Situacao classifies it, and one transaction settles older pending
 * rows, inserts the new row and, depending on the policy, updates the resource. The pending flag
 * links these steps: a row written with 1 waits until a later row of the same resource, label and
 * key settles it.
 */
#include "RegistroIntegracoes.h"

#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

OperacaoIntegracao Operacao(const QString& codigo)
{
    // An empty code is read as 'P', so at(0) is not reached on an empty string. The letter is
    // compared with its case: "I" gives Post, while "i" falls to the default and gives Patch.
    switch (codigo.isEmpty() ? u'P' : codigo.at(0).unicode()) {
    case u'I':
        return {net::HttpMethod::Post, QStringLiteral("INCLUSÃO"), QStringLiteral("insert")};
    case u'U':
        return {net::HttpMethod::Put, QStringLiteral("ALTERAÇÃO"), QStringLiteral("update")};
    case u'G':
        return {net::HttpMethod::Get, QStringLiteral("CONSULTA"), QStringLiteral("update")};
    case u'D':
        return {net::HttpMethod::Delete, QStringLiteral("EXCLUSÃO"), QStringLiteral("delete")};
    default:
        return {net::HttpMethod::Patch, QStringLiteral("PATCH"), QStringLiteral("update")};
    }
}

// Only 200 to 299 gives 0, nothing pending. A 404 falls in the 300 to 414 range and is a client
// pendency, a 503 a server pendency, and a status outside the listed ranges, such as 0, is logged
// as unknown but still pending.
SituacaoIntegracao Situacao(int status)
{
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), QStringLiteral("Integração com pendências"), 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), QStringLiteral("Integração com pendências"), 1};
    if (status == kStatusConexaoRecusada)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"), QStringLiteral("Não Houve Integração"), 1};
    if (status == kStatusSemResposta)
        return {QStringLiteral("Sem Resposta (Desfecho Desconhecido)"), QStringLiteral("Integração com pendências"), 1};
    return {QStringLiteral("ERRO DESCONHECIDO"), QStringLiteral("Integração com pendências"), 1};
}

// The refused connection is tested first because it has its own status. For other errors the
// question is whether the request may have arrived: if so the result is 10060, otherwise the
// caller's number comes back unchanged.
int StatusSemResposta(const net::HttpError& erro, int outro)
{
    if (erro.kind() == net::HttpError::Kind::ConnectionRefused)
        return kStatusConexaoRecusada;
    return erro.requestMayHaveArrived() ? kStatusSemResposta : outro;
}

QString TextoSemResposta(const net::HttpError& erro, const QString& motivo)
{
    if (!erro.requestMayHaveArrived())
        return motivo;
    return QStringLiteral("Sem resposta do servidor: não se sabe se ele recebeu o envio; a integração fica pendente. ") + motivo;
}

nlohmann::ordered_json RetornaJsonErro(const QString& mensagem)
{
    nlohmann::ordered_json erro;
    // The code is the fixed text "404" whatever went wrong, so it can't be read as the HTTP status
    // of the call. ordered_json keeps the members in the order they are added here.
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    erro["message"] = mensagem.toStdString();
    return erro;
}

QString TextoJson(const nlohmann::ordered_json& json)
{
    return QString::fromStdString(json.dump());
}

namespace {

void gravarLog(db::Connection& conexao, const QVariant& idRecurso, const QString& rotulo, const QString& chave, int status,
               const QString& jsonEnvio, const QString& jsonRetorno, const QString& mensagem, PoliticaLog politica)
{
    const SituacaoIntegracao s = Situacao(status);
    // The number is drawn before the transaction opens because the settling UPDATE already needs
    // it, ahead of the row that will carry it.
    const qint64 id = ProximoValorSequencia(QStringLiteral("zorva_mat.sq_integracao_log"));
    const QDateTime agora = ui::Now();
    db::TransactionGuard transacao(conexao);
    // Older rows are settled whatever the outcome of the new call, since the new row takes over
    // the pendency if it failed too. With new id 50 and pending rows 41 and 47 of the same
    // resource, label and key, both get ID_RESOLVE_INTEGRACAO 50 and flag 0, and liquidadas is 2.
    const int liquidadas = db::Query::run(
        conexao,
        QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_LOG SET ID_RESOLVE_INTEGRACAO = :novo, RESOLVE_INTEGRACAO = 0\n"
                       " WHERE ID_INTEGRACAO_RECURSO = :recurso AND ID_INTEGRACAO_LOG < :novo AND IDENTIFICADOR = :rotulo\n"
                       "   AND CHAVE = :chave AND RESOLVE_INTEGRACAO = 1"),
        {{QStringLiteral("novo"), id}, {QStringLiteral("recurso"), idRecurso}, {QStringLiteral("rotulo"), rotulo},
         {QStringLiteral("chave"), chave}});
    // The message is cut to 4000 characters, while the two JSON texts are stored whole.
    db::Query::run(conexao,
                   QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,\n"
                                  " IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO)\n"
                                  "VALUES (:id, :recurso, :agora, :rotulo, :chave, :situacao, :envio, :retorno, :mensagem, :pendente)"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("recurso"), idRecurso}, {QStringLiteral("agora"), agora},
                    {QStringLiteral("rotulo"), rotulo}, {QStringLiteral("chave"), chave},
                    {QStringLiteral("situacao"), s.situacao}, {QStringLiteral("envio"), jsonEnvio},
                    {QStringLiteral("retorno"), jsonRetorno}, {QStringLiteral("mensagem"), mensagem.left(4000)},
                    {QStringLiteral("pendente"), s.pendente}});
    // In the example of two settled rows, the webhook policy leaves the resource as it was and the
    // checkout policy still updates it. The time written is the one in the log row, so the two can
    // be matched.
    if (liquidadas == 0 || politica == PoliticaLog::Checkout)
        db::Query::run(conexao,
                       QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :agora, ULTIMA_MENSAGEM = :mensagem\n"
                                      " WHERE ID_INTEGRACAO_RECURSO = :recurso"),
                       {{QStringLiteral("agora"), agora}, {QStringLiteral("mensagem"), s.ultimaMensagem},
                        {QStringLiteral("recurso"), idRecurso}});
    // An exception before this line leaves the settling, the new row and the resource update
    // uncommitted together.
    transacao.commit();
}

} // namespace

void GravarLogIntegracao(db::Connection& conexao, const QVariant& idRecurso, const QString& rotulo, const QString& chave,
                         int status, const QString& jsonEnvio, const QString& jsonRetorno, const QString& mensagem,
                         PoliticaLog politica)
{
    if (idRecurso.isNull())
        return;
    // The webhook call stays outside the try below, which is what lets its failure reach the
    // caller.
    if (politica == PoliticaLog::Webhook) {
        gravarLog(conexao, idRecurso, rotulo, chave, status, jsonEnvio, jsonRetorno, mensagem, politica);
        return;
    }
    try {
        gravarLog(conexao, idRecurso, rotulo, chave, status, jsonEnvio, jsonRetorno, mensagem, politica);
    } catch (const std::exception&) {
        // The checkout's log never fails the payment operation it records.
    }
}

// Read from the environment on each call; the result is empty when the variable is unset.
QString AutoridadesIntegracao()
{
    return qEnvironmentVariable("ZORVA_INTEGRACAO_CA");
}

} // namespace zorva
