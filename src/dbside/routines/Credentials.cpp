#include "Credentials.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zorva::dbside {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

QByteArray randomSalt()
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw db::DbError(QStringLiteral("ORA-28353: failed to generate a password salt"));
    return salt;
}

QByteArray digest(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(kDigestBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kDigestBytes,
                                     reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1)
        throw db::DbError(QString::fromLatin1(kLogonDenied));
    return out;
}

bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString canonicalUser(const QString& username)
{
    return username.trimmed().toUpper();
}

} // namespace

void setPassword(db::Connection& connection, const QString& username, const QString& password,
                 int iterations)
{
    const QByteArray salt = randomSalt();
    db::Query::run(connection, QStringLiteral("DELETE FROM USER_CREDENTIALS WHERE USERNAME = :usuario"),
                   {{QStringLiteral("usuario"), canonicalUser(username)}});
    db::Query::run(connection,
                   QStringLiteral("INSERT INTO USER_CREDENTIALS (USERNAME, SALT, PASSWORD_HASH, ITERATIONS, "
                                  "ACCOUNT_STATUS) VALUES (:usuario, :salt, :hash, :iteracoes, 'OPEN')"),
                   {{QStringLiteral("usuario"), canonicalUser(username)},
                    {QStringLiteral("salt"), salt},
                    {QStringLiteral("hash"), digest(password, salt, iterations)},
                    {QStringLiteral("iteracoes"), qint64(iterations)}});
}

void setAccountLocked(db::Connection& connection, const QString& username, bool locked)
{
    db::Query::run(connection,
                   QStringLiteral("UPDATE USER_CREDENTIALS SET ACCOUNT_STATUS = :situacao WHERE USERNAME = :usuario"),
                   {{QStringLiteral("situacao"), locked ? QStringLiteral("LOCKED") : QStringLiteral("OPEN")},
                    {QStringLiteral("usuario"), canonicalUser(username)}});
}

void logon(db::Connection& connection, const QString& username, const QString& password)
{
    db::Query user(connection, QStringLiteral("SELECT SALT, PASSWORD_HASH, ITERATIONS, ACCOUNT_STATUS "
                                              "FROM USER_CREDENTIALS WHERE USERNAME = :usuario"));
    user.bind(QStringLiteral("usuario"), canonicalUser(username));
    user.exec();
    const bool known = user.next() && !username.trimmed().isEmpty();
    // An unknown user costs as much as a known one, so that the time of a refusal does not tell
    // which names exist.
    const QByteArray salt = known ? user.value(0).toByteArray() : QByteArray(kSaltBytes, '\0');
    const int iterations = known ? int(user.value(2).toLongLong()) : kPasswordIterations;
    const QByteArray typed = digest(password, salt, iterations);
    if (!known || !sameDigest(typed, user.value(1).toByteArray()))
        throw db::DbError(QString::fromLatin1(kLogonDenied));
    if (user.value(3).toString() != QLatin1String("OPEN"))
        throw db::DbError(QString::fromLatin1(kAccountLocked));
}

void registerCredentials(db::RoutineRegistry& registry)
{
    registry.add(QStringLiteral("SYS.LOGON"), [](db::Connection& c, db::RoutineArgs& a) {
        logon(c, db::argument(a, 0).toString(), db::argument(a, 1).toString());
        return QVariant();
    });
}

} // namespace zorva::dbside
