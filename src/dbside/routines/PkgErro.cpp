// ZORVA.PKG_ERRO: the user's wording of a database error message.
#include "StandIns.h"

#include <QRegularExpression>

namespace zorva::dbside {

namespace {

// The ERP words its own errors as application errors (ORA-20000 to ORA-20999); their text is
// the wording for the user. Any other message has none (NULL).
QVariant userWording(db::Connection&, db::RoutineArgs& a)
{
    static const QRegularExpression applicationError(QStringLiteral("ORA-20\\d\\d\\d:\\s*([^\\r\\n]*)"));
    const auto m = applicationError.match(db::argument(a, 0).toString());
    const QString text = m.hasMatch() ? m.captured(1).trimmed() : QString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

void registerPkgErro(db::RoutineRegistry& r)
{
    r.add("ZORVA.PKG_ERRO.MENSAGEM_ERRO", userWording);
    r.add("ZORVA.PKG_ERRO.MENSAGEM_PKG", userWording);
}

} // namespace zorva::dbside
