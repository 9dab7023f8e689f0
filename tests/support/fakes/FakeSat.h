#pragma once
// The SAT service of a point of sale, as the CF-e SAT client sees it: the manager's path layout
// under /ManagerAPIWeb/nfce/ (envia, consultaoffline, cancela, imprime), answers whose fields are
// separated by the delimiter, CF-es kept by integration id. A stand-in for tests, not the
// equipment.
//
// A send ("IdIntegracao=" line of the TX2) is accepted with status 06000 and a key made up from
// the integration id, unless a status was set for the next sends; its consult answers the key,
// status, date, time and number; a cancellation answers 07000 for a known key; a print in PDF
// mode (Url=1) answers the address of a one-page PDF of the key, served here. Any operation can
// be given raw answers ahead (an EXCEPTION, one without delimiters, "Nenhum registro foi
// encontrado", an empty one, an HTTP error).
#include "fakes/FakeServer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

namespace zorva::fakes {

struct FakeSatCfe {
    QString idIntegracao;
    QString chave;
    QString stat = QStringLiteral("06000");
    QString numero;
    QString data = QStringLiteral("2026-12-18");
    QString hora = QStringLiteral("10:20:30");
    QString protocolo;
    QString tx2; // the TX2 text as received
};

class FakeSat : public FakeServer {
public:
    FakeSat();

    void setDelimiter(const QString& delimiter);
    // The status the next sends answer ("06000" accepts and stores the CF-e).
    void setSendStatus(const QString& stat);
    // The next request to op ("envia", "consultaoffline", "cancela", "imprime") gets this answer
    // (answers queue up).
    void inject(const QString& op, const FakeAnswer& answer);
    void injectText(const QString& op, const QString& body);
    // The next send is taken and the CF-e signed, but its answer is cut off half way: the
    // connection drops after the equipment acted.
    void loseNextSendAnswer();
    // The next cancellation's answer is cut off half way: after the equipment cancelled the CF-e
    // (acted true) or before it did anything (false).
    void loseNextCancelAnswer(bool acted);
    // Runs once the next send was taken, before its answer leaves.
    void onNextSend(std::function<void()> hook);
    void put(const FakeSatCfe& cfe);
    std::optional<FakeSatCfe> cfe(const QString& idIntegracao) const;
    // TX2 texts received by envia, decoded.
    QStringList sends() const;
    // Keys received by cancela.
    QStringList cancellations() const;

private:
    FakeAnswer dispatch(const QString& op, const FakeRequest& request);
    FakeAnswer text(const QString& body) const;

    mutable std::recursive_mutex mutex_;
    QString delimiter_ = QStringLiteral("|");
    QString sendStatus_ = QStringLiteral("06000");
    QMap<QString, QList<FakeAnswer>> injected_;
    QMap<QString, FakeSatCfe> store_;
    QStringList sends_;
    QStringList cancellations_;
    int next_ = 1;
    bool loseSendAnswer_ = false;
    std::optional<bool> loseCancelAnswer_;
    std::function<void()> onSend_;
};

} // namespace zorva::fakes
