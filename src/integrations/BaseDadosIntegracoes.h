#pragma once
// The shared connection the integrations work on, by its name "Data_Base".
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QVariant>

namespace zorva {

// Throws db::DbError when the connection is not open.
db::Connection& BaseDadosIntegracoes();

// The message of an outside call's failure with the secret blanked out, so that a password the
// service or the transport echoed never reaches a log, a trace or an error box.
QString SemSegredo(const QString& mensagem, const QString& segredo);

// A date read from a query: a DATE column, or a date the query computed (which comes back as its
// day number); invalid for null.
QDateTime DataDaConsulta(const QVariant& valor);

} // namespace zorva
