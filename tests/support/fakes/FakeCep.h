#pragma once
// The postal-code SOAP service (RPC/encoded), answering ConsultaCep and ConsultaEndereco from a
// list of postal codes, or every call with a scripted answer (a fault, an error page, a broken
// body). It records the arguments of each call.
//
//     fakes::FakeCep cep;
//     cep.add({"3550308", "01310100", "AVENIDA PAULISTA", "SP", "SAO PAULO", "BELA VISTA"});
//     qputenv("ZORVA_CEP_SERVER", cep.baseUrl().toUtf8());
#include "fakes/FakeServer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <optional>

namespace zorva::fakes {

struct FakeCepEntry {
    QString cod_munic;
    QString cep; // 8 digits
    QString endereco;
    QString uf;
    QString nome_munic;
    QString bairro;
};

struct FakeCepCall {
    QString operation;
    QString soapAction;
    QMap<QString, QString> args; // by local name, as received
    QStringList argNames;        // in the order received
};

class FakeCep : public FakeServer {
public:
    static constexpr const char* Path = "/WS/ConsultaCepWS.dll/soap/IQVDCep";

    FakeCep();

    void add(const FakeCepEntry& entry);
    // Every call gets this answer from now on, instead of one from the list.
    void answerWith(const FakeAnswer& answer);

    QList<FakeCepCall> calls() const;

private:
    FakeAnswer answer(const FakeRequest& request);
    QList<FakeCepEntry> lookUp(const FakeCepCall& call) const;

    mutable std::mutex mutex_;
    QList<FakeCepEntry> entries_;
    std::optional<FakeAnswer> scripted_;
    QList<FakeCepCall> calls_;
};

} // namespace zorva::fakes
