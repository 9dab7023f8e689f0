#pragma once
// The boleto-registration REST service as the module's client sees it: registration of boletos
// ("/api/v1/boletos/lote"), consultation by integration id or by nosso número and account
// ("/api/v1/boletos"), print-lot requests ("/api/v1/boletos/impressao/lote") and the download of a
// lot's PDF ("/api/v1/boletos/impressao/lote/<protocol>"). A stand-in for tests and the demo, not
// the real service.
//
// Every registered boleto is kept with the body it came with. Tests script the outcome of a
// boleto per nosso número (a failure list, an HTTP error, a delay, a cut connection, an id of
// their choice, a situation such as "FALHA"), the answers of the print and download paths, and
// read every request from the log of the base class.
//
//     fakes::FakeRegistroBoleto servico;
//     servico.setOutcome("000123", {.status = 400});
#include "fakes/FakeHostil.h"
#include "fakes/FakeServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <optional>

namespace zorva::fakes {

// What registering the boleto of one nosso número comes to.
struct FakeBoletoOutcome {
    int status = 200;           // an HTTP error status answers with an error body
    QString erros;              // with status 200: a failure with these errors ("{...}" JSON text)
    QString idIntegracao;       // the id given on success; made up when empty
    QString situacao = QStringLiteral("REGISTRADO");
    QString motivo;             // the reason a consultation gives
    int delayMs = 0;
    bool cutAfterStoring = false; // the boleto is stored, then the connection drops
    // The boleto is stored, then this answer goes out instead of the service's (garbage, a 502).
    std::optional<FakeAnswer> answerAfterStoring;
    // The boleto is stored, then the service's answer is spoiled this way.
    std::optional<Hostilidade> spoiledAfterStoring;
};

struct FakeBoleto {
    QString idIntegracao;
    QString nossoNumero;
    QString contaNumero;
    QString situacao;
    QString motivo;
    QByteArray body; // the request that registered it, as sent (an array of one object)
};

class FakeRegistroBoleto : public FakeServer {
public:
    static constexpr const char* PathLote = "/api/v1/boletos/lote";
    static constexpr const char* PathConsulta = "/api/v1/boletos";
    static constexpr const char* PathImpressao = "/api/v1/boletos/impressao/lote";

    explicit FakeRegistroBoleto(Protocol protocol = Protocol::Http);
    // On a fixed port (the demo program).
    FakeRegistroBoleto(Protocol protocol, int port);

    void setOutcome(const QString& nossoNumero, const FakeBoletoOutcome& outcome);
    // A boleto the service holds already (registered before the test).
    void addBoleto(const FakeBoleto& boleto);
    QList<FakeBoleto> boletos() const;
    std::optional<FakeBoleto> boleto(const QString& idIntegracao) const;

    // The next print request answers this instead of a protocol (e.g. a text holding "FALHA").
    void setPrintAnswer(const FakeAnswer& answer);
    // The next downloads answer this instead of the lot's PDF.
    void setDownloadAnswer(const FakeAnswer& answer);
    // The ids of each print lot requested, in order.
    QList<QStringList> lots() const;

    // The PDF of a lot: one page naming its boletos.
    static QByteArray lotPdf(const QStringList& ids);

private:
    void install();
    FakeAnswer registra(const FakeRequest& request);
    FakeAnswer consulta(const FakeRequest& request);
    FakeAnswer imprime(const FakeRequest& request);
    FakeAnswer baixa(int lote);

    mutable std::mutex mutex_;
    QMap<QString, FakeBoletoOutcome> outcomes_;
    QList<FakeBoleto> boletos_;
    QList<QStringList> lots_;
    std::optional<FakeAnswer> printAnswer_;
    std::optional<FakeAnswer> downloadAnswer_;
    int nextId_ = 1;
};

} // namespace zorva::fakes
