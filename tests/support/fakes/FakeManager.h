#pragma once
// The electronic-document manager server ("Manager eDoc"), as the module's client sees it: every
// operation of the catalogue under /ManagerAPIWeb/<kind>/<op>, a store of documents by access key
// filled by the TX2 sends, consults answered field by field in the order Campos asks, and the
// state changes of resolve, descarta and cancela. A stand-in for tests and the demo, not the real
// server.
//
// Tests script it per key (the outcome a sent document gets), per operation (an EXCEPTION
// answer, an HTTP error, a delay, a cut connection, any raw answer) and read every request from
// the log of the base class. Query keys are matched without regard to case (the module sends
// both ChaveNota and chavenota), and so are TX2 tag names.
//
//     fakes::FakeManager manager;
//     manager.setOutcome(chave, {.situacao = "REJEITADA", .cstat = "204", .motivo = "Duplicidade de CT-e"});
#include "fakes/FakeServer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace zorva::fakes {

struct FakeManagerDocument {
    QString kind{}; // "cte", "nfe", "mdfe", ...
    QString chave{};
    QString situacao = QStringLiteral("AUTORIZADA");
    QString cstat = QStringLiteral("100");
    QString motivo = QStringLiteral("Autorizado o uso do CT-e");
    QString protocolo{};
    QString dtAutorizacao{};
    QString dtCancelamento{};
    QString protocoloCancelamento{};
    QString numero{};
    QString serie{};
    QString lote{};
    QString handle{};
    QString envEmail = QStringLiteral("N");
    QString email{};
    QString xml{};             // the processed document (cteProc ...); made up from the TX2 when empty
    QString xmlCancelamento{}; // the cancellation event
    QString tx2{};             // the document's TX2 lines as received
    // MDF-e: the closing of the trip.
    QString dtEncerramento{};
    QString protocoloEncerramento{};
};

// A CT-e correction event (TX2 "documento=CCE") as the fake received it and the answer it got.
struct FakeManagerEvent {
    QString chave{};
    int sequencia = 0;
    QString situacao = QStringLiteral("AUTORIZADA");
    QString cstat = QStringLiteral("135");
    QString motivo = QStringLiteral("Evento registrado e vinculado a CT-e");
    QString protocolo{};
    QString tx2{}; // the event's TX2 lines as received
};

class FakeManager : public FakeServer {
public:
    explicit FakeManager(Protocol protocol = Protocol::Http);
    // On a fixed port (the demo program).
    FakeManager(Protocol protocol, int port);

    void setDelimiter(const QString& delimiter);
    QString delimiter() const;

    // The credentials the Cookie must carry; any request without them gets an EXCEPTION answer.
    // Nothing is checked until this is called.
    void requireCookie(const QString& cnpj, const QString& grupo, const QString& usuario, const QString& senha);

    // The state a document sent under this key takes (its key, kind, number and lot come from the
    // send).
    void setOutcome(const QString& chave, const FakeManagerDocument& outcome);
    // The state a stored document takes when it is resolved (once).
    void setResolveOutcome(const QString& chave, const FakeManagerDocument& outcome);
    // Puts a document in the store as if it had been sent.
    void put(const FakeManagerDocument& document);
    std::optional<FakeManagerDocument> document(const QString& chave) const;
    QList<FakeManagerDocument> documents() const;

    // The next request to kind/op gets this answer instead of the normal one (answers queue up;
    // kind "*" matches every kind).
    void inject(const QString& kind, const QString& op, const FakeAnswer& answer);
    // The next request to kind/op answers "EXCEPTION" + class + message, separated by the delimiter.
    void injectException(const QString& kind, const QString& op, const QString& className, const QString& message);
    // The next request to kind/op that asks for this field (its Campos list names it, without
    // regard to case) gets this answer; other requests to kind/op are answered as usual.
    void injectForField(const QString& kind, const QString& op, const QString& campo, const FakeAnswer& answer);

    // Answers of "modo?GetConfig=1" and "status".
    void setNumeroAutomatico(bool on);
    void setMode(const QString& mode);

    // Correction events: the answer the next events of this key get (the protocol is made up when
    // empty). Without an outcome an event is accepted when its CT-e is in the store, authorised,
    // its sequence was not accepted before and every corrected value has 1 to 500 characters.
    void setEventOutcome(const QString& chave, const FakeManagerEvent& outcome);
    void clearEventOutcome(const QString& chave);
    // Every correction event received, accepted or not, in order.
    QList<FakeManagerEvent> events() const;

    // Lots received (their TX2 text, decoded).
    QStringList lots() const;

    static const QStringList& operations();

    // ---- NF-e road: outcomes of successive sends of one key (each send takes the next; the
    // outcome of setOutcome follows once they are used up).
    void setOutcomeSequence(const QString& chave, const QList<FakeManagerDocument>& outcomes);
    // ---- MDF-e ----
    // Lots of manifests answer one line per manifest (lot, key, state word; a manifest whose
    // outcome is "REGISTRADA" answers key, "999" and "CONTINGÊNCIA" instead). Cancellation answers
    // protocol, "135" and the reason; closing and driver inclusion mark the stored manifest. A
    // driver event whose sequence was accepted before for that key is refused with an EXCEPTION
    // answer, as the authority refuses a duplicate event.
    struct DriverEvent {
        QString chave;
        int sequencia = 0;
        QString nome;
        QString cpf;
    };
    QList<DriverEvent> driverEvents() const;

    // ---- Printing: with this on, the PDF address a print answers (url=1) serves the CT-e's DACTE
    // drawn from its XML, or the print of the key's last accepted correction letter (DOCUMENTO=CCE,
    // "<key>-CCe.pdf"), an authorised NF-e's or MDF-e's print in outline; for any other key a one-page PDF that holds the key (drawing needs a
    // QGuiApplication); off (the tests' default), that address answers 404 unless a
    // test handles it. ----
    void setServePdfs(bool on);
    // A one-page PDF showing the text (ASCII).
    static QByteArray onePagePdf(const QString& text);

private:
    FakeAnswer answer(const QString& kind, const QString& op, const FakeRequest& request);
    std::optional<FakeAnswer> dispatchMDFe(const QString& op, const FakeRequest& request);
    FakeAnswer sendMDFe(const QString& arquivo);
    FakeAnswer dispatch(const QString& kind, const QString& op, const FakeRequest& request);
    FakeAnswer send(const QString& kind, const QString& text);
    FakeAnswer cancelCTe(const QString& chave);
    bool resolvesTo(const QString& chave);
    void markCancelled(FakeManagerDocument& d);
    FakeAnswer consult(const QString& kind, const FakeRequest& request);
    FakeAnswer correctionEvent(const QStringList& lines);
    FakeAnswer consultEvent(const QString& filter);
    FakeAnswer text(const QString& body) const;
    QByteArray impresso(const QString& chave, bool cartaCorrecao) const;
    FakeAnswer exception(const QString& className, const QString& message) const;
    QString field(const FakeManagerDocument& d, const QString& name) const;
    void setUp();

    mutable std::recursive_mutex mutex_;
    QString delimiter_ = QStringLiteral("|");
    std::optional<QStringList> cookie_;
    QMap<QString, FakeManagerDocument> outcomes_;
    QMap<QString, FakeManagerDocument> store_;
    QMap<QString, FakeManagerDocument> resolveOutcomes_;
    QStringList order_;
    QMap<QString, QList<FakeAnswer>> injected_;
    struct FieldAnswer {
        QString key;
        QString campo;
        FakeAnswer answer;
    };
    QList<FieldAnswer> injectedForField_;
    QStringList lots_;
    QMap<QString, FakeManagerEvent> eventOutcomes_;
    QList<FakeManagerEvent> events_;
    bool numeroAutomatico_ = false;
    QString mode_ = QStringLiteral("NORMAL");
    int nextLot_ = 1;
    int nextProtocol_ = 1;
    int voidings_ = 0;
    QMap<QString, QList<FakeManagerDocument>> outcomeSequences_;
    QList<DriverEvent> driverEvents_;
    bool servePdfs_ = false;
};

// Percent-decoding of a form or query value ("+" is a blank).
QString decodeFormValue(const QByteArray& value);

} // namespace zorva::fakes
