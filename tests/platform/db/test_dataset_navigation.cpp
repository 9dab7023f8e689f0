// Finding rows, bookmarks, filters, data sources and master-detail.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "main/CaseName.h"

namespace zorva::db::dataset_test {
namespace {

// Opens the three-row dataset with cached updates on, so what the tests post or delete through it
// stays in the cache. The table itself changes only through the separate Query::run statements
// some tests make.
class DatasetNavigation : public DatasetFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it makes the connection and sets the SQL that Open
        // runs.
        DatasetFixture::SetUp();
        ds.SetCachedUpdates(true);
        ds.Open();
    }
    // The ID tells which row the cursor is on: in the freshly opened view IDs 1, 2 and 3 sit at
    // positions 1, 2 and 3.
    qint64 currentId() { return ds.FieldByName(QStringLiteral("ID")).AsInteger(); }
};

struct LocateCase {
    const char* name;
    const char* keys;
    // One plain value for a single key; for keys joined by semicolons, a QVariantList with the
    // values in the same order as the keys.
    QVariant values;
    LocateOptions options;
    int foundId; // 0: not found
};

// Each case runs as a test of its own, on a new database and a newly opened dataset.
class DatasetLocate : public DatasetNavigation, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(DatasetLocate, FindsTheFirstMatchingRow)
{
    const LocateCase& c = GetParam();
    // Starting on the last row shows that the search covers the rows before the cursor too: "Beta"
    // is found at ID 2 from ID 3. It also makes 3 the ID to expect after a failure.
    ds.Last();
    const bool found = ds.Locate(QString::fromLatin1(c.keys), c.values, c.options);
    EXPECT_EQ(found, c.foundId != 0);
    EXPECT_EQ(currentId(), c.foundId ? c.foundId : 3) << "a failed locate does not move";
}

// The lower case "nome" still finds the field, whatever the options say about values. DATA is
// never filled by addItem, so it is null in all three rows and a null key stops at the first, ID
// 1.
const LocateCase kLocates[] = {
    {"ExactText", "NOME", QStringLiteral("Beta"), 0, 2},
    {"TextIsCaseSensitive", "NOME", QStringLiteral("beta"), 0, 0},
    {"CaseInsensitive", "nome", QStringLiteral("beta"), LocateCaseInsensitive, 2},
    {"PartialKey", "NOME", QStringLiteral("Ga"), LocatePartialKey, 3},
    {"PartialIsNotExact", "NOME", QStringLiteral("Ga"), 0, 0},
    {"NumberGivenAsText", "VALOR", QStringLiteral("20"), 0, 2},
    {"Float", "VALOR", 30.25, 0, 3},
    {"TwoKeys", "ID;NOME", QVariantList{2, QStringLiteral("Beta")}, 0, 2},
    {"TwoKeysOneDiffers", "ID;NOME", QVariantList{2, QStringLiteral("Gama")}, 0, 0},
    {"NullMatchesNull", "DATA", QVariant(), 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, DatasetLocate, ::testing::ValuesIn(kLocates),
                         zorva::test::CaseName());

TEST_F(DatasetNavigation, LocateOfAnUnknownFieldRaisesNamingIt)
{
    // Caught by hand instead of with EXPECT_THROW because the message must be read; FAIL covers
    // the case where nothing is thrown.
    try {
        ds.Locate(QStringLiteral("CODIGO"), 1);
        FAIL() << "located";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'CODIGO'")));
    }
}

TEST_F(DatasetNavigation, LookupReadsWithoutMoving)
{
    // Moves to ID 2, a row none of the lookups below asks for, so a lookup that moved the cursor
    // would show in the last check.
    ds.Next();
    EXPECT_EQ(ds.Lookup(QStringLiteral("ID"), 3, QStringLiteral("NOME")).toString(), QStringLiteral("Gama"));
    // Several result fields come back as a list in the order they were named; a single one comes
    // back as the plain value, and no matching row gives null.
    EXPECT_EQ(ds.Lookup(QStringLiteral("ID"), 1, QStringLiteral("NOME;VALOR")).toList(),
              (QVariantList{QStringLiteral("Alfa"), 10.5}));
    EXPECT_TRUE(ds.Lookup(QStringLiteral("ID"), 9, QStringLiteral("NOME")).isNull());
    EXPECT_EQ(currentId(), 2);
}

TEST_F(DatasetNavigation, BookmarkFindsItsRowWhateverMovesAroundIt)
{
    ds.Locate(QStringLiteral("ID"), 3);
    const Bookmark gama = ds.GetBookmark();
    ds.First();
    const Bookmark alfa = ds.GetBookmark();
    // The new row goes in before Alfa, the current row. Gama moves from position 3 to 4, yet its
    // bookmark still leads to ID 3.
    ds.Insert();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Zero"));
    ds.Post();
    ds.GotoBookmark(gama);
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(ds.RecNo(), 4);
    // Bookmarks compare by place in the view: Alfa is now at 2 and Gama at 4, so the result is
    // negative.
    EXPECT_LT(ds.CompareBookmarks(alfa, gama), 0);
    EXPECT_EQ(ds.CompareBookmarks(gama, gama), 0);

    // The cursor is on Gama, so only that row's bookmark goes stale; going to it throws instead of
    // landing on a neighbour.
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(gama));
    EXPECT_THROW(ds.GotoBookmark(gama), DbError);
    EXPECT_TRUE(ds.BookmarkValid(alfa));
}

TEST_F(DatasetNavigation, RecNoMovesTheCursor)
{
    // Record numbers count from 1, unlike the row indexes RowValue and RowBookmark take, which
    // count from 0.
    ds.SetRecNo(3);
    EXPECT_EQ(currentId(), 3);
    ds.SetRecNo(1);
    EXPECT_EQ(currentId(), 1);
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(DatasetNavigation, RowsReadInViewOrderShowTheEditInProgress)
{
    const int nome = ds.FieldByName(QStringLiteral("NOME")).Index();
    ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Editando"));
    EXPECT_EQ(ds.RowValue(0, nome).toString(), QStringLiteral("Alfa"));
    // Index 1 is the row being edited: its text is seen before any Post, and reading rows by index
    // leaves the cursor where it was.
    EXPECT_EQ(ds.RowValue(1, nome).toString(), QStringLiteral("Editando"));
    EXPECT_EQ(ds.RowBookmark(1), ds.GetBookmark());
}

TEST_F(DatasetNavigation, FilterHidesRowsAndRowsLeaveWhenTheyStopMatching)
{
    // The filter reads the tested row through the dataset's own fields. With a limit of 15, Alfa
    // (10.5) is hidden while Beta (20) and Gama (30.25) stay.
    ds.SetOnFilterRecord([](Dataset& d) { return d.FieldByName(QStringLiteral("VALOR")).AsFloat() > 15; });
    ds.SetFiltered(true);
    EXPECT_EQ(names(), (QStringList{"Beta", "Gama"}));
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_FALSE(ds.Locate(QStringLiteral("ID"), 1));

    ds.First();
    ds.Edit();
    // 1 is below the limit, so posting takes Beta out of the view and the cursor lands on Gama, ID
    // 3.
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(1);
    ds.Post();
    EXPECT_EQ(names(), QStringList{"Gama"});
    EXPECT_EQ(currentId(), 3);

    ds.SetFiltered(false);
    EXPECT_EQ(names(), (QStringList{"Alfa", "Beta", "Gama"}));
}

TEST_F(DatasetNavigation, RefreshRecordReadsTheRowAgainWithoutLeavingAChange)
{
    ds.Next();
    Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'Outro' WHERE ID = 2"));
    EXPECT_TRUE(ds.RefreshRecord(QStringLiteral("ID")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Outro"));
    // The old value is the new text too: the row as read again becomes the base for later changes,
    // so nothing is left pending.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).OldValue().toString(), QStringLiteral("Outro"));
    EXPECT_FALSE(ds.UpdatesPending());

    Query::run(*db, QStringLiteral("DELETE ITEM WHERE ID = 2"));
    // With the row gone from the table there is nothing to read, which is reported as false, not
    // as an exception.
    EXPECT_FALSE(ds.RefreshRecord(QStringLiteral("ID")));
}

// A key edited in the cache is not yet the row's key in the table: the row is found by the key it
// was read with, and read again whole (the edit dropped).
TEST_F(DatasetNavigation, RefreshRecordAfterACachedEditOfTheKeyFindsTheRowByItsOriginalKey)
{
    ds.Next();
    ds.Edit();
    // After Post the cache holds 20 while the table still holds 2; a search for 20 would find no
    // row.
    ds.FieldByName(QStringLiteral("ID")).SetValue(20);
    ds.FieldByName(QStringLiteral("NOME")).SetValue(QStringLiteral("Editado"));
    ds.Post();
    Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'Outro' WHERE ID = 2"));
    EXPECT_TRUE(ds.RefreshRecord(QStringLiteral("ID")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Outro"));
    EXPECT_FALSE(ds.UpdatesPending());
}

TEST_F(DatasetNavigation, RefreshReadsAgainAndStaysOnTheSamePosition)
{
    ds.Next();
    Query::run(*db, QStringLiteral("UPDATE ITEM SET NOME = 'Outro' WHERE ID = 2"));
    ds.Refresh();
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Outro"));
}

// Records what a control would hear.
class RecordingLink : public DataLink {
public:
    QStringList log;
    void ActiveChanged() override { log << (Active() ? "active" : "inactive"); }
    void EditingChanged() override { log << (Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { log << "dataset"; }
    void DataSetScrolled(int distance) override { log << "scrolled " + QString::number(distance); }
    void LayoutChanged() override { log << "layout"; }
    // A null field means the whole record changed, logged as "*".
    void RecordChanged(Field* field) override { log << "record " + (field ? field->FieldName() : QString("*")); }
    void UpdateData() override { log << "update"; }
    void FocusControl(Field* field) override { log << "focus " + field->FieldName(); }
};

class DatasetSources : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        ds.SetCachedUpdates(true);
        // Both ends are joined while the dataset is still closed, so its opening is the first
        // thing the link hears.
        source.SetDataSet(&ds);
        link.SetDataSource(&source);
    }
    DataSource source;
    RecordingLink link;
};

TEST_F(DatasetSources, LinksHearWhatHappensToTheDataset)
{
    ds.Open();
    ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo"));
    ds.Post();
    ds.FieldByName(QStringLiteral("NOME")).SetVisible(false);
    ds.Close();
    // Post logs "update" before "browsing": controls are asked for their data before they hear
    // that editing has ended.
    EXPECT_EQ(link.log, (QStringList{"active", "scrolled 1", "editing", "record *", "record NOME", "update",
                                     "browsing", "dataset", "layout", "inactive"}));
}

TEST_F(DatasetSources, DataChangeTellsWhichFieldChanged)
{
    QStringList changes;
    source.OnDataChange = [&changes](DataSource&, Field* f) { changes << (f ? f->FieldName() : QString("*")); };
    int stateChanges = 0;
    source.OnStateChange = [&stateChanges](DataSource&) { ++stateChanges; };
    ds.Open();
    ds.Edit();
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(1);
    ds.Cancel();
    EXPECT_EQ(changes, (QStringList{"*", "VALOR", "*"}));
    // Three changes of state: open to browsing, browsing to editing, and back to browsing on
    // Cancel. Setting the field is not one.
    EXPECT_EQ(stateChanges, 3);
}

TEST_F(DatasetSources, DisabledControlsHearNothingUntilEnabledAgain)
{
    ds.Open();
    link.log.clear();
    ds.DisableControls();
    // Disabling nests: after two calls the first EnableControls is still silent, and the second
    // sends a single "dataset" for the move, the edit and the post together.
    ds.DisableControls();
    ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("X"));
    ds.Post();
    ds.EnableControls();
    EXPECT_TRUE(link.log.isEmpty());
    ds.EnableControls();
    EXPECT_EQ(link.log, QStringList{"dataset"});
}

TEST_F(DatasetSources, ClosingWhileDisabledIsStillHeard)
{
    ds.Open();
    link.log.clear();
    ds.DisableControls();
    ds.Close();
    ds.Open();
    ds.EnableControls();
    // Closing and reopening is not folded into one "dataset": the link must hear both, in that
    // order.
    EXPECT_EQ(link.log, (QStringList{"inactive", "active"}));
}

TEST_F(DatasetSources, FailedRequiredCheckAsksForTheFieldsControl)
{
    ds.Open();
    // The column itself allows nulls, so it is this setting that makes Post refuse the cleared
    // field.
    ds.FieldByName(QStringLiteral("NOME")).SetRequired(true);
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).Clear();
    link.log.clear();
    EXPECT_THROW(ds.Post(), DbError);
    EXPECT_EQ(link.log.last(), QStringLiteral("focus NOME"));
}

TEST_F(DatasetSources, LinkEditsThroughAnAutoEditSourceOnly)
{
    ds.Open();
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    // Ends the edit, so that the next link.Edit() starts from browsing and its refusal can be seen
    // in the state.
    ds.Cancel();
    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(ds.State(), DatasetState::Browse);
}

// A detail of ITEM: its notes, by the master's ID.
class DatasetMasterDetail : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        db->execute(QStringLiteral("CREATE TABLE NOTA (ID NUMBER(10), TEXTO VARCHAR2(20))"));
        Query::run(*db, QStringLiteral("INSERT INTO NOTA VALUES (1, 'a1')"));
        Query::run(*db, QStringLiteral("INSERT INTO NOTA VALUES (1, 'a2')"));
        Query::run(*db, QStringLiteral("INSERT INTO NOTA VALUES (2, 'b1')"));
        ds.SetCachedUpdates(true);
        masterSource.SetDataSet(&ds);
        detail.SetConnection(db.get());
        detail.SetCachedUpdates(true);
        // The parameter has the name of the master's ID field, and that is how it gets its value.
        // The notes are two for ID 1, one for ID 2 and none for ID 3.
        detail.SQL.SetText(QStringLiteral("SELECT ID, TEXTO FROM NOTA WHERE ID = :ID ORDER BY TEXTO"));
        detail.SetMasterSource(&masterSource);
        // The master opens first, so the detail already has a current row, ID 1, to take its
        // parameter from.
        ds.Open();
        detail.Open();
    }

    // Walks the detail to its end and leaves the cursor there, unlike the fixture's names(), which
    // goes back to its row.
    QStringList notes()
    {
        QStringList out;
        for (detail.First(); !detail.Eof(); detail.Next())
            out << detail.FieldByName(QStringLiteral("TEXTO")).AsString();
        return out;
    }

    DataSource masterSource;
    Dataset detail;
};

TEST_F(DatasetMasterDetail, DetailFollowsTheMastersRow)
{
    EXPECT_EQ(notes(), (QStringList{"a1", "a2"}));
    ds.Next();
    EXPECT_EQ(notes(), QStringList{"b1"});
    ds.Next();
    EXPECT_TRUE(notes().isEmpty());
}

TEST_F(DatasetMasterDetail, EditingTheMastersOtherFieldsKeepsTheDetailsChanges)
{
    detail.Edit();
    detail.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("mudado"));
    detail.Post();
    // The master's ID stays 1, so the detail has no reason to be read again, and its change, held
    // only in the cache, must still be pending.
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Alfa2"));
    ds.Post();
    EXPECT_TRUE(detail.UpdatesPending());
}

TEST_F(DatasetMasterDetail, MasterLeavingItsRowPostsTheDetailFirst)
{
    // The detail is still being edited when the master moves on. AfterPost sets the flag, so an
    // edit merely cancelled would fail the test.
    detail.Edit();
    detail.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("mudado"));
    bool postedBeforeReopen = false;
    detail.AfterPost = [&postedBeforeReopen](Dataset&) { postedBeforeReopen = true; };
    ds.Next();
    EXPECT_TRUE(postedBeforeReopen);
    EXPECT_EQ(detail.State(), DatasetState::Browse);
}

TEST_F(DatasetMasterDetail, ParameterSetByTheCallerIsNotTakenFromTheMaster)
{
    // The lower case name finds :ID. Once set here the value stays 2, through the reopening and
    // the master's moves.
    detail.ParamByName(QStringLiteral("id")).SetAsInteger(2);
    detail.Close();
    detail.Open();
    EXPECT_EQ(notes(), QStringList{"b1"});
    ds.Next();
    // The master is now on ID 3, which has no notes: a detail that followed it would be empty.
    ds.Next();
    EXPECT_EQ(notes(), QStringList{"b1"});
}

} // namespace
} // namespace zorva::db::dataset_test
