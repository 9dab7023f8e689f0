// A grid exported to a spreadsheet: the save dialog and its questions, both file formats read back
// with a real reader, and the display masks of the grid's fields as Excel format codes.
#include "shell/U_FuncoesTela.h"

#include "../platform/office/SpreadsheetReader.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBGrids.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace zorva {
namespace {

using office::testing::readBack;

// xlrd's cell types
constexpr int Empty = 0, Text = 1, Number = 2, Date = 3;

// Builds one cell in the order the reader returns it: type, value, format code. Leaving out the
// format yields an empty string, so a cell expected without a mask also proves that the export
// wrote no format for it.
QJsonArray cell(int type, const QJsonValue& value, const QString& format = {})
{
    return QJsonArray{type, value, format};
}

const QString kConcluida = QStringLiteral("Exportação do grid concluída.");
const QString kJaExiste = QStringLiteral("Arquivo já existe. Deseja substituí-lo?");

// A grid as a console shows it: titled columns over typed fields with display masks, one column
// hidden.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dados.AddField("CODIGO", db::FieldType::Integer);
        dados.AddField("DESCRICAO", db::FieldType::String, 40);
        dados.AddField("VALOR", db::FieldType::Float).SetDisplayFormat(",0.00");
        dados.AddField("EMISSAO", db::FieldType::DateTime).SetDisplayFormat("dd/mm/yyyy hh:nn");
        dados.AddField("INTERNO", db::FieldType::String, 10);
        dados.CreateDataSet();
        // Values follow the order of the AddField calls, not of the columns: INTERNO is the last
        // field but the third column. The second record leaves DESCRICAO and EMISSAO null to cover
        // empty cells for a text and for a masked date.
        dados.AppendRecord({1, "Frete São Paulo", 1234.5, QDateTime(QDate(2024, 2, 1), QTime(8, 30)), "x"});
        dados.AppendRecord({2, QVariant(), -0.125, QVariant(), "y"});
        fonte.SetDataSet(&dados);
        grid.setDataSource(&fonte);
        grid.AddColumn("CODIGO", "Código", 60);
        grid.AddColumn("DESCRICAO", "Descrição", 215);
        grid.AddColumn("INTERNO", "Interno").setVisible(false);
        grid.AddColumn("VALOR", "Valor", 89);
        grid.AddColumn("EMISSAO", "Emissão", 110);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    test::ScriptedInteraction script;
    QTemporaryDir dir;
    db::MemDataset dados;
    db::DataSource fonte;
    // Declared after fonte and dados, so it is destroyed before the source and the dataset it
    // points to.
    ui::TcxGrid grid;
};

TEST_F(GridExport, BothFormatsHoldTheVisibleColumnsWithTheirFormats)
{
    if (!office::testing::readerAvailable())
        GTEST_SKIP() << "/usr/bin/python3 with xlrd is not installed";
    // INTERNO is absent because its column is hidden, which moves Valor and Emissão one place to
    // the left. A null becomes an empty cell without a format, even in EMISSAO, whose field has a
    // mask. Numbers and dates must arrive as typed cells, not as their display text.
    const QJsonArray expected{
        QJsonArray{cell(Text, "Código"), cell(Text, "Descrição"), cell(Text, "Valor"), cell(Text, "Emissão")},
        QJsonArray{cell(Number, 1), cell(Text, "Frete São Paulo"), cell(Number, 1234.5, "#,##0.00"),
                   cell(Date, "2024-02-01T08:30:00", "dd/mm/yyyy hh:mm")},
        QJsonArray{cell(Number, 2), cell(Empty, ""), cell(Number, -0.125, "#,##0.00"), cell(Empty, "")},
    };
    // The upper-case name checks that the extension is matched without regard to case. On a file
    // system that tells case apart it is a new file, so no replace question is scripted for it.
    for (const QString name : {"grade.xlsx", "grade.xls", "GRADE.XLSX"}) {
        SCOPED_TRACE(name.toStdString());
        script.chooseSaveFile(path(name)).acknowledge(kConcluida);
        ExportaGridExcel(&grid);

        const QJsonArray book = readBack(path(name));
        ASSERT_EQ(book.size(), 1);
        const QJsonObject sheet = book[0].toObject();
        EXPECT_EQ(sheet["rows"].toArray(), expected);
        // Widths are keyed by column index from 0, so "1" is Descrição, the column added with 215
        // pixels. The tolerance of one character leaves room for rounding in either format.
        EXPECT_NEAR(sheet["widths"].toObject()["1"].toDouble(), 30, 1.0) << "215 pixels are about 30 characters";
    }
    EXPECT_TRUE(script.scriptDone());

    const test::Prompt& dialog = script.prompts().front();
    EXPECT_EQ(dialog.kind, test::PromptKind::SaveFile);
    EXPECT_EQ(dialog.title, "Exportar dados do grid");
    EXPECT_EQ(dialog.filter, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
}

TEST_F(GridExport, ExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString file = path("grade.xlsx");
    {
        // The inner scope destroys the QFile, which closes it and puts the bytes on disk before
        // the export looks at the file.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    // No acknowledgement is queued here: answering no must end the export without the completion
    // message.
    script.chooseSaveFile(file).answer(ui::mrNo, kJaExiste);
    ExportaGridExcel(&grid);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "older");
    // A QFile that is still open refuses a second open, and the same object is used again after
    // the export.
    kept.close();

    script.chooseSaveFile(file).answer(ui::mrYes, kJaExiste).acknowledge(kConcluida);
    ExportaGridExcel(&grid);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // An XLSX file is a ZIP archive and starts with "PK", while the old content starts with "ol",
    // so two bytes are enough to show the replacement.
    EXPECT_TRUE(kept.read(2) == "PK") << "an XLSX package";
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(GridExport, CancelledDialogAndOtherExtensions)
{
    script.chooseSaveFile({});
    ExportaGridExcel(&grid);
    EXPECT_EQ(script.prompts().size(), 1u) << "a cancelled dialog shows nothing more";

    script.chooseSaveFile(path("grade.csv"));
    try {
        ExportaGridExcel(&grid);
        // FAIL returns from the test instead of throwing, so the handler below sees only what the
        // export throws.
        FAIL() << "exported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Extensão de arquivo não suportada!");
    }
    EXPECT_FALSE(QFile::exists(path("grade.csv")));

    script.chooseSaveFile(path("grade")).acknowledge(kConcluida);
    ExportaGridExcel(&grid);
    EXPECT_TRUE(QFile::exists(path("grade.xlsx"))) << "a name typed without extension takes the first filter's";
}

TEST(FormatoExcel, DisplayMasksBecomeFormatCodes)
{
    // Each row holds a mask, whether it belongs to a date, and the expected code. A comma asks for
    // thousands grouping: ",0" gives "#,##0", while the five required digits of ",00000" give
    // "00,000". Literals are escaped or quoted, the percent sign too, since Excel would otherwise
    // multiply by 100. An empty negative section is written out as "-#,##0.00", because Excel
    // shows nothing for an empty one. Minutes change from "nn" to "mm".
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"", false, ""},
        {",0.00", false, "#,##0.00"},
        {"#,##0.00", false, "#,##0.00"},
        {",0", false, "#,##0"},
        {"0.000", false, "0.000"},
        {"000", false, "000"},
        {",000.0", false, "#,000.0"},
        {",00000", false, "00,000"},
        {".00", false, ".00"},
        {"0.00E+00", false, "0.00E+00"},
        {"0%", false, "0\\%"},
        {"R$ ,0.00", false, "\\R$ #,##0.00"},
        {"'Total: ',0", false, "\"Total: \"#,##0"},
        {",0.00;(,0.00)", false, "#,##0.00;(#,##0.00)"},
        {",0.00;", false, "#,##0.00"},
        {",0.00;;zero", false, "#,##0.00;-#,##0.00;\\z\\e\\r\\o"},
        {"dd/mm/yyyy", true, "dd/mm/yyyy"},
        {"dd/mm/yyyy hh:nn", true, "dd/mm/yyyy hh:mm"},
        {"hh:nn:ss.zzz", true, "hh:mm:ss.000"},
        {"d/m/yy h:n am/pm", true, "d/m/yy h:m AM/PM"},
        {"mmmm 'de' yyyy", true, "mmmm \"de\" yyyy"},
        {"c", true, "dd/mm/yyyy hh:mm:ss"},
        {"ddddd t", true, "dd/mm/yyyy hh:mm"},
    };
    for (const auto& [mask, date, code] : cases)
        EXPECT_EQ(FormatoExcel(QString::fromUtf8(mask), date), QString::fromUtf8(code)) << mask;
}

} // namespace
} // namespace zorva
