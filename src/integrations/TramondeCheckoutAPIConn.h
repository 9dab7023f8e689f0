#pragma once
// The checkout REST connector (unit TramondeCheckout.API.Conn): the twin of the webhook connector
// that addresses its API by id, authenticates with Basic credentials or the API's bearer token,
// logs each call without ever letting the log fail it, and never raises to its caller.
#include "RegistroIntegracoes.h"

#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace zorva {

enum class TAutenticacao { BASIC, OAUTH2 };

class TTramondeCheckoutConn {
public:
    TTramondeCheckoutConn();
    ~TTramondeCheckoutConn();
    TTramondeCheckoutConn(const TTramondeCheckoutConn&) = delete;
    TTramondeCheckoutConn& operator=(const TTramondeCheckoutConn&) = delete;

    bool RecursoHabilitado(const QString& AIdAPI, const QString& ANomeRecurso);
    QString RetornaNomeServico(const QString& AIdAPI, const QString& ANomeRecurso);
    // "OK", or the error JSON of the failure; AJsonRetorno gets the answer's body. A 404 with an
    // empty body stands for an expired payment link when asked to check the validity of one that
    // is no longer valid.
    QString RequestJson(const QString& AIdAPI, const QString& AOperacao, const QString& AServico, const QString& ARecurso,
                        const QString& Aid_integracao, const nlohmann::ordered_json& AJson, const QString& AParametro,
                        int& AStatusCode, QString& AJsonRetorno, const QString& AMetodoLog, TAutenticacao AAutenticacao,
                        bool AVerificaVigencia, bool ADataVigente);

    db::Connection& FDConnection();
    // How the connector's own session is opened (from the shared connection); a test puts in a
    // session it watches. An empty function restores the default.
    using AberturaSessao = std::function<std::shared_ptr<db::Connection>(db::Connection& base)>;
    static void setAberturaSessao(AberturaSessao abertura);
    net::HttpClient& RESTClient() { return http_; }

private:
    void GravaLogIntegracao(const QString& AIdAPI, const QString& ARecurso, const QString& codigoLog, int status,
                            const QString& chave, const QString& jsonEnvio, const QString& resposta, const QString& mensagem);

    std::shared_ptr<db::Connection> conexao_;
    net::HttpClient http_;
};

// The reply that stands for an expired payment link; its dates are the current time in UTC.
QString RetornaJsonLinkExpirado();

} // namespace zorva
