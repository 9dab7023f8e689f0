// States and the order of events of a dataset, operation by operation.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "main/CaseName.h"

#include <stdexcept>

namespace zorva::db::dataset_test {
namespace {

// Runs a space-separated list of operations on the fixture's dataset.
void run(Dataset& ds, const QString& ops)
{
    static int nextId = 100;
    for (const QString& op : ops.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (op == QLatin1String("open")) ds.Open();
        else if (op == QLatin1String("close")) ds.Close();
        else if (op == QLatin1String("first")) ds.First();
        else if (op == QLatin1String("last")) ds.Last();
        else if (op == QLatin1String("next")) ds.Next();
        else if (op == QLatin1String("prior")) ds.Prior();
        else if (op == QLatin1String("insert")) ds.Insert();
        else if (op == QLatin1String("append")) ds.Append();
        else if (op == QLatin1String("edit")) ds.Edit();
        else if (op == QLatin1String("post")) ds.Post();
        else if (op == QLatin1String("cancel")) ds.Cancel();
        else if (op == QLatin1String("delete")) ds.Delete();
        else if (op == QLatin1String("refresh")) ds.Refresh();
        else if (op == QLatin1String("set")) ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo"));
        else if (op == QLatin1String("setid")) ds.FieldByName(QStringLiteral("ID")).SetAsInteger(nextId++);
        else if (op == QLatin1String("locate2")) ds.Locate(QStringLiteral("ID"), 2);
        else if (op == QLatin1String("locate9")) ds.Locate(QStringLiteral("ID"), 9);
        else if (op == QLatin1String("emptysql")) ds.SQL.SetText(QStringLiteral("SELECT ID, NOME FROM ITEM WHERE ID < 0"));
        else if (op == QLatin1String("readonly")) ds.SetCachedUpdates(false);
        else throw std::logic_error("unknown operation " + op.toStdString());
    }
}

struct EventCase {
    const char* name;
    const char* setup;
    const char* ops;
    const char* events;
    DatasetState state;
};

class DatasetEventOrder : public DatasetFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(DatasetEventOrder, RaisesTheEventsInOrderAndEndsInTheState)
{
    const EventCase& c = GetParam();
    ds.SetCachedUpdates(true);
    QStringList log;
    recordEvents(ds, log);
    run(ds, QString::fromLatin1(c.setup));
    log.clear();
    run(ds, QString::fromLatin1(c.ops));
    EXPECT_EQ(log.join(QLatin1Char(' ')), QString::fromLatin1(c.events));
    EXPECT_EQ(ds.State(), c.state);
}

const EventCase kEventCases[] = {
    {"Open", "", "open", "BeforeOpen AfterOpen AfterScroll", DatasetState::Browse},
    {"OpenEmpty", "emptysql", "open", "BeforeOpen AfterOpen", DatasetState::Browse},
    {"Close", "open", "close", "BeforeClose AfterClose", DatasetState::Inactive},
    {"CloseWhileEditingDropsTheEdit", "open edit set", "close", "BeforeClose AfterClose", DatasetState::Inactive},
    {"Next", "open", "next", "BeforeScroll AfterScroll", DatasetState::Browse},
    {"NextOntoEof", "open last", "next", "BeforeScroll", DatasetState::Browse},
    {"NextFromLastRowSetsEof", "open next next", "next", "BeforeScroll AfterScroll", DatasetState::Browse},
    {"PriorAtBof", "open", "prior", "BeforeScroll", DatasetState::Browse},
    {"First", "open next", "first", "BeforeScroll AfterScroll", DatasetState::Browse},
    {"Last", "open", "last", "BeforeScroll AfterScroll", DatasetState::Browse},
    {"Insert", "open", "insert", "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll", DatasetState::Insert},
    {"AppendAndPost", "open", "append setid set post",
     "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforePost AfterPost", DatasetState::Browse},
    {"CancelInsert", "open insert", "cancel", "BeforeCancel AfterCancel", DatasetState::Browse},
    {"DeleteWhileInsertingCancels", "open insert", "delete", "BeforeCancel AfterCancel", DatasetState::Browse},
    {"Edit", "open", "edit", "BeforeEdit AfterEdit", DatasetState::Edit},
    {"EditWhileEditing", "open edit", "edit", "", DatasetState::Edit},
    {"EditAndPost", "open", "edit set post", "BeforeEdit AfterEdit BeforePost AfterPost", DatasetState::Browse},
    {"CancelEdit", "open edit set", "cancel", "BeforeCancel AfterCancel", DatasetState::Browse},
    {"CancelInBrowse", "open", "cancel", "", DatasetState::Browse},
    {"EditOnEmptyInserts", "emptysql open", "edit",
     "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll", DatasetState::Insert},
    {"Delete", "open", "delete", "BeforeDelete BeforeScroll AfterDelete AfterScroll", DatasetState::Browse},
    {"DeleteWhileEditing", "open edit set", "delete", "BeforeDelete BeforeScroll AfterDelete AfterScroll",
     DatasetState::Browse},
    {"ScrollPostsAModifiedEdit", "open edit set", "next", "BeforePost AfterPost BeforeScroll AfterScroll",
     DatasetState::Browse},
    {"ScrollCancelsAnUnmodifiedEdit", "open edit", "next", "BeforeCancel AfterCancel BeforeScroll AfterScroll",
     DatasetState::Browse},
    {"ScrollCancelsAnUntouchedInsert", "open insert", "first", "BeforeCancel AfterCancel BeforeScroll AfterScroll",
     DatasetState::Browse},
    {"InsertPostsTheRecordBeingInserted", "open insert setid set", "insert",
     "BeforePost AfterPost BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll", DatasetState::Insert},
    {"InsertWhileEditingPostsTheEdit", "open edit set", "append",
     "BeforePost AfterPost BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll", DatasetState::Insert},
    {"Refresh", "open", "refresh", "BeforeRefresh AfterRefresh", DatasetState::Browse},
    {"LocateFound", "open", "locate2", "BeforeScroll AfterScroll", DatasetState::Browse},
    {"LocateNotFound", "open", "locate9", "", DatasetState::Browse},
};

INSTANTIATE_TEST_SUITE_P(Operations, DatasetEventOrder, ::testing::ValuesIn(kEventCases),
                         zorva::test::CaseName());

struct ErrorCase {
    const char* name;
    const char* setup;
    const char* op;
    const char* message;
};

class DatasetRefusedOperation : public DatasetFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DatasetRefusedOperation, RaisesAndKeepsTheState)
{
    const ErrorCase& c = GetParam();
    ds.SetCachedUpdates(true);
    run(ds, QString::fromLatin1(c.setup));
    const DatasetState before = ds.State();
    try {
        run(ds, QString::fromLatin1(c.op));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Q_Item: "))) << e.message().toStdString();
    }
    EXPECT_EQ(ds.State(), before);
}

const ErrorCase kErrorCases[] = {
    {"PostInBrowse", "open", "post", "Dataset not in edit or insert mode"},
    {"SetFieldInBrowse", "open", "set", "Dataset not in edit or insert mode"},
    {"DeleteOnEmpty", "emptysql open", "delete", "Cannot perform this operation on an empty dataset"},
    {"EditClosed", "", "edit", "Cannot perform this operation on a closed dataset"},
    {"NextClosed", "", "next", "Cannot perform this operation on a closed dataset"},
    {"EditWithoutCacheOrUpdateObject", "readonly open", "edit", "Cannot modify a read-only dataset"},
    {"InsertWithoutCacheOrUpdateObject", "readonly open", "insert", "Cannot modify a read-only dataset"},
};

INSTANTIATE_TEST_SUITE_P(Operations, DatasetRefusedOperation, ::testing::ValuesIn(kErrorCases),
                         zorva::test::CaseName());

class DatasetHandlers : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        ds.SetCachedUpdates(true);
        ds.Open();
    }
};

TEST_F(DatasetHandlers, RefusedBeforeInsertLeavesTheDatasetAsItWas)
{
    ds.Next();
    ds.BeforeInsert = [](Dataset&) { throw std::runtime_error("no"); };
    EXPECT_THROW(ds.Insert(), std::runtime_error);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.UpdatesPending());
}

TEST_F(DatasetHandlers, FailedNewRecordRemovesTheRowAndReturnsToTheFormerOne)
{
    ds.Next();
    ds.OnNewRecord = [](Dataset& d) {
        d.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Meio"));
        throw std::runtime_error("no");
    };
    EXPECT_THROW(ds.Append(), std::runtime_error);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(names(), (QStringList{"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
}

TEST_F(DatasetHandlers, DefaultsOfNewRecordDoNotCountAsAChange)
{
    ds.OnNewRecord = [](Dataset& d) {
        d.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Padrão"));
        d.FieldByName(QStringLiteral("OBS")).SetAsString(QStringLiteral("texto padrão"));
    };
    ds.Insert();
    EXPECT_FALSE(ds.Modified());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("OBS")).Modified()) << "a memo the handler filled";
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Padrão"));
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(7);
    EXPECT_TRUE(ds.Modified());
    ds.FieldByName(QStringLiteral("OBS")).SetAsString(QStringLiteral("outro"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("OBS")).Modified());
}

TEST_F(DatasetHandlers, RefusedBeforePostKeepsTheEditWithItsValues)
{
    ds.BeforePost = [](Dataset&) { throw std::runtime_error("regra"); };
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo"));
    EXPECT_THROW(ds.Post(), std::runtime_error);
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Novo"));
    EXPECT_FALSE(ds.UpdatesPending());
}

TEST_F(DatasetHandlers, AfterPostMayEditAndPostAgain)
{
    int posts = 0;
    ds.AfterPost = [&posts](Dataset& d) {
        if (++posts > 1)
            return;
        d.Edit();
        d.FieldByName(QStringLiteral("VALOR")).SetAsFloat(99);
        d.Post();
    };
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo"));
    ds.Post();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Novo"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).AsFloat(), 99);
}

TEST_F(DatasetHandlers, ChainedHandlersRunInOrderAndMayBeReplaced)
{
    QStringList log;
    Dataset::Chain(ds.AfterInsert, [&log](Dataset&) { log << "first"; });
    Dataset::Chain(ds.AfterInsert, [&log](Dataset& d) {
        log << "second:" + QString::number(int(d.State()));
    });
    ds.Append();
    EXPECT_EQ(log, (QStringList{"first", "second:" + QString::number(int(DatasetState::Insert))}));
    ds.Cancel();

    log.clear();
    ds.AfterInsert = [&log](Dataset&) { log << "replaced"; };
    ds.Append();
    EXPECT_EQ(log, QStringList{"replaced"});
}

TEST_F(DatasetHandlers, CancelOfAnInsertReturnsToTheRowThatWasCurrent)
{
    ds.Next();
    ds.Append();
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Beta"));
    ds.Insert();
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Beta"));
}

TEST_F(DatasetHandlers, InsertPlacesTheRowBeforeTheCurrentOneAndAppendAtTheEnd)
{
    ds.Next();
    ds.Insert();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Antes"));
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    ds.First();
    ds.Append();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Fim"));
    ds.Post();
    EXPECT_EQ(names(), (QStringList{"Alfa", "Antes", "Beta", "Gama", "Fim"}));
    EXPECT_EQ(ds.RecNo(), 5);
}

TEST_F(DatasetHandlers, EofAndBofFollowTheClassicWalk)
{
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    int seen = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        ++seen;
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(ds.RecNo(), 3); // the cursor stays on the last row
    ds.Prior();
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.MoveBy(-5), -1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
}

} // namespace
} // namespace zorva::db::dataset_test
