#pragma once
// The trip-monitoring SOAP service (document/literal on "/sivirafull/Service.asmx"): answers
// ImportarViagem and CancelarViagem with a Retorno (a new trip id, or the scripted id and
// message), or every call with a scripted answer (a fault, an HTTP error, a broken body). It keeps
// a log of the requests, their bytes included. A trip is known by its Identificador: sent again, it
// is not created twice and its id is answered again.
//
//     fakes::FakeMonitoramento viagens;
//     url = viagens.url(fakes::FakeMonitoramento::Path);
#include "fakes/FakeHostil.h"
#include "fakes/FakeServer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <optional>

namespace zorva::fakes {

struct FakeMonitoramentoChamada {
    QString operacao;
    QString soapAction;
    QString ns;       // namespace of the operation element
    QByteArray corpo; // the request's bytes as received
};

class FakeMonitoramento : public FakeServer {
public:
    static constexpr const char* Path = "/sivirafull/Service.asmx";

    explicit FakeMonitoramento(Protocol protocol = Protocol::Http, int port = 0);

    // The Retorno of the next calls: this id (0 or less is a refusal) and message. By default each
    // trip gets a new id from 5001 on and a cancellation answers 1.
    void responde(qint32 id, const QString& mensagem);
    // Every call gets this answer from now on.
    void respondeCom(const FakeAnswer& resposta);

    // The next calls act as usual (the trip is created or cancelled) and their answer is then
    // spoiled this way (nullopt: answered well again).
    void estraga(std::optional<Hostilidade> hostilidade);

    QList<FakeMonitoramentoChamada> chamadas() const;
    // The trips the service holds: id by Identificador.
    QMap<QString, qint32> viagens() const;

private:
    FakeAnswer atende(const FakeRequest& request);

    mutable std::mutex mutex_;
    std::optional<std::pair<qint32, QString>> retorno_;
    std::optional<FakeAnswer> fixa_;
    std::optional<Hostilidade> estragada_;
    QMap<QString, qint32> viagens_;
    qint32 proximaViagem_ = 5001;
    QList<FakeMonitoramentoChamada> chamadas_;
};

} // namespace zorva::fakes
