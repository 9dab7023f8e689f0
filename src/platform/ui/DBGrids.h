#pragma once
// The data grid: one row per visible row of a Dataset, in the dataset's view order, and one
// column per field chosen (or every visible field). The grid follows the dataset's current
// record and moves it when the user picks another row. Columns may be hidden, read-only, show a
// check box for a field, and carry a footer with the sum of their values or a count of the
// rows. A handler chooses the colour and font of each cell.
#include "Control.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"

#include <QIcon>
#include <QTableView>
#include <memory>

namespace zorva::ui {

class TCustomDBGrid;

enum TFooterKind { fkNone, fkSum, fkCount };

// A button in the cells of a column: a small ellipsis button at the right of the text, or the
// whole cell as a button with a caption.
// cbsLink: the cell's text drawn as a link, the whole cell its button.
enum TButtonStyle { cbsNone, cbsEllipsis, cbsButton, cbsLink };

class TColumn {
public:
    TColumn(TCustomDBGrid& grid, const QString& fieldName);

    TCustomDBGrid& Grid() const { return grid_; }
    const QString& FieldName() const { return fieldName_; }
    db::Field* Field() const;
    // Index among all the grid's columns, hidden ones included.
    int Index() const;

    // The title; the field's label when none was given.
    QString Title() const;
    void setTitle(const QString& title);
    int Width() const { return width_; }
    void setWidth(int width);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // A check box instead of the text: ticked when the value is one of ValueChecked (';'
    // separates several); a click writes the first of ValueChecked or ValueUnchecked and posts
    // the row.
    bool CheckBox() const { return checkBox_; }
    void setCheckBox(bool on, const QString& valueChecked = QStringLiteral("S"),
                     const QString& valueUnchecked = QStringLiteral("N"));
    const QString& ValueChecked() const { return valueChecked_; }
    const QString& ValueUnchecked() const { return valueUnchecked_; }

    TButtonStyle ButtonStyle() const { return buttonStyle_; }
    const QString& ButtonCaption() const { return buttonCaption_; }
    void setButtonStyle(TButtonStyle style, const QString& caption = {});

    // The footer: the sum of the column's values or the number of rows, through a number mask
    // (",0.00", "Total: ,0"); empty mask: the plain number.
    TFooterKind FooterKind() const { return footerKind_; }
    const QString& FooterFormat() const { return footerFormat_; }
    void setFooter(TFooterKind kind, const QString& format = {});

private:
    TCustomDBGrid& grid_;
    QString fieldName_;
    QString title_;
    int width_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool checkBox_ = false;
    QString valueChecked_;
    QString valueUnchecked_;
    TFooterKind footerKind_ = fkNone;
    QString footerFormat_;
    TButtonStyle buttonStyle_ = cbsNone;
    QString buttonCaption_;
};

// One row of the grid, read without moving the dataset.
class GridRow {
public:
    GridRow(const db::Dataset& dataset, int row) : dataset_(dataset), row_(row) {}
    int Index() const { return row_; }
    // Throws DbError naming the field when the dataset has none of that name.
    QVariant Value(const QString& fieldName) const;
    QString DisplayText(const QString& fieldName) const;
    bool IsCurrent() const { return dataset_.RecNo() == row_ + 1; }

private:
    const db::Dataset& dataset_;
    int row_;
};

struct TCellStyle {
    TColor Color = clDefault;      // background
    TColor FontColor = clDefault;
    bool Bold = false;
    bool Italic = false;
    QIcon Icon;                    // shown before the text
};

class TCustomDBGrid : public QTableView, public TControl {
    Q_OBJECT
public:
    explicit TCustomDBGrid(QWidget* parent = nullptr, const QString& name = {});
    ~TCustomDBGrid() override;

    db::DataSource* DataSource() const;
    void setDataSource(db::DataSource* source);
    db::Dataset* DataSet() const;

    // Chosen columns; until the first is added the grid shows every visible field.
    TColumn& AddColumn(const QString& fieldName, const QString& title = {}, int width = 0);
    int ColumnCount() const;
    TColumn& Columns(int index) const;
    TColumn* ColumnByField(const QString& fieldName) const;

    bool ReadOnly() const override { return readOnly_; }
    void setReadOnly(bool on) override;

    // The current column, counted among the visible ones.
    int SelectedIndex() const;
    void setSelectedIndex(int index);
    // One column to the right, back to the first after the last.
    void SelectNextColumn();

    // Whole rows are selected, and with MultiSelect several at once.
    void setRowSelect(bool on);
    bool MultiSelect() const;
    void setMultiSelect(bool on);
    // Selected rows in view order, and the values of a key field on them.
    QList<int> SelectedRows() const;
    QVariantList SelectedKeys(const QString& keyField) const;

    // What the grid shows, for whoever walks it: rows in view order. The grid itself reads
    // the dataset's rows as it scrolls to them; RowCount reads them all.
    int RowCount() const;
    GridRow Row(int row) const;
    QString CellText(int row, int column) const;
    TCellStyle CellStyle(int row, int column) const;
    bool CellChecked(int row, int column) const;
    // Toggles a check-box cell as a click does.
    void ToggleCheck(int row, int column);
    QString FooterText(int column) const;
    // Clicks the button of a cell: the row becomes current, then OnEditButtonClick runs.
    void ClickCellButton(int row, int column);
    // The text of a cell editor still open goes to its field (the row is put into edit).
    void commitEditor();

    // Rows grow to show their whole text.
    void setAutoRowHeight(bool on);
    // Columns without a width of their own take the width of their title and texts, each time
    // the rows change.
    void setFitColumnsToContent(bool on);
    void FitColumnsToContent();

    // Colour and font of a cell; the style starts as the grid's plain look.
    std::function<void(const GridRow& Row, TColumn& Column, TCellStyle& Style)> OnCellStyle;
    std::function<void(TColumn& Column)> OnTitleClick;
    // The current column changed (by the user or by SelectedIndex): the column left, then the
    // column entered.
    std::function<void(TColumn& Column)> OnColExit;
    std::function<void(TColumn& Column)> OnColEnter;
    std::function<void(TColumn& Column)> OnEditButtonClick;
    TNotifyEvent OnDblClick;

signals:
    void titleClicked(int column);

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    // The table lays out its headers and margins here: the footer's margin is put back after.
    void updateGeometries() override;

private:
    friend class TColumn;
    class Model;
    class Footer;
    void columnsChanged();
    void applyColumnLayout();
    void syncCurrentRow();
    void refreshFooter();
    std::vector<int> visibleColumns() const;

    std::unique_ptr<Model> model_;
    Footer* footer_;
    std::vector<std::unique_ptr<TColumn>> columns_;
    bool customColumns_ = false;
    bool readOnly_ = false;
    bool syncing_ = false;
    int keptColumn_ = -1; // the current column while the rows are read again
    bool fitColumns_ = false;
};

class TDBGrid : public TCustomDBGrid {
    Q_OBJECT
public:
    using TCustomDBGrid::TCustomDBGrid;
};

// The component pack's grid: the same grid, not a TDBGrid where a rule asks for one.
class TcxGrid : public TCustomDBGrid {
    Q_OBJECT
public:
    using TCustomDBGrid::TCustomDBGrid;
};

} // namespace zorva::ui
