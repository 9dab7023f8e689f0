// The data grid over an in-memory dataset.
#include "interaction/ScriptedInteraction.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.AddField("ID", db::FieldType::Integer);
        rows.AddField("NOME", db::FieldType::String, 20);
        rows.AddField("VALOR", db::FieldType::Float);
        rows.AddField("SEL", db::FieldType::String, 1);
        rows.AddField("INTERNO", db::FieldType::String, 5);
        rows.CreateDataSet();
        rows.FieldByName("SEL").SetLocalOnly(true);
        rows.FieldByName("INTERNO").SetVisible(false);
        rows.FieldByName("VALOR").SetDisplayFormat(",0.00");
        rows.AppendRecord({1, "Ana", 1500.0, "N"});
        rows.AppendRecord({2, "Bia", -20.5, "S"});
        rows.AppendRecord({3, "Caio", 300.0, "N"});
        rows.First();
        source.SetDataSet(&rows);
        grid.setDataSource(&source);
        grid.resize(400, 200);
        grid.show();
    }

    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < grid.RowCount(); ++r)
            texts << grid.CellText(r, c);
        return texts;
    }

    test::ScriptedInteraction script;
    db::MemDataset rows;
    db::DataSource source;
    TDBGrid grid{nullptr, "DBGrid1"};
};

TEST_F(DBGridTest, ShowsEveryVisibleFieldUntilColumnsAreChosen)
{
    ASSERT_EQ(grid.ColumnCount(), 4);
    EXPECT_EQ(grid.Columns(3).FieldName(), "SEL");
    EXPECT_EQ(column(2), QStringList({"1.500,00", "-20,50", "300,00"}));

    grid.AddColumn("NOME", "Nome");
    TColumn& id = grid.AddColumn("ID");
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(id.Title(), "ID");
    id.setVisible(false);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_EQ(column(0), QStringList({"Ana", "Bia", "Caio"}));
}

// Columns without a width of their own take their title's and texts' width, wide enough for the
// title as the header draws it for the current row (bold): neither is cut.
TEST_F(DBGridTest, FittedColumnsShowTheirTitleAndTextsWhole)
{
    rows.AppendRecord({4, "Observações Gerais", 1.0, "N"});
    grid.AddColumn("ID", "Código");
    grid.AddColumn("NOME", "Campo Alterado");
    grid.AddColumn("VALOR", "Valor Alterado", 60);
    grid.setRowSelect(true);
    grid.setFitColumnsToContent(true);
    QFont negrito = grid.horizontalHeader()->font();
    negrito.setBold(true);
    for (int c : {0, 1}) {
        const QString titulo = grid.model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(titulo.toStdString());
        EXPECT_GT(grid.columnWidth(c), QFontMetrics(negrito).horizontalAdvance(titulo));
        for (const QString& texto : column(c))
            EXPECT_GT(grid.columnWidth(c), grid.fontMetrics().horizontalAdvance(texto));
    }
    EXPECT_EQ(grid.columnWidth(2), 60) << "a column of its own width keeps it";
}

// The fit reads a text once per run of equal values down the column and sums its characters'
// advances: no text of a column may come out wider than its column, wherever it stands in the run,
// whatever its characters.
TEST(DBGridFit, EveryTextOfAColumnFitsWhereverItStands)
{
    struct Case {
        const char* name;
        QStringList texts;
        QList<double> values;
    };
    const Case cases[] = {
        {"a run of one text, the widest after it", {"Ana", "Ana", "Ana", "Bartolomeu de Gusmão"}, {1, 1, 1, -1234567.89}},
        {"the widest first, a run after it", {"Bartolomeu de Gusmão", "Ana", "Ana"}, {-1234567.89, 1, 1}},
        {"a text again after another", {"Ana", "Caio", "Ana", "Maximiliano Lopes"}, {1, 2, 1, 99999.5}},
        {"characters outside Latin-1", {"Ana Maria Braga", "東京東京東京東京東京東京", "Rota → São Paulo"}, {1, 2, 3}},
        {"pairs a font kerns", {"Ana", "AVAVAVAVAVAVAVAVAVAV", "WAWAWAWAWA"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::MemDataset rows;
        rows.AddField("NOME", db::FieldType::String, 60);
        rows.AddField("VALOR", db::FieldType::Float);
        rows.CreateDataSet();
        rows.FieldByName("VALOR").SetDisplayFormat(",0.00");
        for (int i = 0; i < c.texts.size(); ++i)
            rows.AppendRecord({c.texts[i], c.values.value(i)});
        rows.First();
        db::DataSource source;
        source.SetDataSet(&rows);
        TDBGrid grid{nullptr, "DBGrid1"};
        grid.setDataSource(&source);
        grid.AddColumn("NOME", "N");
        grid.AddColumn("VALOR", "V");
        grid.setFitColumnsToContent(true);
        for (int col : {0, 1})
            for (int row = 0; row < grid.RowCount(); ++row)
                EXPECT_GT(grid.columnWidth(col), grid.fontMetrics().horizontalAdvance(grid.CellText(row, col)))
                    << "row " << row << ", column " << col << ": " << grid.CellText(row, col).toStdString();
    }
}

TEST_F(DBGridTest, RowsFollowTheFilterInViewOrder)
{
    rows.SetOnFilterRecord([](db::Dataset& d) { return d.FieldByName("VALOR").AsFloat() > 0; });
    rows.SetFiltered(true);
    EXPECT_EQ(column(1), QStringList({"Ana", "Caio"}));
    EXPECT_EQ(grid.Row(1).Value("ID").toInt(), 3);
}

TEST_F(DBGridTest, CheckColumnShowsAndTogglesItsField)
{
    grid.Columns(3).setCheckBox(true, "S", "N");
    EXPECT_FALSE(grid.CellChecked(0, 3));
    EXPECT_TRUE(grid.CellChecked(1, 3));
    EXPECT_EQ(grid.CellText(1, 3), "");

    grid.ToggleCheck(2, 3);
    EXPECT_TRUE(grid.CellChecked(2, 3));
    EXPECT_EQ(rows.RecNo(), 3);
    EXPECT_EQ(rows.FieldByName("SEL").AsString(), "S");
    EXPECT_EQ(rows.State(), db::DatasetState::Browse);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 3)) & Qt::ItemIsUserCheckable);
}

TEST_F(DBGridTest, CellStyleComesFromTheHandlerForEachRow)
{
    grid.OnCellStyle = [](const GridRow& row, TColumn& column, TCellStyle& style) {
        if (column.FieldName() == "VALOR" && row.Value("VALOR").toDouble() < 0) {
            style.Color = clRed;
            style.FontColor = clWhite;
            style.Bold = true;
        }
    };
    EXPECT_EQ(grid.CellStyle(1, 2).Color, clRed);
    EXPECT_EQ(grid.CellStyle(0, 2).Color, clDefault);
    EXPECT_EQ(grid.CellStyle(1, 1).Color, clDefault);
    const QModelIndex negative = grid.model()->index(1, 2);
    EXPECT_EQ(grid.model()->data(negative, Qt::BackgroundRole).value<QBrush>().color(), toQColor(clRed));
    EXPECT_TRUE(grid.model()->data(negative, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 2), Qt::BackgroundRole).isValid());
}

TEST_F(DBGridTest, ChangingColumnLeavesTheOldAndEntersTheNew)
{
    grid.AddColumn("ID");
    grid.AddColumn("NOME");
    grid.AddColumn("VALOR");
    QStringList events;
    grid.OnColExit = [&](TColumn& c) { events << "exit " + c.FieldName(); };
    grid.OnColEnter = [&](TColumn& c) { events << "enter " + c.FieldName(); };
    grid.setSelectedIndex(0);
    events.clear();
    grid.setSelectedIndex(2);
    EXPECT_EQ(events, QStringList({"exit ID", "enter VALOR"}));
    // Another row in the same column is no column change.
    events.clear();
    grid.setCurrentIndex(grid.model()->index(1, 2));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(rows.RecNo(), 2);
}

TEST_F(DBGridTest, TitleClickHandsOverTheColumn)
{
    QString clicked;
    grid.OnTitleClick = [&](TColumn& column) { clicked = column.FieldName(); };
    emit grid.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(clicked, "NOME");
}

TEST_F(DBGridTest, FooterSumsAndCountsTheRowsShown)
{
    grid.Columns(0).setFooter(fkCount, "Total: ,0");
    grid.Columns(2).setFooter(fkSum, ",0.00");
    EXPECT_EQ(grid.FooterText(0), "Total: 3");
    EXPECT_EQ(grid.FooterText(2), "1.779,50");
    EXPECT_EQ(grid.FooterText(1), "");

    rows.Edit();
    rows.FieldByName("VALOR").SetAsFloat(1000);
    rows.Post();
    EXPECT_EQ(grid.FooterText(2), "1.279,50");
    rows.SetOnFilterRecord([](db::Dataset& d) { return d.FieldByName("ID").AsInteger() != 2; });
    rows.SetFiltered(true);
    EXPECT_EQ(grid.FooterText(0), "Total: 2");
}

TEST_F(DBGridTest, MultiSelectReturnsTheKeysOfTheChosenRows)
{
    grid.setMultiSelect(true);
    QItemSelectionModel* selection = grid.selectionModel();
    selection->select(grid.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(grid.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.SelectedRows(), QList<int>({0, 2}));
    EXPECT_EQ(grid.SelectedKeys("ID"), QVariantList({1, 3}));
}

TEST_F(DBGridTest, GridAndDatasetShareTheCurrentRow)
{
    rows.Next();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(rows.RecNo(), 3);

    rows.BeforeScroll = [](db::Dataset&) { throw Abort(); };
    grid.setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(rows.RecNo(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2) << "the grid goes back to the row the dataset kept";
}

TEST_F(DBGridTest, ARefusedMoveByKeyLeavesTheKeptRowSelected)
{
    grid.setCurrentIndex(grid.model()->index(1, 1));
    rows.BeforeScroll = [](db::Dataset&) { throw Abort(); };
    QTest::keyClick(&grid, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.RecNo(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 1);
}

TEST_F(DBGridTest, EditingACellWritesTheFieldUnlessReadOnly)
{
    QAbstractItemModel* model = grid.model();
    EXPECT_TRUE(model->setData(model->index(1, 1), "Beatriz", Qt::EditRole));
    EXPECT_EQ(rows.RecNo(), 2);
    EXPECT_EQ(rows.State(), db::DatasetState::Edit);
    EXPECT_EQ(rows.FieldByName("NOME").AsString(), "Beatriz");
    rows.Post();

    grid.Columns(1).setReadOnly(true);
    EXPECT_FALSE(model->setData(model->index(0, 1), "X", Qt::EditRole));
    EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    grid.setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(rows.FieldByName("NOME").AsString(), "Beatriz");
}

TEST_F(DBGridTest, ASecondCellOfTheRowInEditJoinsItsEditWithoutPostingIt)
{
    QAbstractItemModel* model = grid.model();
    int posts = 0;
    rows.BeforePost = [&](db::Dataset&) { ++posts; };
    ASSERT_TRUE(model->setData(model->index(1, 1), "Beatriz", Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(1, 2), "7,5", Qt::EditRole));
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(rows.State(), db::DatasetState::Edit);
    // Another row's cell posts the edit first.
    ASSERT_TRUE(model->setData(model->index(2, 1), "Caíque", Qt::EditRole));
    EXPECT_EQ(posts, 1);
    rows.Post();
    EXPECT_EQ(column(1), QStringList({"Ana", "Beatriz", "Caíque"}));
    EXPECT_EQ(column(2), QStringList({"1.500,00", "7,50", "300,00"}));
}

TEST_F(DBGridTest, RowsReadAgainKeepTheColumnThePersonIsOn)
{
    grid.setCurrentIndex(grid.model()->index(1, 2));
    rows.DisableControls();
    rows.EnableControls(); // the grid reads every row again
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.currentIndex().column(), 2);
    rows.First();
    EXPECT_EQ(grid.currentIndex().column(), 2);
}

TEST_F(DBGridTest, CellButtonsRunTheirHandlerOnTheirRow)
{
    grid.Columns(1).setButtonStyle(cbsEllipsis);
    QStringList clicks;
    grid.OnEditButtonClick = [&](TColumn& column) {
        clicks << column.FieldName() + "@" + rows.FieldByName("ID").AsString();
    };
    grid.ClickCellButton(2, 1);
    grid.ClickCellButton(0, 2);
    EXPECT_EQ(clicks, QStringList{"NOME@3"}) << "only the column with a button answers";
}

TEST_F(DBGridTest, AClickAnywhereOnALinkRunsItsHandlerOnItsRow)
{
    grid.Columns(1).setButtonStyle(cbsLink);
    QStringList clicks;
    grid.OnEditButtonClick = [&](TColumn& column) {
        clicks << column.FieldName() + "@" + rows.FieldByName("ID").AsString();
    };
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(3, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(2, 0)).center());
    EXPECT_EQ(clicks, QStringList{"NOME@2"});
}

TEST_F(DBGridTest, CellIconComesFromTheStyleHandler)
{
    const QIcon pagfor = QIcon(QPixmap(8, 8));
    grid.OnCellStyle = [&](const GridRow& row, TColumn&, TCellStyle& style) {
        if (row.Value("ID").toInt() == 2)
            style.Icon = pagfor;
    };
    EXPECT_FALSE(grid.model()->data(grid.model()->index(1, 1), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 1), Qt::DecorationRole).isValid());
}

} // namespace
} // namespace zorva::ui
