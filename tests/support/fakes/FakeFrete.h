#pragma once
// The freight-management service (SOAP 1.1, document/literal): one path per port, answering each
// operation with a result envelope whose content a test scripts, or every call with a scripted
// answer (a fault, an error page, a broken body). It records each call as received.
//
//     fakes::FakeFrete frete("http://tempuri.org/", "http://schemas.datacontract.org/2004/07/ZOD.WebService");
//     frete.answer("BuscarCargasPorTransportador", "<a:Status>true</a:Status>");
//     ICargas cargas(frete.url(fakes::FakeFrete::pathOf("ICargas")));
#include "fakes/FakeServer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <optional>

namespace zorva::fakes {

struct FakeFreteCall {
    QString port;
    QString operation;
    QString soapAction;
    QByteArray body;
};

class FakeFrete : public FakeServer {
public:
    // serviceNs: namespace of the operations; resultNs: namespace of the envelope's fields.
    FakeFrete(const QString& serviceNs, const QString& resultNs);

    static QByteArray pathOf(const QString& port);

    // The content of the operation's result element from now on (elements with the prefix "a",
    // bound to resultNs). An operation with nothing scripted answers <a:Status>true</a:Status>.
    void answer(const QString& operation, const QByteArray& resultContent);
    // Every call gets this answer from now on.
    void answerWith(const FakeAnswer& answer);

    QList<FakeFreteCall> calls() const;
    // The answers sent, in order, as whole HTTP bodies.
    QList<QByteArray> answersSent() const;

private:
    FakeAnswer reply(const QString& port, const FakeRequest& request);

    QString serviceNs_;
    QString resultNs_;
    mutable std::mutex mutex_;
    QMap<QString, QByteArray> results_;
    std::optional<FakeAnswer> scripted_;
    QList<FakeFreteCall> calls_;
    QList<QByteArray> sent_;
};

} // namespace zorva::fakes
