#pragma once
// The shared connection the integrations work on, by its name "Data_Base".
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <exception>

namespace zorva {

// Throws db::DbError when the connection is not open.
db::Connection& BaseDadosIntegracoes();

// The secrets of one outside call and every form they can come back in: as they are, URL-encoded,
// JSON-escaped, XML-escaped and in base64 (alone, and as the "user:password" of a Basic header).
// Every text of the call that is logged, stored or shown passes mascara(), so that a password the
// service or the transport echoed never reaches a log, a trace or an error box.
class Segredos {
public:
    Segredos() = default;
    explicit Segredos(const QString& segredo) { com(segredo); }
    // A blank secret is none.
    Segredos& com(const QString& segredo);
    // The password and its Basic header (user and password, base64).
    Segredos& comBasic(const QString& usuario, const QString& senha);
    QString mascara(const QString& texto) const;

private:
    void acrescenta(const QString& forma);
    QStringList formas_; // longest first
};

// The text with the secret blanked out in each of its forms (Segredos).
QString SemSegredo(const QString& mensagem, const QString& segredo);

// Whether a call that ended with this failure may have been acted on by the service: its answer
// never came (a time-out, a connection lost, an answer that could not be kept) or could not be
// read. A SOAP fault is an answer; a failure before the request left is none of these.
bool RespostaPerdida(const std::exception& erro);

// A date read from a query: a DATE column, or a date the query computed (which comes back as its
// day number); invalid for null.
QDateTime DataDaConsulta(const QVariant& valor);

} // namespace zorva
