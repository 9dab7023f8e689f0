// ZORVA.PKG_ZORVA: the company of the session and the user's rights on the screen being opened.
#include "StandIns.h"

#include "platform/db/Connection.h"

namespace zorva::dbside {

namespace {

db::RoutineBody sessionValue(const char* name)
{
    return [name](db::Connection& c, db::RoutineArgs&) { return c.sessionValue(QLatin1String(name)); };
}

} // namespace

void registerPkgZorva(db::RoutineRegistry& r)
{
    // Company of the session: written by SET_EMPRESA, NULL until then.
    r.add("ZORVA.PKG_ZORVA.SET_EMPRESA", db::RoutineAccess::Writes, [](db::Connection& c, db::RoutineArgs& a) {
        c.setSessionValue(QLatin1String(kSessionCompany), db::argument(a, 0));
        return QVariant();
    });
    r.add("ZORVA.PKG_ZORVA.GET_EMPRESA", sessionValue(kSessionCompany));
    // The user the package's audit columns name: the session's own user in this database.
    r.add("ZORVA.PKG_ZORVA.SET_USUARIO", [](db::Connection&, db::RoutineArgs&) { return QVariant(); });

    // Rights on the screen being opened: 1 forbids; NULL (nothing recorded) allows.
    r.add("ZORVA.PKG_ZORVA.GET_NO_INSERT", sessionValue(kSessionNoInsert));
    r.add("ZORVA.PKG_ZORVA.GET_NO_UPDATE", sessionValue(kSessionNoUpdate));
    r.add("ZORVA.PKG_ZORVA.GET_NO_DELETE", sessionValue(kSessionNoDelete));
}

} // namespace zorva::dbside
