#pragma once
// The database server's logon, as far as the module can see it: a user name and a password are
// accepted or refused. The module proves a second person's approval by logging that person on;
// the procedure SYS.LOGON(username, password) answers as the server's logon does: it returns
// for accepted credentials and raises the server's refusal otherwise.
//
// Users are matched without regard to case (unquoted Oracle names); passwords are compared
// exactly. Only a random salt and the PBKDF2-HMAC-SHA256 digest of each password are kept
// (table USER_CREDENTIALS); no password is stored, and none appears in any message.
#include "platform/db/RoutineRegistry.h"

#include <QString>

namespace zorva::dbside {

// Refusals of the logon: the same for an unknown user and a wrong password, so that a refusal
// never tells which of the two was wrong.
inline constexpr const char* kLogonDenied = "ORA-01017: invalid username/password; logon denied";
inline constexpr const char* kAccountLocked = "ORA-28000: the account is locked";

// Digest rounds for new passwords.
inline constexpr int kPasswordIterations = 210000;

// Registers SYS.LOGON.
void registerCredentials(db::RoutineRegistry& registry);

// Creates the user's credentials or replaces its password (a fresh salt each time). Fewer
// rounds make a test database quick to fill; they are kept with the digest.
void setPassword(db::Connection& connection, const QString& username, const QString& password,
                 int iterations = kPasswordIterations);
void setAccountLocked(db::Connection& connection, const QString& username, bool locked);

// Returns when the database accepts the credentials; throws db::DbError with the server's
// refusal (kLogonDenied or kAccountLocked) otherwise.
void logon(db::Connection& connection, const QString& username, const QString& password);

} // namespace zorva::dbside
