// The statement text and its parameters, and the in-memory dataset.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "platform/db/MemDataset.h"
#include "main/CaseName.h"

namespace zorva::db::dataset_test {
namespace {

// Checks the statement text of a dataset, the parameters read out of it, and a dataset held wholly
// in memory. The first tests work on SqlText and Params alone, with no database: fragments are
// switched by rewriting comment marks, and lines are searched and replaced one at a time. The
// fixture-based tests then follow the path from text to parameters to bound values to rows: an
// edit of the text closes an open dataset and parses the names again, so values are set after the
// text and before Open or ExecSQL. The last tests declare fields, create the dataset and then move
// through its rows.
struct FragmentCase {
    const char* name;
    const char* fragment;
    bool on;
    const char* before;
    const char* after;
};

// Runs the one test body over the table below. Each row gives the text before and after, so a
// switch that should change nothing is written with equal texts, as in AlreadyOn and Absent.
class SqlFragments : public ::testing::TestWithParam<FragmentCase> {};

// The expected text is compared whole, which also shows that line breaks and neighbouring SQL are
// left as they were.
TEST_P(SqlFragments, SwitchesEveryOccurrenceOfTheNamedFragment)
{
    const FragmentCase& c = GetParam();
    SqlText sql;
    sql.SetText(QString::fromUtf8(c.before));
    sql.SwitchFragment(QString::fromUtf8(c.fragment), c.on);
    EXPECT_EQ(sql.Text(), QString::fromUtf8(c.after));
}

// Off, a fragment is a single comment from the opening (R) mark to the closing one, and its
// parameter carries two colons. On, the marks become two closed comments, (I) before and (F)
// after, so the SQL between them is live and ::ID turns into :ID. Switching off has to restore the
// doubled colon exactly, or the text would not survive a round trip.
const FragmentCase kFragments[] = {
    {"On", "CRITERIO-00", true,
     "SELECT * FROM T\nWHERE 1 = 1\n/*CRITERIO-00(R) AND ID = ::ID CRITERIO-00(R)*/\n",
     "SELECT * FROM T\nWHERE 1 = 1\n/*CRITERIO-00(I)*/ AND ID = :ID /*CRITERIO-00(F)*/\n"},
    {"Off", "CRITERIO-00", false,
     "SELECT * FROM T\nWHERE 1 = 1\n/*CRITERIO-00(I)*/ AND ID = :ID /*CRITERIO-00(F)*/\n",
     "SELECT * FROM T\nWHERE 1 = 1\n/*CRITERIO-00(R) AND ID = ::ID CRITERIO-00(R)*/\n"},
    {"AlreadyOn", "CRITERIO-00", true, "WHERE 1 = 1 /*CRITERIO-00(I)*/ AND ID = :ID /*CRITERIO-00(F)*/\n",
     "WHERE 1 = 1 /*CRITERIO-00(I)*/ AND ID = :ID /*CRITERIO-00(F)*/\n"},
    {"Absent", "CRITERIO-01", true, "WHERE 1 = 1 /*CRITERIO-00(R) AND ID = ::ID CRITERIO-00(R)*/\n",
     "WHERE 1 = 1 /*CRITERIO-00(R) AND ID = ::ID CRITERIO-00(R)*/\n"},
    {"EveryOccurrence", "C", true, "/*C(R) A = ::A C(R)*/ UNION /*C(R) B = ::A C(R)*/\n",
     "/*C(I)*/ A = :A /*C(F)*/ UNION /*C(I)*/ B = :A /*C(F)*/\n"},
    {"OverSeveralLines", "C", true, "/*C(R)\nAND A = ::A\nC(R)*/\nORDER BY 1\n",
     "/*C(I)*/\nAND A = :A\n/*C(F)*/\nORDER BY 1\n"},
    {"OtherFragmentsUntouched", "A", true, "/*A(R) X = ::X A(R)*/ /*B(R) Y = ::Y B(R)*/\n",
     "/*A(I)*/ X = :X /*A(F)*/ /*B(R) Y = ::Y B(R)*/\n"},
};

INSTANTIATE_TEST_SUITE_P(Fragments, SqlFragments, ::testing::ValuesIn(kFragments),
                         zorva::test::CaseName());

TEST(SqlLines, ReplaceWorksLineByLineAndMarkersAreFoundByLine)
{
    SqlText sql;
    sql.SetText(QStringLiteral("SELECT * FROM T\r\nWHERE A = 1 /*FILTRO*/\r\n/* Clausula WHERE */\r\n"
                               "/* Clausula ORDER BY */\r\nORDER BY 1\r\n"));
    EXPECT_EQ(sql.Count(), 5);
    sql.ReplaceInLines(QStringLiteral("/*FILTRO*/"), QStringLiteral("AND B = 2"));
    EXPECT_EQ(sql[1], QStringLiteral("WHERE A = 1 AND B = 2"));
    sql.ReplaceInLines(QStringLiteral("T\nWHERE"), QStringLiteral("X")); // split over two lines: not found
    EXPECT_EQ(sql[0], QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(sql.LastIndexOfLineContaining(QStringLiteral("/* Clausula ORDER BY */")), 3);
    EXPECT_EQ(sql.IndexOfLineContaining(QStringLiteral("/* Clausula"), 3), 3);
    // A text that is on no line gives -1.
    EXPECT_EQ(sql.LastIndexOfLineContaining(QStringLiteral("GROUP BY")), -1);
}

// The quoted ':NAO', the ::ID inside the block comment and :NAO2 after the dashes are passed over.
// The three spellings of hoje fold into one HOJE, and names come in the order of their first
// appearance, so HOJE stands before ID2.
TEST(SqlParams, NamesAreFoundOnceUpperCasedOutsideTextsAndComments)
{
    EXPECT_EQ(Params::ParseNames(QStringLiteral(
                  "SELECT ':NAO' X FROM T WHERE A = :hoje AND B >= :Hoje /*C(R) ::ID C(R)*/ AND C = :ID2 -- :NAO2\n"
                  "UNION SELECT 1 FROM U WHERE D = :HOJE")),
              (QStringList{"HOJE", "ID2"}));
}

class DatasetStatement : public DatasetFixture {};

TEST_F(DatasetStatement, ParameterIsBoundAtEveryOccurrenceAndAcrossUnionBranches)
{
    ds.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :ID\nUNION ALL\n"
                                  "SELECT NOME || '!' FROM ITEM WHERE ID = :id + 1"));
    // One value set under a third spelling serves :ID and :id alike: the first branch reads ID = 1
    // and gives Alfa, the second ID = 1 + 1 and gives Beta!.
    ds.ParamByName(QStringLiteral("Id")).SetAsInteger(1);
    ds.Open();
    EXPECT_EQ(names(), (QStringList{"Alfa", "Beta!"}));
}

TEST_F(DatasetStatement, ChangingTheTextClosesTheDatasetAndKeepsParametersOfTheSameName)
{
    ds.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :ID"));
    ds.ParamByName(QStringLiteral("ID")).SetAsInteger(2);
    ds.Open();
    // Adding a line parses the names again. ID is in both texts, so its type and its value 2 carry
    // over, while NOME appears as a new parameter.
    ds.SQL.Add(QStringLiteral("AND NOME <> :NOME"));
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.GetParams().Names(), (QStringList{"ID", "NOME"}));
    EXPECT_EQ(ds.ParamByName(QStringLiteral("ID")).DataType(), FieldType::Integer);
    EXPECT_EQ(ds.ParamByName(QStringLiteral("ID")).AsInteger(), 2);
    // An unknown name throws instead of creating a parameter, so a misspelt name cannot pass
    // unnoticed.
    EXPECT_THROW(ds.ParamByName(QStringLiteral("OUTRO")), DbError);
}

TEST_F(DatasetStatement, ParametersKeptAndGivenBackWithTheirTypes)
{
    ds.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM WHERE ID >= :DE AND NOME <> :NOME"));
    ds.ParamByName(QStringLiteral("DE")).SetAsFloat(2);
    ds.ParamByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Gama"));
    // Kept as a value, not a reference: the text changes below alter the dataset's own parameters,
    // and the copy must still hold 2 and Gama afterwards.
    const Params kept = ds.GetParams();
    const QStringList designSql = ds.SQL.Lines();

    ds.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM"));
    ds.SQL.SetLines(designSql);
    // The text in between names no parameters, so there is nothing to carry over by name. The
    // values are given back after the old lines are restored, when DE and NOME exist again; ID >=
    // 2 leaves Beta and Gama, and NOME <> 'Gama' leaves Beta.
    ds.GetParams().AssignValues(kept);
    EXPECT_EQ(ds.ParamByName(QStringLiteral("NOME")).DataType(), FieldType::String);
    ds.Open();
    EXPECT_EQ(names(), QStringList{"Beta"});
}

TEST_F(DatasetStatement, DateParameterComparesWithDateColumns)
{
    // The row's date equals the bound day, so a parameter stored in another form than the column,
    // or with a time after midnight, would lose Beta.
    Query::run(*db, QStringLiteral("UPDATE ITEM SET DATA = TO_DATE('10/01/2024','DD/MM/YYYY') WHERE ID = 2"));
    ds.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM WHERE DATA >= :HOJE"));
    ds.ParamByName(QStringLiteral("HOJE")).SetAsDate(QDate(2024, 1, 10));
    ds.Open();
    EXPECT_EQ(names(), QStringList{"Beta"});
}

TEST_F(DatasetStatement, SwitchedOffFragmentMakesNoParameterAndSwitchedOnOneDoes)
{
    ds.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM WHERE 1 = 1\n"
                                  "/*CRITERIO-00(R) AND ID = ::ID CRITERIO-00(R)*/\nORDER BY ID"));
    // The whole fragment is a comment while it is off, so ID is not a parameter and the statement
    // opens with nothing bound, giving all three rows.
    EXPECT_EQ(ds.GetParams().Count(), 0);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.SQL.SwitchFragment(QStringLiteral("CRITERIO-00"), true);
    // Works only after the switch, which has brought :ID into the live text; before it the name
    // would be unknown.
    ds.ParamByName(QStringLiteral("ID")).SetAsInteger(3);
    ds.Open();
    EXPECT_EQ(names(), QStringList{"Gama"});
}

TEST_F(DatasetStatement, OneDatasetTakesAnothersText)
{
    Dataset other;
    other.SQL.SetText(QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :ID"));
    ds.Open();
    // Assigning the text must count as an edit of the receiving dataset: it closes and reads its
    // own parameters from the new text.
    ds.SQL = other.SQL;
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.SQL.Text(), other.SQL.Text());
    EXPECT_EQ(ds.GetParams().Names(), QStringList{"ID"});
}

TEST_F(DatasetStatement, ExecSqlRunsWithParametersAndCountsRows)
{
    ds.SQL.SetText(QStringLiteral("UPDATE ITEM SET VALOR = :VALOR WHERE ID > :ID"));
    ds.ParamByName(QStringLiteral("VALOR")).SetAsFloat(1);
    ds.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
    ds.ExecSQL();
    // ID > 1 matches rows 2 and 3; row 1 keeps its 10.5, as the table listing below confirms.
    EXPECT_EQ(ds.RowsAffected(), 2);
    EXPECT_EQ(tableRows(), (QStringList{"1:Alfa:10.5", "2:Beta:1", "3:Gama:1"}));
}

TEST_F(DatasetStatement, ConnectionFoundByDatabaseName)
{
    db->setName(QStringLiteral("Data_Base"));
    Dataset named;
    // No connection is handed to this dataset: it is found by name, and the different letter case
    // of the two names must not matter.
    named.SetDatabaseName(QStringLiteral("DATA_BASE"));
    named.SQL.SetText(QStringLiteral("SELECT COUNT(*) N FROM ITEM"));
    named.Open();
    EXPECT_EQ(named.FieldByName(QStringLiteral("N")).AsInteger(), 3);
}

TEST(MemDatasetTest, DeclaredFieldsRowsInMemoryAndNothingPending)
{
    MemDataset mem;
    mem.AddField(QStringLiteral("Cep"), FieldType::String, 9);
    mem.AddField(QStringLiteral("Municipio"), FieldType::String, 100);
    mem.CreateDataSet();
    // The postal code has 12 characters in a field declared with 9, so it is cut to 01310-100 when
    // read back below, without an error.
    mem.AppendRecord({QStringLiteral("01310-100123"), QStringLiteral("São Paulo")});
    mem.AppendRecord({QStringLiteral("20040-020"), QStringLiteral("Rio de Janeiro")});
    EXPECT_EQ(mem.RecordCount(), 2);
    EXPECT_FALSE(mem.UpdatesPending());
    mem.First();
    EXPECT_EQ(mem.FieldByName(QStringLiteral("CEP")).AsString(), QStringLiteral("01310-100"));
    // After the delete the cursor stands on the following record, so the next read needs no move.
    mem.Delete();
    EXPECT_EQ(mem.FieldByName(QStringLiteral("Municipio")).AsString(), QStringLiteral("Rio de Janeiro"));
    // Removes the rows but leaves the dataset open with its fields, ready for new records.
    mem.EmptyTable();
    EXPECT_TRUE(mem.IsEmpty());
    EXPECT_TRUE(mem.Active());
}

TEST(MemDatasetTest, FieldsNamedAtRunTime)
{
    MemDataset mem;
    mem.AddField(QStringLiteral("A"), FieldType::String, 5);
    mem.CreateDataSet();
    // The fields are replaced while the dataset is closed, and CreateDataSet is called again to
    // build it from the new list.
    mem.Close();
    mem.DeleteFields();
    mem.AddField(QStringLiteral("CAMPO1"), FieldType::Integer);
    mem.AddField(QStringLiteral("CAMPO2"), FieldType::String, 20);
    mem.CreateDataSet();
    EXPECT_EQ(mem.FieldNames(), (QStringList{"CAMPO1", "CAMPO2"}));
    // FindField answers a missing name with a null pointer, so it can be used to ask whether a
    // field exists.
    EXPECT_EQ(mem.FindField(QStringLiteral("A")), nullptr);
}

} // namespace
} // namespace zorva::db::dataset_test
