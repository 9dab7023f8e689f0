// Fields: types from the statement, conversions, display texts, checks and calculated values.
#include "test_dataset_fixture.h"

#include "platform/db/DbError.h"
#include "platform/db/MemDataset.h"
#include "platform/text/ConvertError.h"
#include "main/CaseName.h"

namespace zorva::db::dataset_test {
namespace {

using DatasetFields = DatasetFixture;

TEST_F(DatasetFields, TypesAndSizesComeFromTheStatement)
{
    ds.Open();
    EXPECT_EQ(ds.FieldNames(), (QStringList{"ID", "NOME", "VALOR", "DATA", "OBS"}));
    // Names are matched without regard to case, as nome finds NOME, and a label that was not set
    // is the field's name.
    const Field& nome = ds.FieldByName(QStringLiteral("nome"));
    EXPECT_EQ(nome.DataType(), FieldType::String);
    EXPECT_EQ(nome.Size(), 10);
    const Field& valor = ds.FieldByName(QStringLiteral("VALOR"));
    EXPECT_EQ(valor.DataType(), FieldType::Float);
    EXPECT_EQ(valor.Precision(), 15);
    EXPECT_EQ(valor.Scale(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).DataType(), FieldType::DateTime);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OBS")).DataType(), FieldType::Memo);
    EXPECT_EQ(nome.DisplayLabel(), QStringLiteral("NOME"));
}

TEST_F(DatasetFields, ExpressionColumnsTakeTheirTypeFromTheValuesAndRepeatedNamesAreNumbered)
{
    // ID * 1.5 is 1.5 in the first row and makes METADE a Float. The second ID gets the suffix _1,
    // so both columns can be found by name.
    ds.SQL.SetText(QStringLiteral("SELECT ID, ID * 1.5 METADE, 'x' || NOME ROTULO, ID FROM ITEM ORDER BY ID"));
    ds.Open();
    EXPECT_EQ(ds.FieldNames(), (QStringList{"ID", "METADE", "ROTULO", "ID_1"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("METADE")).DataType(), FieldType::Float);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ROTULO")).DataType(), FieldType::String);
}

TEST_F(DatasetFields, UnknownFieldNameRaisesNamingIt)
{
    ds.Open();
    EXPECT_EQ(ds.FindField(QStringLiteral("NAO_EXISTE")), nullptr);
    try {
        ds.FieldByName(QStringLiteral("NAO_EXISTE"));
        // Fails the test when nothing was thrown; without it the catch would be skipped and the
        // message left unchecked.
        FAIL() << "found";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Q_Item: Field 'NAO_EXISTE' not found"));
    }
}

TEST_F(DatasetFields, DeclaredFieldKeepsItsSettingsAndMustBeReturned)
{
    Field& valor = ds.AddField(QStringLiteral("VALOR"), FieldType::Float);
    valor.SetDisplayFormat(QStringLiteral(",0.00"));
    valor.SetDisplayLabel(QStringLiteral("Valor"));
    ds.Open();
    // Compares addresses: Open() has to use the declared object, or references and settings taken
    // before it would belong to a field outside the dataset.
    EXPECT_EQ(&ds.FieldByName(QStringLiteral("VALOR")), &valor);
    EXPECT_EQ(valor.DisplayText(), QStringLiteral("10,50"));
    ds.Close();
    // The declared field outlives Close(), so a statement without VALOR cannot satisfy it and the
    // open is refused, leaving the dataset closed.
    ds.SQL.SetText(QStringLiteral("SELECT ID FROM ITEM"));
    try {
        ds.Open();
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Field 'VALOR' not found")));
    }
    EXPECT_FALSE(ds.Active());
}

// An expression of dates has no declared type, and a sort drops the date mark of its values:
// only a field declared as a date knows them for dates.
TEST_F(DatasetFields, AFieldDeclaredAsADateReadsAnExpressionOfDatesAsDates)
{
    // Gives IDs 1, 2 and 3 the 15th, 16th and 17th of January 2027, so each row can be told by its
    // date.
    Query::run(*db, QStringLiteral("UPDATE ITEM SET DATA = TO_DATE('15/01/2027', 'DD/MM/YYYY') + ID - 1"));
    const QString sql = QStringLiteral("SELECT ID, CASE WHEN ID = 2 THEN NULL ELSE DATA END QUANDO,\n"
                                       "       NVL(DATA, SYSDATE) + 1 DEPOIS FROM ITEM ORDER BY NOME DESC");
    ds.SQL.SetText(sql);
    ds.Open();
    EXPECT_NE(ds.FieldByName(QStringLiteral("QUANDO")).DataType(), FieldType::DateTime) << "nothing tells it is a date";
    Dataset datas;
    datas.SetConnection(db.get());
    datas.SQL.SetText(sql);
    datas.AddField(QStringLiteral("QUANDO"), FieldType::DateTime).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Declared in lower case and still bound to DEPOIS. With no display format it shows the date
    // alone, as its time is midnight.
    datas.AddField(QStringLiteral("depois"), FieldType::DateTime);
    datas.Open();
    QStringList lidas;
    for (datas.First(); !datas.Eof(); datas.Next())
        lidas << datas.FieldByName(QStringLiteral("QUANDO")).DisplayText() + u' ' + datas.FieldByName(QStringLiteral("DEPOIS")).DisplayText();
    // NOME DESC gives the order 3, 2, 1. Row 2 has a null QUANDO, which leaves an empty text
    // before the blank, while its DEPOIS is the 16th plus one day.
    EXPECT_EQ(lidas, (QStringList{"17/01/2027 18/01/2027", " 17/01/2027", "15/01/2027 16/01/2027"}));
    datas.First();
    // Moves the date of ID 3, on which First() has just put the cursor, from the 17th to the 27th.
    // RefreshRecord() finds the row by ID and must read the expression as a date again.
    Query::run(*db, QStringLiteral("UPDATE ITEM SET DATA = DATA + 10 WHERE ID = 3"));
    ASSERT_TRUE(datas.RefreshRecord(QStringLiteral("ID")));
    EXPECT_EQ(datas.FieldByName(QStringLiteral("QUANDO")).AsDateTime().date(), QDate(2027, 1, 27)) << "read again as a date";
}

TEST_F(DatasetFields, SettingsOfAFieldSurviveReopening)
{
    ds.Open();
    // Set on a field the open made, not a declared one: were it made anew on reopening, the format
    // would be lost and 10.5 would not show as 10,50.
    ds.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral("#,##0.00"));
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR")).DisplayText(), QStringLiteral("10,50"));
}

// Opened again and again on statements whose columns change or stay, a dataset has each time the
// fields a fresh dataset opened on that statement has, and a field it kept is still the one a
// screen holds.
TEST_F(DatasetFields, EachOpenLaysOutTheFieldsAFreshOpenWould)
{
    auto layout = [](const Dataset& d) {
        QStringList out;
        for (int i = 0; i < d.FieldCount(); ++i)
            out << QStringLiteral("%1:%2:%3").arg(d.Fields(i).FieldName()).arg(int(d.Fields(i).DataType())).arg(d.Fields(i).Size());
        return out;
    };
    // The order matters, as each open starts from the fields left by the one before: the same
    // columns again, one fewer, another order, a repeated name, X going from whole numbers to
    // fractions, and the first layout once more.
    const char* statements[] = {
        "SELECT ID, NOME, VALOR FROM ITEM ORDER BY ID",
        "SELECT ID, NOME, VALOR FROM ITEM ORDER BY ID",
        "SELECT ID, NOME FROM ITEM ORDER BY ID",
        "SELECT NOME, ID FROM ITEM ORDER BY ID",
        "SELECT ID, ID FROM ITEM ORDER BY ID",
        "SELECT ID, ID * 1 X FROM ITEM ORDER BY ID",
        "SELECT ID, ID * 1.5 X FROM ITEM ORDER BY ID",
        "SELECT ID, NOME, VALOR FROM ITEM ORDER BY ID",
    };
    ds.Open();
    const Field* nome = &ds.FieldByName(QStringLiteral("NOME"));
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        ds.Close();
        ds.SQL.SetText(QString::fromLatin1(sql));
        ds.Open();
        Dataset fresh;
        fresh.SetConnection(db.get());
        fresh.SQL.SetText(QString::fromLatin1(sql));
        fresh.Open();
        EXPECT_EQ(layout(ds), layout(fresh));
        // Three statements in a row have no NOME. The last one brings it back, and it must still
        // be the object held since the first open.
        if (const Field* again = ds.FindField(QStringLiteral("NOME"))) {
            EXPECT_EQ(again, nome) << "a column of that name is read by the same field";
        }
    }
    // A calculated field declared between two opens of the same statement joins the layout.
    ds.Close();
    Field& calculado = ds.AddField(QStringLiteral("DOBRO"), FieldType::Float, 0, FieldKind::Calculated);
    // Writes through the reference from AddField(), which has to stay valid across the close and
    // reopen below. VALOR is 10.5 in the first row, giving 21.
    ds.OnCalcFields = [&](Dataset& d) { calculado.SetValue(d.FieldByName(QStringLiteral("VALOR")).AsFloat() * 2); };
    ds.Open();
    EXPECT_EQ(ds.FieldNames(), (QStringList{"ID", "NOME", "VALOR", "DOBRO"}));
    EXPECT_EQ(calculado.AsFloat(), 21);
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.FieldNames(), (QStringList{"ID", "NOME", "VALOR", "DOBRO"}));
    EXPECT_EQ(calculado.AsFloat(), 21);
}

struct ConversionCase {
    const char* name;
    FieldType type;
    // Zero sets no limit on text, as NumberIntoText shows by keeping the whole of 12,5.
    int size;
    QVariant input;
    const char* asString;
    bool isNull;
};

class FieldConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FieldConversion, StoresTheValueInTheFieldsTypeAndReadsItBack)
{
    const ConversionCase& c = GetParam();
    MemDataset mem;
    Field& f = mem.AddField(QStringLiteral("F"), c.type, c.size);
    mem.CreateDataSet();
    mem.Append();
    f.SetValue(c.input);
    // Checked while the row is being inserted and again after Post() has stored it, so a value
    // altered in posting would show.
    EXPECT_EQ(f.AsString(), QString::fromUtf8(c.asString));
    EXPECT_EQ(f.IsNull(), c.isNull);
    mem.Post();
    EXPECT_EQ(f.AsString(), QString::fromUtf8(c.asString)) << "kept as posted";
}

// Text uses a decimal comma and puts the day first. Halves round to the even neighbour: 12.5 gives
// 12 and 13.5 gives 14. As a double, 0.1 + 0.2 is not exactly 0.3, which the shortest form hides.
// A time of midnight is left out, and a size cuts String but not Memo.
const ConversionCase kConversions[] = {
    {"TextCutToSize", FieldType::String, 5, QStringLiteral("abcdefgh"), "abcde", false},
    {"EmptyTextIsNull", FieldType::String, 5, QString(), "", true},
    {"NumberIntoText", FieldType::String, 0, 12.5, "12,5", false},
    {"TextIntoFloat", FieldType::Float, 0, QStringLiteral("12,5"), "12,5", false},
    {"BlankTextIntoFloatIsNull", FieldType::Float, 0, QStringLiteral(" "), "", true},
    {"FloatShownShortest", FieldType::Float, 0, 0.1 + 0.2, "0,3", false},
    {"TextIntoInteger", FieldType::Integer, 0, QStringLiteral("42"), "42", false},
    {"FloatIntoIntegerRoundsHalfToEven", FieldType::Integer, 0, 12.5, "12", false},
    {"FloatIntoIntegerRounds", FieldType::Integer, 0, 13.5, "14", false},
    {"DateText", FieldType::DateTime, 0, QStringLiteral("05/03/2024"), "05/03/2024", false},
    {"DateTimeText", FieldType::DateTime, 0, QStringLiteral("05/03/2024 14:07"), "05/03/2024 14:07:00", false},
    {"BooleanFromText", FieldType::Boolean, 0, QStringLiteral("S"), "True", false},
    {"MemoIsNotCut", FieldType::Memo, 5, QStringLiteral("texto longo"), "texto longo", false},
};

INSTANTIATE_TEST_SUITE_P(Types, FieldConversion, ::testing::ValuesIn(kConversions),
                         zorva::test::CaseName());

TEST(FieldConversionErrors, TextThatIsNoNumberRaises)
{
    MemDataset mem;
    Field& s = mem.AddField(QStringLiteral("S"), FieldType::String, 10);
    Field& i = mem.AddField(QStringLiteral("I"), FieldType::Integer);
    mem.CreateDataSet();
    mem.Append();
    // A String field takes the text and fails when it is read as a number; the Integer field
    // refuses it on the way in and stays null.
    s.SetAsString(QStringLiteral("abc"));
    EXPECT_THROW(s.AsInteger(), text::ConvertError);
    EXPECT_THROW(s.AsFloat(), text::ConvertError);
    EXPECT_THROW(i.SetAsString(QStringLiteral("12x")), text::ConvertError);
    EXPECT_TRUE(i.IsNull()) << "a refused text leaves the field as it was";
}

struct DisplayCase {
    const char* name;
    FieldType type;
    const char* format;
    QVariant value;
    const char* display;
};

class FieldDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(FieldDisplay, AppliesTheDisplayFormat)
{
    const DisplayCase& c = GetParam();
    MemDataset mem;
    Field& f = mem.AddField(QStringLiteral("F"), c.type);
    f.SetDisplayFormat(QString::fromUtf8(c.format));
    mem.CreateDataSet();
    mem.AppendRecord({c.value});
    EXPECT_EQ(f.DisplayText(), QString::fromUtf8(c.display));
}

const DisplayCase kDisplays[] = {
    {"Thousands", FieldType::Float, ",0.00", 1234.5, "1.234,50"},
    {"Mask", FieldType::Float, "#,##0.00", 1234567.891, "1.234.567,89"},
    {"FourDecimals", FieldType::Float, ",0.0000", 2.5, "2,5000"},
    {"ZeroPadded", FieldType::Integer, "00000", 42, "00042"},
    {"OptionalDecimals", FieldType::Float, "0.##", 1.5, "1,5"},
    {"NegativeSection", FieldType::Float, "0.00;(0.00)", -3, "(3,00)"},
    {"NoFormat", FieldType::Float, "", 1234.5, "1234,5"},
    {"NullShowsNothing", FieldType::Float, ",0.00", QVariant(), ""},
    {"Date", FieldType::DateTime, "dd/mm/yyyy", QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "05/03/2024"},
    {"MemoShowsItsText", FieldType::Memo, "", QStringLiteral("texto"), "texto"},
    {"Blob", FieldType::Blob, "", QByteArray("\x01\x02"), "(BLOB)"},
    {"EmptyBlob", FieldType::Blob, "", QVariant(), "(blob)"},
};

INSTANTIATE_TEST_SUITE_P(Formats, FieldDisplay, ::testing::ValuesIn(kDisplays),
                         zorva::test::CaseName());

class FieldChecks : public DatasetFixture {
protected:
    void SetUp() override
    {
        // googletest calls just the most derived SetUp(), so the base one has to be run here,
        // before ds is used.
        DatasetFixture::SetUp();
        ds.SetCachedUpdates(true);
        ds.Open();
    }
};

TEST_F(FieldChecks, RequiredFieldRaisesWithItsLabelAndKeepsTheInsert)
{
    Field& nome = ds.FieldByName(QStringLiteral("NOME"));
    nome.SetRequired(true);
    nome.SetDisplayLabel(QStringLiteral("Nome do item"));
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    try {
        ds.Post();
        FAIL() << "posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Q_Item: Field 'Nome do item' must have a value"));
    }
    // The refused post leaves the row in insert state with ID 4 still in it, so filling NOME is
    // enough for the second Post(), and the count goes from 3 to 4.
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    nome.SetAsString(QStringLiteral("Delta"));
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(FieldChecks, BeforePostMayFillARequiredFieldBeforeTheCheck)
{
    ds.FieldByName(QStringLiteral("NOME")).SetRequired(true);
    // Runs before the required check, which therefore sees the filled value. The null test keeps a
    // name already entered.
    ds.BeforePost = [](Dataset& d) {
        if (d.FieldByName(QStringLiteral("NOME")).IsNull())
            d.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Delta"));
    };
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    ds.Post();
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Delta"));
}

TEST_F(FieldChecks, ReadOnlyFieldRefusesANewValue)
{
    ds.FieldByName(QStringLiteral("ID")).SetReadOnly(true);
    // The edit is started first, so the refusal comes from the read-only setting and not from a
    // dataset outside edit mode.
    ds.Edit();
    EXPECT_THROW(ds.FieldByName(QStringLiteral("ID")).SetAsInteger(5), DbError);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
}

TEST_F(FieldChecks, ValidateSeesTheNewValueAndMayRefuseIt)
{
    Field& valor = ds.FieldByName(QStringLiteral("VALOR"));
    QStringList log;
    // Runs with the new value already readable through the field. Throwing gives back the old
    // 10.5, and OnChange is not reached, so the log has no change entry for -1.
    valor.OnValidate = [&log](Field& f) {
        log << "validate " + f.AsString();
        if (f.AsFloat() < 0)
            throw std::runtime_error("negativo");
    };
    valor.OnChange = [&log](Field& f) { log << "change " + f.AsString(); };
    ds.Edit();
    EXPECT_THROW(valor.SetAsFloat(-1), std::runtime_error);
    EXPECT_EQ(valor.AsFloat(), 10.5);
    EXPECT_FALSE(ds.Modified());
    valor.SetAsFloat(7);
    EXPECT_EQ(log, (QStringList{"validate -1", "validate 7", "change 7"}));
    EXPECT_TRUE(ds.Modified());
}

TEST_F(FieldChecks, BlobFieldIsModifiedOnlyDuringTheEditThatChangedIt)
{
    Field& obs = ds.FieldByName(QStringLiteral("OBS"));
    ds.Edit();
    EXPECT_FALSE(obs.Modified());
    obs.SetAsString(QStringLiteral("nota"));
    EXPECT_TRUE(obs.Modified());
    ds.Post();
    // The mark belongs to the edit, not to the value: posting clears it while the text stays.
    EXPECT_FALSE(obs.Modified());
    EXPECT_EQ(obs.AsString(), QStringLiteral("nota"));
}

TEST_F(FieldChecks, OldValueIsTheRecordBeforeTheEdit)
{
    ds.Edit();
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo"));
    // Both are read before Post(), while the dataset still has the record as it was beside the one
    // being edited.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).OldValue().toString(), QStringLiteral("Alfa"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).NewValue().toString(), QStringLiteral("Novo"));
}

class CalculatedFields : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        // Added before Open(), which puts it after the columns of the statement and calculates it
        // for the rows.
        ds.AddField(QStringLiteral("DOBRO"), FieldType::Float, 0, FieldKind::Calculated);
        ds.OnCalcFields = [this](Dataset& d) {
            ++calcs;
            d.FieldByName(QStringLiteral("DOBRO")).SetAsFloat(d.FieldByName(QStringLiteral("VALOR")).AsFloat() * 2);
        };
        ds.SetCachedUpdates(true);
        ds.Open();
    }
    int calcs = 0;
};

TEST_F(CalculatedFields, EveryRowIsCalculatedAndFollowsItsEdits)
{
    EXPECT_EQ(ds.FieldNames().last(), QStringLiteral("DOBRO"));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO")).AsFloat(), 60.5);
    // Reads row 0, counted from zero, while the cursor stays on the last row: 10.5 * 2 = 21 there
    // against 30.25 * 2 = 60.5 here.
    EXPECT_EQ(ds.RowValue(0, ds.FieldByName(QStringLiteral("DOBRO")).Index()).toDouble(), 21);
    ds.Edit();
    // Setting VALOR recalculates the row within the edit, 1 * 2 = 2, and Cancel() brings back the
    // earlier result along with the value.
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO")).AsFloat(), 2);
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOBRO")).AsFloat(), 60.5);
}

TEST_F(CalculatedFields, SettingACalculatedFieldIsNoChangeAndNeedsEditMode)
{
    ds.Edit();
    // Writing a calculated field leaves Modified() false, yet outside the handler it still needs
    // Edit(), as the throw after Cancel() shows.
    ds.FieldByName(QStringLiteral("DOBRO")).SetAsFloat(5);
    EXPECT_FALSE(ds.Modified());
    ds.Cancel();
    EXPECT_THROW(ds.FieldByName(QStringLiteral("DOBRO")).SetAsFloat(5), DbError);
}

} // namespace
} // namespace zorva::db::dataset_test
