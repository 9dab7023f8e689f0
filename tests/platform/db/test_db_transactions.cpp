// Transactions, savepoints, self-committing blocks, and nothing half-written on failure.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <gtest/gtest.h>

namespace zorva::db {
namespace {

class Transactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.T (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(5))"));
    }
    void insert(int id, const char* nome = "x")
    {
        Query::run(*c, QStringLiteral("INSERT INTO ZORVA_FIS.T (ID, NOME) VALUES (:id, :nome)"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("nome"), QString::fromLatin1(nome)}});
    }
    QString ids()
    {
        Query q(*c, QStringLiteral("SELECT ID FROM ZORVA_FIS.T ORDER BY ID"));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(u',');
    }
    std::unique_ptr<Connection> c;
};

TEST_F(Transactions, CommitKeepsRollbackUndoes)
{
    c->startTransaction();
    EXPECT_TRUE(c->inTransaction());
    EXPECT_THROW(c->startTransaction(), DbError) << "one level only";
    insert(1);
    c->commit();
    EXPECT_FALSE(c->inTransaction());
    c->startTransaction();
    insert(2);
    c->rollback();
    EXPECT_EQ(ids().toStdString(), "1");
    EXPECT_NO_THROW(c->commit()) << "nothing to commit is no error";
}

TEST_F(Transactions, SavepointUndoesOnlyTheNestedWork)
{
    c->startTransaction();
    insert(1);
    c->savepoint(QStringLiteral("filho"));
    insert(2);
    c->rollbackToSavepoint(QStringLiteral("filho"));
    c->releaseSavepoint(QStringLiteral("filho"));
    insert(3);
    c->commit();
    EXPECT_EQ(ids().toStdString(), "1,3");
    EXPECT_THROW(c->savepoint(QStringLiteral("x\"; DROP TABLE T; --")), DbError);
}

TEST_F(Transactions, AFailedStatementLeavesTheTransactionUsable)
{
    c->startTransaction();
    insert(1);
    EXPECT_THROW(insert(2, "longo demais"), DbError) << "too long for VARCHAR2(5)";
    EXPECT_THROW(insert(1), DbError); // duplicate key
    c->rollback();
    EXPECT_EQ(ids().toStdString(), "");
}

TEST_F(Transactions, ScriptsAndBlocksAreAllOrNothing)
{
    EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.T (ID) VALUES (1); INSERT INTO ZORVA_FIS.T (ID) VALUES (1)")),
                 DbError);
    EXPECT_THROW(Query::run(*c, QStringLiteral("BEGIN INSERT INTO ZORVA_FIS.T (ID) VALUES (2); "
                                               "INSERT INTO ZORVA_FIS.T (ID) VALUES (NULL); END;")),
                 DbError);
    EXPECT_EQ(ids().toStdString(), "");

    c->startTransaction();
    insert(5);
    EXPECT_THROW(Query::run(*c, QStringLiteral("BEGIN INSERT INTO ZORVA_FIS.T (ID) VALUES (6); "
                                               "INSERT INTO ZORVA_FIS.T (ID) VALUES (5); END;")),
                 DbError);
    EXPECT_TRUE(c->inTransaction()) << "the caller's transaction goes on";
    c->commit();
    EXPECT_EQ(ids().toStdString(), "5");
}

TEST_F(Transactions, CommitOnlyInASelfCommittingBlock)
{
    c->startTransaction();
    insert(1);
    const QString block = QStringLiteral("begin INSERT INTO ZORVA_FIS.T (ID) VALUES (:id); commit; end;");
    EXPECT_THROW(Query::run(*c, block, {{QStringLiteral("id"), 2}}), DbError);
    EXPECT_THROW(Query::run(*c, QStringLiteral("COMMIT")), DbError);
    EXPECT_TRUE(c->inTransaction());
    EXPECT_EQ(ids().toStdString(), "1");

    Query::runCommitting(*c, block, {{QStringLiteral("id"), 3}});
    EXPECT_FALSE(c->inTransaction());
    c->startTransaction();
    insert(4);
    c->rollback();
    EXPECT_EQ(ids().toStdString(), "1,3") << "the block's commit committed the caller's pending row too";
}

TEST_F(Transactions, ScriptKeepsTriggerAndBlockBodiesWhole)
{
    c->execute(QStringLiteral(
        "CREATE TABLE ZORVA_FIS.LOG (ID NUMBER, TEXTO VARCHAR2(20));\n"
        "CREATE TRIGGER ZORVA_FIS.T_LOG AFTER INSERT ON ZORVA_FIS.T BEGIN\n"
        "  DELETE ZORVA_FIS.LOG WHERE ID = NEW.ID;\n"
        "  INSERT INTO ZORVA_FIS.LOG VALUES (NEW.ID, CASE WHEN NEW.NOME IS NULL THEN 'sem' ELSE NEW.NOME END);\n"
        "END;\n"
        "BEGIN INSERT INTO ZORVA_FIS.T (ID) VALUES (1); INSERT INTO ZORVA_FIS.T (ID, NOME) VALUES (2, 'b'); END;"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.LOG WHERE TEXTO IN ('sem', 'b')")).toInt(), 2);
}

// The guard: its own transaction when none is open, a savepoint inside the caller's otherwise;
// leaving its scope without commit undoes exactly its own writes.
TEST_F(Transactions, TheGuardUndoesOnlyItsOwnUnitUnlessCommitted)
{
    struct Caso {
        const char* nome;
        bool externa;   // a transaction of the caller's is open
        bool confirma;  // the unit commits
        bool lanca;     // the unit fails with an exception instead
        const char* gravados;
    };
    const Caso casos[] = {
        {"alone, committed", false, true, false, "1,2"},
        {"alone, left without commit", false, false, false, "1"},
        {"alone, failed", false, false, true, "1"},
        {"nested, committed", true, true, false, "1,2,3"},
        {"nested, left without commit", true, false, false, "1,3"},
        {"nested, failed", true, false, true, "1,3"},
    };
    for (const Caso& caso : casos) {
        c->execute(QStringLiteral("DELETE FROM ZORVA_FIS.T"));
        insert(1);
        if (caso.externa)
            c->startTransaction();
        try {
            TransactionGuard guard(*c);
            EXPECT_EQ(guard.nested(), caso.externa) << caso.nome;
            insert(2);
            if (caso.lanca)
                throw DbError(QStringLiteral("falhou"));
            if (caso.confirma)
                guard.commit();
        } catch (const DbError&) {
        }
        EXPECT_EQ(c->inTransaction(), caso.externa) << caso.nome;
        if (caso.externa) {
            insert(3);
            c->commit();
        }
        EXPECT_EQ(ids().toStdString(), caso.gravados) << caso.nome;
    }
}

TEST_F(Transactions, AGuardCommitsOnceAndAnExplicitRollbackFinishesIt)
{
    {
        TransactionGuard guard(*c);
        insert(1);
        guard.commit();
        EXPECT_THROW(guard.commit(), DbError);
    }
    EXPECT_EQ(ids().toStdString(), "1");
    {
        TransactionGuard guard(*c);
        insert(2);
        guard.rollback();
        EXPECT_TRUE(guard.finished());
        EXPECT_FALSE(c->inTransaction());
    }
    EXPECT_EQ(ids().toStdString(), "1");
}

TEST_F(Transactions, SetRoleIsRecordedWithoutItsPassword)
{
    Query::run(*c, QStringLiteral("SET ROLE ZORVA_USER IDENTIFIED BY S3GR3D0"));
    EXPECT_EQ(c->enabledRoles(), QStringList{QStringLiteral("ZORVA_USER")});
}

} // namespace
} // namespace zorva::db
