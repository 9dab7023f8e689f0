#pragma once
// The webhook connector (unit Webhooks.API.Conn): sends a JSON document to a resource of the
// registry over HTTPS with Basic authentication, checks the answer's form, logs the call on a
// database session of its own and returns the outcome as text. Created for one use.
#include "RegistroIntegracoes.h"

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace zorva {

// A 2xx answer read as the caller asked: "N" for "OK" or the failure of its "status", anything
// else for the whole text. The key "mensagem" is read as "message". An answer without both
// "status" and "message", one that is not a JSON object, or one whose "status" is not "OK"
// raises ErroIntegracao; `retida` then holds the answer when its form was wrong.
QString LerRespostaWebhook(QString& resposta, const QString& AJsonRetorno, QString& retida);

class TConexao {
public:
    // Opens the connector's own session with the shared connection's server, user and password.
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    bool RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso);
    QString RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso);
    QString RetornaOperacao(const QString& AOperacao);
    nlohmann::ordered_json RetornaHeadJson(const QString& ADocumento, const QString& AOperacao, double Aid_integracao);
    // The answer's text ("OK" or the failure's message when AJsonRetorno is "N"). An HTTP error
    // answer comes back as its body; a refused connection, a lost one or an answer of the wrong
    // form raises ErroIntegracao. Every call that reached the point of sending leaves one log row
    // with its true outcome.
    QString RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                        const QString& Aid_integracao, const nlohmann::ordered_json& AJson, int& AStatusCode,
                        const QString& AMetodoLog, const QString& AJsonRetorno);

    db::Connection& Conexao() { return *conexao_; }
    net::HttpClient& idHTTP() { return http_; }

private:
    QString RetornaNomeRecurso(const QString& ANomeApi, const QString& AServico);
    void GravaLogIntegracao(const QString& servico, const QString& codigoLog, int status, const QString& chave,
                            const QString& jsonEnvio, const QString& jsonRetorno, const QString& nomeApi,
                            const QString& erro);

    std::unique_ptr<db::Connection> conexao_;
    net::HttpClient http_;
};

} // namespace zorva
