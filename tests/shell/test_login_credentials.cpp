/*
 * Stores passwords through the C++ helpers and then logs on through a PL/SQL block, so what is
 * tested is the routine the fixture registers on its connection. Registration happens in the
 * fixture's constructor, before a test body can call SYS.LOGON. The tests compare the error text
 * of refused logons and read the stored rows back directly.
 */
#include "database/TestDatabase.h"
#include "dbside/routines/Credentials.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace zorva;

namespace {

constexpr int kQuickDigest = 1000;

class CredentialsTest : public ::testing::Test {
protected:
    CredentialsTest() { dbside::registerCredentials(db.connection().routines()); }

    // The error the server's logon answers with; empty when it accepts.
    QString logonThroughSql(const QString& user, const QString& password)
    {
        // The block returns no value: a refusal arrives as a DbError and acceptance as no
        // exception, so an empty result means the logon went through.
        try {
            db::Query::run(db, "BEGIN SYS.LOGON(:u, :p); END;", {{"u", user}, {"p", password}});
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    test::TestDatabase db;
};

TEST_F(CredentialsTest, OnlySaltAndDigestAreKeptAndTheyDifferForTheSamePassword)
{
    dbside::setPassword(db, "ana", "Mesma#Senha", kQuickDigest);
    dbside::setPassword(db, "BETO", "Mesma#Senha", kQuickDigest);

    db::Query rows(db, "SELECT USERNAME, SALT, PASSWORD_HASH FROM USER_CREDENTIALS ORDER BY USERNAME");
    rows.exec();
    QList<QByteArray> salts, digests;
    QStringList users;
    while (rows.next()) {
        users << rows.value(0).toString();
        salts << rows.value(1).toByteArray();
        digests << rows.value(2).toByteArray();
        EXPECT_FALSE(rows.value(2).toByteArray().contains("Mesma#Senha"));
    }
    // "ana" went in lower case and must come back as "ANA".
    EXPECT_EQ(users, QStringList({"ANA", "BETO"}));
    // Fatal on purpose of the indexing below, which needs two rows.
    ASSERT_EQ(salts.size(), 2);
    EXPECT_NE(salts[0], salts[1]);
    EXPECT_NE(digests[0], digests[1]);
}

TEST_F(CredentialsTest, TheLogonAcceptsOnlyTheCurrentPasswordAndNeverTellsWhichPartWasWrong)
{
    dbside::setPassword(db, "ANA", "Primeira#1", kQuickDigest);
    EXPECT_EQ(logonThroughSql("ana", "Primeira#1"), "");

    dbside::setPassword(db, "ANA", "Segunda#2", kQuickDigest);
    const QString wrongPassword = logonThroughSql("ANA", "Primeira#1");
    // ZE has no credentials, and the password is the one valid for ANA; the answer must still
    // equal the wrong-password one.
    const QString unknownUser = logonThroughSql("ZE", "Segunda#2");
    EXPECT_EQ(wrongPassword, dbside::kLogonDenied);
    EXPECT_EQ(unknownUser, wrongPassword);
    EXPECT_FALSE(wrongPassword.contains("Primeira"));
    EXPECT_EQ(logonThroughSql("ANA", "Segunda#2"), "");
}

TEST_F(CredentialsTest, ALockedAccountIsRefusedUntilUnlocked)
{
    dbside::setPassword(db, "ANA", "Certa#1", kQuickDigest);
    dbside::setAccountLocked(db, "ana", true);
    EXPECT_EQ(logonThroughSql("ANA", "Certa#1"), dbside::kAccountLocked);
    // a wrong password on a locked account says no more than any wrong password
    EXPECT_EQ(logonThroughSql("ANA", "errada"), dbside::kLogonDenied);
    // The lock was set as "ana" and is lifted as "ANA".
    dbside::setAccountLocked(db, "ANA", false);
    EXPECT_EQ(logonThroughSql("ANA", "Certa#1"), "");
}

} // namespace
