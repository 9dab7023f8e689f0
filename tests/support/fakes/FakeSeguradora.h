#pragma once
// The cargo insurer's endorsement service (RPC/encoded SOAP on "/index.soap"): answers averbaCTe20
// with an endorsement (numbered protocols), a test-mode acceptance, a refusal, the "already
// endorsed" refusal 001 or an endorsement without protocol, or every call with a scripted answer
// (a fault, an HTTP error, a broken body, a delay). It records each call, its raw request included.
//
//     fakes::FakeSeguradora seguradora;
//     qputenv("ZORVA_AVERBACAO_URL", seguradora.url(fakes::FakeSeguradora::Path).toUtf8());
#include "fakes/FakeHostil.h"
#include "fakes/FakeServer.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace zorva::fakes {

struct FakeSeguradoraChamada {
    QString operacao;
    QString soapAction;
    QByteArray contentType;
    QByteArray corpo;            // the request's bytes as received
    QMap<QString, QString> args; // by local name
    QStringList nomesArgs;       // in the order received
};

class FakeSeguradora : public FakeServer {
public:
    static constexpr const char* Path = "/index.soap";

    enum class Resposta { Averbado, AverbadoSemProtocolo, Teste, Erro, Erro001 };

    explicit FakeSeguradora(Protocol protocol = Protocol::Http, int port = 0);

    // The kind of answer from now on; a refusal carries this code and description.
    void responde(Resposta resposta, const QString& codigo = QStringLiteral("105"),
                  const QString& descricao = QStringLiteral("Apólice vencida"));
    // Every call gets this answer from now on (a fault, an error page, a broken body).
    void respondeCom(const FakeAnswer& resposta);
    // The next calls are answered as usual (an endorsement is made) and the answer is then spoiled
    // this way (nullopt: answered well again).
    void estraga(std::optional<Hostilidade> hostilidade);
    // Date and time the protocols carry (the current ones by default).
    void setDataHora(const QDateTime& quando);

    QList<FakeSeguradoraChamada> chamadas() const;
    // The insurer's answer text (what the SOAP return value holds) for a CT-e number.
    QString textoResposta(const QString& numeroCte);

private:
    FakeAnswer atende(const FakeRequest& request);

    mutable std::mutex mutex_;
    Resposta resposta_ = Resposta::Averbado;
    QString codigo_;
    QString descricao_;
    std::optional<FakeAnswer> fixa_;
    std::optional<Hostilidade> estragada_;
    std::optional<QDateTime> quando_;
    int protocolos_ = 0;
    QList<FakeSeguradoraChamada> chamadas_;
};

} // namespace zorva::fakes
