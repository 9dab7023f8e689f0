// The shared screen helpers: editable and read-only looks of controls, switching a container,
// file names, the workstation's name, the desktop's open and print, the PDF merge and the key
// scrambling.
#include "shell/NumEdit.h"
#include "shell/U_FuncoesTela.h"

#include "interaction/ScriptedInteraction.h"
#include "platform/office/OfficeError.h"
#include "platform/text/ConvertError.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "main/CaseName.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva {
namespace {

// ---- editable and read-only looks ----

struct LookCase {
    const char* kind;
    std::function<QWidget*(QWidget*)> create;
    bool acted;          // false: a kind the routine leaves alone
    bool tabWhenReadOnly; // still in the tab order after the read-only look
    // Also the expected tab stop after the editable look, because the test compares both with this
    // one value. TcxDBMemo is the row where it differs from acted: its read-only flag and colour
    // change back, but a disabled one stays disabled and out of the tab order.
    bool enabledByEditable;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LookCase. It makes a parameter print as its kind.
void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.kind;
}

// Returns a factory instead of a widget, so each test case builds a fresh control under its own
// parent. The parent deletes it, which is why the bare new needs no matching delete.
template <class T>
std::function<QWidget*(QWidget*)> make()
{
    return [](QWidget* parent) { return new T(parent); };
}

class EditableLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(EditableLook, SwitchesReadOnlyTabStopColourAndEnabled)
{
    const LookCase& c = GetParam();
    QWidget parent;
    QWidget* widget = c.create(&parent);
    auto* control = dynamic_cast<ui::TControl*>(widget);
    const ui::TColor colour = control->Color();

    // A new control starts enabled and in the tab order, so the tab stop goes away only for kinds
    // that are acted on and do not keep it: a TEdit loses it, a TMemo keeps it, and a TMaskEdit is
    // never touched.
    ControleEditavel(widget, false);
    EXPECT_EQ(control->ReadOnly(), c.acted);
    EXPECT_EQ(control->TabStop(), !c.acted || c.tabWhenReadOnly);
    EXPECT_EQ(control->Color(), c.acted ? ui::clMenu : colour);
    EXPECT_TRUE(widget->isEnabled()) << "the read-only look does not disable";

    // Put the control into the opposite state first. Otherwise the checks below would pass even if
    // the editable look never enabled anything or restored the tab stop.
    widget->setEnabled(false);
    control->setTabStop(false);
    DefineControleEditavel(widget, true);
    EXPECT_FALSE(control->ReadOnly());
    EXPECT_EQ(widget->isEnabled(), c.enabledByEditable);
    EXPECT_EQ(control->TabStop(), c.enabledByEditable);
    EXPECT_EQ(control->Color(), c.acted ? ui::clWhite : colour);
}

// The columns after the factory are acted, tabWhenReadOnly and enabledByEditable. The kind also
// feeds the generated test name, and GoogleTest needs those to be unique, so a kind should be
// listed once.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditableLook,
    ::testing::Values(LookCase{"TEdit", make<ui::TEdit>(), true, false, true},
                      LookCase{"TDBEdit", make<ui::TDBEdit>(), true, false, true},
                      LookCase{"TMemo", make<ui::TMemo>(), true, true, true},
                      LookCase{"TDBMemo", make<ui::TDBMemo>(), true, true, true},
                      LookCase{"TcxDBMemo", make<ui::TcxDBMemo>(), true, true, false},
                      LookCase{"TcxDateEdit", make<ui::TcxDateEdit>(), true, false, true},
                      LookCase{"TcxDBDateEdit", make<ui::TcxDBDateEdit>(), true, false, true},
                      LookCase{"TDBDateEdit", make<ui::TDBDateEdit>(), true, false, true},
                      LookCase{"TDBLookupComboBox", make<ui::TDBLookupComboBox>(), true, false, true},
                      LookCase{"TcxDBCalcEdit", make<ui::TcxDBCalcEdit>(), true, false, true},
                      LookCase{"TDBComboBox", make<ui::TDBComboBox>(), true, false, true},
                      // classes derived from a listed kind, and unlisted kinds, are left alone
                      LookCase{"TMaskEdit", make<ui::TMaskEdit>(), false, false, false},
                      LookCase{"TNumEdit", make<TNumEdit>(), false, false, false},
                      LookCase{"TComboBox", make<ui::TComboBox>(), false, false, false}),
    [](const auto& info) { return zorva::test::testName(info.param.kind); });

TEST(FuncoesTela, ALabelKeepsItsLook)
{
    QWidget parent;
    auto* label = new ui::TLabel(&parent, QStringLiteral("Label1"), QStringLiteral("x"));
    const ui::TColor colour = label->Color();
    ControleEditavel(label, false);
    EXPECT_EQ(label->Color(), colour);
    EXPECT_TRUE(label->isEnabled());
}

// ---- switching a container ----

// A screen's panel: an edit, a masked edit and a button directly on it, a group box holding an
// edit and a check box, a page control with a grid and a data-aware radio group of the pack on
// its first page (the second one empty), and a panel holding a single edit.
struct Screen {
    // Must stay the first member: members are initialised in declaration order, and every control
    // below is created under this form or under a control declared before it. The form deletes the
    // whole tree, so the pointers are not owning.
    QWidget form;
    ui::TPanel* panel = new ui::TPanel(&form, QStringLiteral("Panel1"));
    ui::TEdit* edit = new ui::TEdit(panel, QStringLiteral("Edit1"));
    ui::TMaskEdit* mask = new ui::TMaskEdit(panel, QStringLiteral("MaskEdit1"));
    ui::TButton* button = new ui::TButton(panel, QStringLiteral("Button1"));
    ui::TComboBox* combo = new ui::TComboBox(panel, QStringLiteral("ComboBox1"));
    ui::TGroupBox* group = new ui::TGroupBox(panel, QStringLiteral("GroupBox1"));
    ui::TDBEdit* groupEdit = new ui::TDBEdit(group, QStringLiteral("DBEdit1"));
    ui::TCheckBox* check = new ui::TCheckBox(group, QStringLiteral("CheckBox1"));
    ui::TPageControl* pages = new ui::TPageControl(panel, QStringLiteral("PageControl1"));
    ui::TTabSheet* sheet = new ui::TTabSheet(pages, QStringLiteral("TabSheet1"));
    ui::TcxGrid* grid = new ui::TcxGrid(sheet, QStringLiteral("cxGrid1"));
    ui::TcxDBRadioGroup* radio = new ui::TcxDBRadioGroup(sheet, QStringLiteral("RadioGroup1"));
    ui::TTabSheet* sheet2 = new ui::TTabSheet(pages, QStringLiteral("TabSheet2"));
    // Holds exactly one control, the case in which the two container routines differ:
    // HabilitaControles reaches the edit inside, HabilitaEdicaoControles does not.
    ui::TPanel* lonely = new ui::TPanel(panel, QStringLiteral("Panel2"));
    ui::TEdit* lonelyEdit = new ui::TEdit(lonely, QStringLiteral("Edit2"));
};

TEST(FuncoesTela, HabilitaControlesTurnsEditsReadOnlyAndTheRestOff)
{
    Screen s;
    HabilitaControles(&s.form, false);

    // The cast gives all three entries one type; without it the element type of the braced list
    // could not be deduced from TEdit* and TDBEdit*.
    for (ui::TEdit* edit : {s.edit, static_cast<ui::TEdit*>(s.groupEdit), s.lonelyEdit}) {
        EXPECT_TRUE(edit->ReadOnly()) << edit->objectName().toStdString();
        EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
    }
    // These kinds are disabled outright, while the plain edits above stay enabled and become
    // read-only. The list type is spelled out because the pointers are of different classes.
    for (QWidget* off : std::initializer_list<QWidget*>{s.mask, s.button, s.check, s.grid, s.radio})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_FALSE(s.mask->ReadOnly());
    EXPECT_TRUE(s.combo->isEnabled()) << "a plain combo box is not among the kinds switched";
    EXPECT_TRUE(s.panel->isEnabled()) << "containers are walked, not switched";

    HabilitaControles(&s.form, true);
    EXPECT_FALSE(s.edit->ReadOnly());
    EXPECT_TRUE(s.button->isEnabled());
    EXPECT_TRUE(s.mask->isEnabled());
}

TEST(FuncoesTela, HabilitaEdicaoControlesWalksOnlyContainersOfSeveralControls)
{
    Screen s;
    // The flag is an int with three outcomes: 0 is read-only, 1 is editable with buttons enabled,
    // and another value such as 2 is editable without enabling the buttons.
    HabilitaEdicaoControles(s.panel, 0);

    EXPECT_TRUE(s.edit->ReadOnly());
    EXPECT_EQ(s.edit->Color(), ui::clMenu);
    EXPECT_FALSE(s.edit->TabStop());
    EXPECT_TRUE(s.groupEdit->ReadOnly()) << "the group box holds two controls: walked";
    EXPECT_FALSE(s.check->isEnabled());
    EXPECT_FALSE(s.button->isEnabled());
    // Unlike HabilitaControles, which disables the radio group and the grid, this routine makes
    // the radio group read-only and leaves the grid enabled.
    EXPECT_TRUE(s.radio->ReadOnly());
    EXPECT_TRUE(s.radio->isEnabled());
    EXPECT_FALSE(s.lonelyEdit->ReadOnly()) << "a panel holding one control is not walked";
    EXPECT_FALSE(s.mask->ReadOnly()) << "an edit box of another class is passed on and left alone";
    EXPECT_TRUE(s.grid->isEnabled());

    // Any flag but 0 is editable; only 1 enables the buttons.
    HabilitaEdicaoControles(s.panel, 2);
    // The calls build on each other. The button is still off from the call with 0, so this shows
    // that 2 does not switch it on, not that 2 would switch it off.
    EXPECT_FALSE(s.edit->ReadOnly());
    EXPECT_EQ(s.edit->Color(), ui::clWhite);
    EXPECT_FALSE(s.button->isEnabled());
    EXPECT_FALSE(s.radio->ReadOnly());
    HabilitaEdicaoControles(s.panel, 1);
    EXPECT_TRUE(s.button->isEnabled());
    EXPECT_TRUE(s.check->isEnabled());
}

// ---- names ----

TEST(FuncoesTela, NomeArquivoValidoReplacesTheForbiddenCharacters)
{
    EXPECT_EQ(NomeArquivoValido("01/02/2024"), "01-02-2024");
    // Each of the nine forbidden characters becomes one hyphen, so the length is unchanged.
    // Spaces, dots and accented letters are kept, as the next check shows.
    EXPECT_EQ(NomeArquivoValido("a\"b*c/d:e<f>g?h\\i|j"), "a-b-c-d-e-f-g-h-i-j");
    EXPECT_EQ(NomeArquivoValido("Relatório 1.pdf"), "Relatório 1.pdf");
}

// Saves an environment variable on construction and puts it back at the end of the scope, even
// when a failed assertion leaves the test early. Changes made through set and unset therefore do
// not leak into other tests of the process.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvironmentVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    void set(const QByteArray& value) { qputenv(name_, value); }
    void unset() { qunsetenv(name_); }

private:
    // Borrowed, not copied: the name must outlive the object, because the destructor uses it
    // again.
    const char* name_;
    // Kept apart from the old value because qgetenv returns an empty array for an unset variable
    // too. Without it, a variable that was never set would come back as an empty one.
    bool had_;
    QByteArray old_;
};

TEST(FuncoesTela, NomeEstacaoPrefersAUsableRemoteClientName)
{
    EnvironmentVariable clientName("ClientName");
    // The fallback name is the host name up to its first dot, cut to 15 characters, in upper case:
    // "pc-fiscal-matriz-01.rede.local" gives "PC-FISCAL-MATRI".
    const QString computador = QSysInfo::machineHostName().section(u'.', 0, 0).left(15).toUpper();
    // Only the first row holds a usable client name, returned in upper case; the others fall back
    // to the computer's name. The last literal is split because a hex escape takes in all hex
    // digits that follow, so "01" would become part of it.
    const std::pair<QByteArray, QString> cases[] = {
        {"estacao07", "ESTACAO07"},
        {"Console", computador},
        {"MS Sans Serif", computador},
        {"abc", computador},
        {"   ", computador},
        {"caixa?01", computador},
        {"caixa\xc3\xbf" "01", computador},
    };
    for (const auto& [value, expected] : cases) {
        clientName.set(value);
        EXPECT_EQ(NomeEstacao(), expected) << value.constData();
    }
    clientName.unset();
    EXPECT_EQ(NomeEstacao(), computador);
}

// ---- files and the desktop ----

class FilesTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The file is closed when the local QFile goes out of scope, so the content is on disk before
    // the caller uses the path. EXPECT is used because ASSERT needs a function returning void.
    QString existing() const
    {
        const QString path = dir.filePath(QStringLiteral("nota.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
        return path;
    }

    test::ScriptedInteraction script;
    QTemporaryDir dir;
};

TEST_F(FilesTest, OpenAndPrintOnlyExistingFiles)
{
    const QString file = existing();
    EXPECT_TRUE(AbreArquivo(file));
    EXPECT_TRUE(ImprimeArquivo(file));
    EXPECT_EQ(script.opened(), QStringList{file});
    EXPECT_EQ(script.printed(), QStringList{file});

    // A missing path and a folder are turned down before the desktop is asked, so both recorded
    // lists stay at one entry.
    EXPECT_FALSE(AbreArquivo(dir.filePath(QStringLiteral("falta.pdf"))));
    EXPECT_FALSE(ImprimeArquivo(dir.path())) << "a folder is not a file";
    EXPECT_EQ(script.opened().size(), 1);
    EXPECT_EQ(script.printed().size(), 1);

    script.setShellResult(false);
    EXPECT_FALSE(AbreArquivo(file)) << "a desktop that cannot open the file is a failure";
    EXPECT_FALSE(ImprimeArquivo(file));
}

// The writer already has its first page, so newPage is called only before the later ones: two
// pages take one call. The painter is declared after the writer and so ends first, which completes
// the file by the time the function returns.
void makePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QString::number(i + 1));
    }
}

TEST_F(FilesTest, MesclaPDFsWritesIntoTheTemporaryFolder)
{
    // On Unix, Qt takes its temporary folder from TMPDIR, so the merged file lands in the
    // fixture's folder and is removed with it.
    EnvironmentVariable tmp("TMPDIR");
    tmp.set(QFile::encodeName(dir.path()));
    const QString a = dir.filePath(QStringLiteral("a.pdf"));
    const QString b = dir.filePath(QStringLiteral("b.pdf"));
    makePdf(a, 1);
    makePdf(b, 2);

    const QString merged = MesclaPDFs({a, b}, QStringLiteral("Dactes.pdf"));
    EXPECT_EQ(merged, QDir(dir.path()).filePath(QStringLiteral("Dactes.pdf")));
    QFile file(merged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // One missing input fails the whole merge with an exception; it is not left out of the result.
    EXPECT_THROW(MesclaPDFs({a, dir.filePath(QStringLiteral("falta.pdf"))}, QStringLiteral("x.pdf")),
                 office::OfficeError);
    EXPECT_TRUE(DllDisponivel(QStringLiteral("PDFSplitMerge.DLL")));
    EXPECT_TRUE(DllDisponivel(QStringLiteral("pdfkit.dll")));
}

// ---- scrambling ----

class Scrambling : public ::testing::Test {
protected:
    void SetUp() override { key.set("Kx7#pQ"); }
    // As a member, it holds the saved setting from before SetUp until the fixture is destroyed, so
    // a test may change or unset the key freely.
    EnvironmentVariable key{kConfiguracaoChaveTexto};
};

TEST_F(Scrambling, DecodesWhatItEncodedWhateverTheSeed)
{
    const QString texts[] = {"", "A", "homologação 341/1234-5", QString(40, u'z'), "~ !"};
    for (const QString& prefix : {QString(), QStringLiteral("banco")}) {
        for (const QString& text : texts) {
            // Repeated because the seed is random: one pass would try a single seed per text.
            for (int i = 0; i < 5; ++i) {
                const QString encoded = CodificaTextoChave("E", text, prefix);
                // One seed byte plus one byte per character, each written as two hex digits. The
                // 22 characters of the third text give 2 * 23 = 46; the empty text still gives the
                // two digits of its seed.
                EXPECT_EQ(encoded.size(), 2 * (text.size() + 1));
                EXPECT_EQ(encoded, encoded.toUpper());
                EXPECT_EQ(CodificaTextoChave("D", encoded, prefix), text) << encoded.toStdString();
            }
        }
    }
}

TEST_F(Scrambling, KnownPairsAndTheSeedInFront)
{
    key.set("K");
    // seed 0x10: ((16 + 65) mod 255) xor 75 = 0x1A; seed 0xFF: (320 mod 255) xor 75 = 0x0A.
    EXPECT_EQ(CodificaTextoChave("D", "101A", {}), "A");
    // Decoding wraps around: 0x0A xor 75 is 65, and 65 - 255 = -190, which is 65 again modulo 255,
    // the code of "A".
    EXPECT_EQ(CodificaTextoChave("D", "FF0A", {}), "A");
    EXPECT_EQ(CodificaTextoChave("D", "ff0a", {}), "A");

    QSet<QString> seeds;
    for (int i = 0; i < 20; ++i)
        seeds.insert(CodificaTextoChave("E", "A", {}).left(2));
    // Seeds may repeat, so the test asks for more than one distinct value among the 20, not for 20
    // different ones.
    EXPECT_GT(seeds.size(), 1) << "each encoding starts from a fresh random byte";
}

TEST_F(Scrambling, OtherModesFailuresAndAMissingKey)
{
    // The mode is case-sensitive, and an unknown one yields an empty string, not an exception.
    // Malformed hex in a valid mode does throw, as the next check shows.
    for (const char* mode : {"e", "d", "X", ""})
        EXPECT_EQ(CodificaTextoChave(mode, "4142", {}), "") << mode;
    EXPECT_THROW(CodificaTextoChave("D", "10ZZ", {}), text::ConvertError);

    // Encoded while the key is still set, so the decoding below gets well-formed input and its
    // exception can come only from the missing key.
    const QString encoded = CodificaTextoChave("E", "A", "prefixo");
    key.unset();
    // without the setting there is no key, whatever the prefix: nothing is encoded or decoded
    for (const QString& prefix : {QString(), QStringLiteral("prefixo")}) {
        EXPECT_THROW(CodificaTextoChave("E", "A", prefix), std::runtime_error) << prefix.toStdString();
        EXPECT_THROW(CodificaTextoChave("D", encoded, prefix), std::runtime_error) << prefix.toStdString();
    }
}

} // namespace
} // namespace zorva
