// Cached updates written back through an update object, and what stays in memory.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "platform/db/UpdateSql.h"
#include "database/TestDatabase.h"

namespace zorva::db::dataset_test {
namespace {

class DatasetCachedUpdates : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        upd.ModifySQL.SetText(QStringLiteral("UPDATE ITEM SET ID = :ID, NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID"));
        upd.InsertSQL.SetText(QStringLiteral("INSERT INTO ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)"));
        upd.DeleteSQL.SetText(QStringLiteral("DELETE ITEM WHERE ID = :OLD_ID"));
        ds.SetCachedUpdates(true);
        ds.SetUpdateObject(&upd);
        ds.Open();
    }

    void editRow(int id, const QString& nome, std::optional<int> newId = {})
    {
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), id));
        ds.Edit();
        ds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
        if (newId)
            ds.FieldByName(QStringLiteral("ID")).SetAsInteger(*newId);
        ds.Post();
    }

    void appendRow(int id, const QString& nome, double valor)
    {
        ds.AppendRecord({id, nome, valor});
    }

    void deleteRow(int id)
    {
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), id));
        ds.Delete();
    }

    const QStringList original{"1:Alfa:10.5", "2:Beta:20", "3:Gama:30.25"};
    UpdateSql upd;
};

TEST_F(DatasetCachedUpdates, RoundTripOfInsertModifyAndDelete)
{
    editRow(1, QStringLiteral("Alfa2"), 11); // the key itself changes: found by :OLD_ID
    appendRow(4, QStringLiteral("Delta"), 4);
    deleteRow(2);

    EXPECT_TRUE(ds.UpdatesPending());
    EXPECT_EQ(tableRows(), original) << "nothing written before the apply";
    EXPECT_EQ(names(), (QStringList{"Alfa2", "Gama", "Delta"}));

    ds.ApplyUpdates();
    EXPECT_EQ(tableRows(), (QStringList{"3:Gama:30.25", "4:Delta:4", "11:Alfa2:10.5"}));
    EXPECT_TRUE(ds.UpdatesPending()) << "the cache holds its changes until they are committed";

    ds.CommitUpdates();
    EXPECT_FALSE(ds.UpdatesPending());
    ds.Locate(QStringLiteral("ID"), 11);
    EXPECT_EQ(ds.GetUpdateStatus(), UpdateStatus::Unmodified);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).OldValue().toInt(), 11);
}

TEST_F(DatasetCachedUpdates, StatusAndOldValuesOfPendingRows)
{
    editRow(1, QStringLiteral("Um"));
    editRow(1, QStringLiteral("Dois"));
    ds.Locate(QStringLiteral("ID"), 1);
    EXPECT_EQ(ds.GetUpdateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).OldValue().toString(), QStringLiteral("Alfa"))
        << "the old value is the database's, across several posts";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).NewValue().toString(), QStringLiteral("Dois"));
    appendRow(5, QStringLiteral("Novo"), 1);
    EXPECT_EQ(ds.GetUpdateStatus(), UpdateStatus::Inserted);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOME")).OldValue().isNull());
}

TEST_F(DatasetCachedUpdates, FailedApplyUndoesItsOwnWritesAndKeepsTheCacheForARetry)
{
    editRow(1, QStringLiteral("Alfa2"));
    appendRow(3, QStringLiteral("Dup"), 1); // the key exists: the insert fails after the update ran

    EXPECT_THROW(ds.ApplyUpdates(), DbError);
    EXPECT_EQ(tableRows(), original);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(ds.UpdatesPending());
    EXPECT_EQ(names(), (QStringList{"Alfa2", "Beta", "Gama", "Dup"}));

    ds.Last();
    ds.Edit();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    ds.Post();
    ds.ApplyUpdates();
    ds.CommitUpdates();
    EXPECT_EQ(tableRows(), (QStringList{"1:Alfa2:10.5", "2:Beta:20", "3:Gama:30.25", "9:Dup:1"}));
}

TEST_F(DatasetCachedUpdates, FailureInsideTheCallersTransactionUndoesOnlyTheApply)
{
    db->startTransaction();
    addItem(7, QStringLiteral("DoChamador"), 7);
    editRow(1, QStringLiteral("Alfa2"));
    appendRow(2, QStringLiteral("Dup"), 1);

    EXPECT_THROW(ds.ApplyUpdates(), DbError);
    EXPECT_TRUE(db->inTransaction()) << "the caller's transaction is the caller's to end";
    db->commit();
    EXPECT_EQ(tableRows(), (QStringList{"1:Alfa:10.5", "2:Beta:20", "3:Gama:30.25", "7:DoChamador:7"}));
}

TEST_F(DatasetCachedUpdates, CallerRollbackAfterApplyLeavesTheChangesPendingForARetry)
{
    editRow(2, QStringLiteral("Beta2"));
    db->startTransaction();
    ds.ApplyUpdates();
    db->rollback();
    EXPECT_EQ(tableRows(), original);
    ASSERT_TRUE(ds.UpdatesPending());

    ds.ApplyUpdates();
    ds.CommitUpdates();
    EXPECT_EQ(tableRows()[1], QStringLiteral("2:Beta2:20"));
}

TEST_F(DatasetCachedUpdates, StatementsOfCommentsOnlyKeepTheChangesInMemory)
{
    upd.ModifySQL.SetText(QStringLiteral("/* inserido para permitir alterar */"));
    upd.InsertSQL.SetText(QStringLiteral("/* inserido para permitir inserir */"));
    upd.DeleteSQL.SetText(QString());
    editRow(1, QStringLiteral("Memoria"));
    appendRow(8, QStringLiteral("Oito"), 8);
    deleteRow(3);
    ds.ApplyUpdates();
    ds.CommitUpdates();
    EXPECT_EQ(tableRows(), original);
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(names(), (QStringList{"Memoria", "Beta", "Oito"}));
}

TEST_F(DatasetCachedUpdates, RowChangedByAnotherSessionFailsTheUpdate)
{
    editRow(1, QStringLiteral("Alfa2"));
    Query::run(*db, QStringLiteral("DELETE ITEM WHERE ID = 1"));
    try {
        ds.ApplyUpdates();
        FAIL() << "applied";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Update failed"));
    }
    EXPECT_TRUE(ds.UpdatesPending());
}

TEST_F(DatasetCachedUpdates, StatementsSwappedAtRunTime)
{
    // The way a row is re-read without writing it: a modify statement that changes nothing.
    const QStringList kept = upd.ModifySQL.Lines();
    upd.ModifySQL.SetText(QStringLiteral("UPDATE ITEM SET NOME = NOME WHERE ID = :OLD_ID"));
    editRow(1, QStringLiteral("Lido"));
    ds.ApplyUpdates();
    ds.CommitUpdates();
    upd.ModifySQL.SetLines(kept);
    EXPECT_EQ(tableRows(), original);

    editRow(2, QStringLiteral("Gravado"));
    ds.ApplyUpdates();
    EXPECT_EQ(tableRows()[1], QStringLiteral("2:Gravado:20"));
}

TEST_F(DatasetCachedUpdates, UpdateStatementOfASubsetOfColumnsWritesOnlyThose)
{
    upd.ModifySQL.SetText(QStringLiteral("UPDATE ITEM SET NOME = :NOME WHERE ID = :OLD_ID"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Beta2"));
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(999);
    ds.Post();
    ds.ApplyUpdates();
    EXPECT_EQ(tableRows()[1], QStringLiteral("2:Beta2:20"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsFloat(), 999);
}

TEST_F(DatasetCachedUpdates, DeleteFindsTheRowByItsOriginalKey)
{
    editRow(3, QStringLiteral("Gama"), 30);
    deleteRow(30);
    ds.ApplyUpdates();
    EXPECT_EQ(tableRows(), (QStringList{"1:Alfa:10.5", "2:Beta:20"}));
}

TEST_F(DatasetCachedUpdates, RowInsertedAndDeletedInTheCacheNeverReachesTheDatabase)
{
    appendRow(6, QStringLiteral("Seis"), 6);
    deleteRow(6);
    EXPECT_FALSE(ds.UpdatesPending());
    upd.InsertSQL.SetText(QStringLiteral("INSERT INTO NAO_EXISTE VALUES (:ID)"));
    ds.ApplyUpdates();
    EXPECT_EQ(tableRows(), original);
}

TEST_F(DatasetCachedUpdates, ApplyPostsTheRecordBeingEditedFirst)
{
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Editado"));
    ds.ApplyUpdates();
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(tableRows()[0], QStringLiteral("1:Editado:10.5"));
}

TEST_F(DatasetCachedUpdates, CancelUpdatesBringsEveryRowBack)
{
    editRow(1, QStringLiteral("Alfa2"));
    appendRow(4, QStringLiteral("Delta"), 4);
    deleteRow(2);
    ds.Locate(QStringLiteral("ID"), 3);
    ds.CancelUpdates();
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Gama")) << "the cursor stays";
    EXPECT_EQ(names(), (QStringList{"Alfa", "Beta", "Gama"}));
}

TEST_F(DatasetCachedUpdates, RevertRecordUndoesOnlyTheCurrentRow)
{
    editRow(1, QStringLiteral("Alfa2"));
    editRow(2, QStringLiteral("Beta2"));
    ds.RevertRecord();
    EXPECT_EQ(names(), (QStringList{"Alfa2", "Beta", "Gama"}));
    appendRow(4, QStringLiteral("Delta"), 4);
    ds.RevertRecord();
    EXPECT_EQ(names(), (QStringList{"Alfa2", "Beta", "Gama"}));
    ds.ApplyUpdates();
    EXPECT_EQ(tableRows(), (QStringList{"1:Alfa2:10.5", "2:Beta:20", "3:Gama:30.25"}));
}

TEST_F(DatasetCachedUpdates, ParameterThatNamesNoFieldFailsNamingIt)
{
    upd.ModifySQL.SetText(QStringLiteral("UPDATE ITEM SET NOME = :NOMEX WHERE ID = :OLD_ID"));
    editRow(1, QStringLiteral("X"));
    try {
        ds.ApplyUpdates();
        FAIL() << "applied";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOMEX"))) << e.message().toStdString();
    }
    EXPECT_EQ(tableRows(), original);
}

TEST_F(DatasetCachedUpdates, PendingChangesWithoutAnUpdateObjectCannotBeApplied)
{
    ds.SetUpdateObject(nullptr);
    editRow(1, QStringLiteral("X"));
    EXPECT_THROW(ds.ApplyUpdates(), DbError);
    EXPECT_TRUE(ds.UpdatesPending());
}

TEST_F(DatasetCachedUpdates, RefreshIsRefusedWhileChangesArePending)
{
    editRow(1, QStringLiteral("X"));
    EXPECT_THROW(ds.Refresh(), DbError);
    EXPECT_EQ(names()[0], QStringLiteral("X"));
}

// The mark column of lists: ticking rows changes nothing that would be written back.
class DatasetLocalOnly : public DatasetCachedUpdates {
protected:
    void SetUp() override
    {
        DatasetCachedUpdates::SetUp();
        ds.SQL.SetText(QStringLiteral("SELECT 0 SEL, ID, NOME, VALOR FROM ITEM ORDER BY ID"));
        ds.Open();
        ds.FieldByName(QStringLiteral("SEL")).SetLocalOnly(true);
    }

    void tick()
    {
        ds.Edit();
        ds.FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
        ds.Post();
    }
};

TEST_F(DatasetLocalOnly, TickingRowsLeavesNothingPending)
{
    tick();
    ds.Next();
    tick();
    EXPECT_FALSE(ds.UpdatesPending());
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SEL")).AsInteger(), 1);
    EXPECT_EQ(ds.GetUpdateStatus(), UpdateStatus::Unmodified);
}

TEST_F(DatasetLocalOnly, ARowChangedBesidesItsMarkIsWrittenAndKeepsTheMark)
{
    tick();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Alfa2"));
    ds.Post();
    ds.ApplyUpdates();
    ds.CommitUpdates();
    EXPECT_EQ(tableRows()[0], QStringLiteral("1:Alfa2:10.5"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SEL")).AsInteger(), 1);
}

TEST_F(DatasetLocalOnly, MarksAreLostWhenTheListReopens)
{
    tick();
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SEL")).AsInteger(), 0);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("SEL")).LocalOnly()) << "the field keeps its settings";
}

// Without a cache, the update object writes each change as it is posted.
class DatasetDirectUpdates : public DatasetCachedUpdates {
protected:
    void SetUp() override
    {
        DatasetCachedUpdates::SetUp();
        ds.Close();
        ds.SetCachedUpdates(false);
        ds.Open();
    }
};

TEST_F(DatasetDirectUpdates, PostAndDeleteWriteAtOnce)
{
    editRow(2, QStringLiteral("Beta2"));
    appendRow(4, QStringLiteral("Delta"), 4);
    deleteRow(1);
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(tableRows(), (QStringList{"2:Beta2:20", "3:Gama:30.25", "4:Delta:4"}));
}

TEST_F(DatasetDirectUpdates, FailedPostKeepsTheRecordInEdit)
{
    ds.Edit();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(2);
    EXPECT_THROW(ds.Post(), DbError);
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_EQ(tableRows(), original);
}

// The same round trip on the ERP's schema, with the names written the Oracle way and the
// connection found by its database name.
TEST(DatasetOnTheSchema, CachedUpdatesRoundTripThroughTheUpdateObject)
{
    test::TestDatabase db;
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "ACME"}, {"UF", "SP"}});
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "BETA"}, {"UF", "RJ"}});
    UpdateSql upd;
    upd.ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIS.EMPRESA SET RAZAO_SOCIAL = :RAZAO_SOCIAL, UF = :UF WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"));
    upd.InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL, :UF)"));
    upd.DeleteSQL.SetText(QStringLiteral("DELETE ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"));
    Dataset ds;
    ds.SetDatabaseName(QStringLiteral("Data_Base"));
    ds.SQL.SetText(QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, UF FROM ZORVA_FIS.EMPRESA ORDER BY 1"));
    ds.SetCachedUpdates(true);
    ds.SetUpdateObject(&upd);
    ds.Open();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UF")).Size(), 2);

    ds.Edit();
    ds.FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetAsString(QStringLiteral("ACME LTDA"));
    ds.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("MGX"));
    ds.Post();
    ds.Next();
    ds.Delete();
    ds.AppendRecord({3, QStringLiteral("GAMA"), QStringLiteral("PR")});
    ds.ApplyUpdates();
    ds.CommitUpdates();

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT RAZAO_SOCIAL || '/' || UF FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")),
              QVariant(QStringLiteral("ACME LTDA/MG")));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA = 2")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA = 3 AND UF = 'PR'")), 1);
    EXPECT_FALSE(ds.UpdatesPending());
}

} // namespace
} // namespace zorva::db::dataset_test
