/*
 * Shows the rows of a dataset in a QTableView and writes cell edits, check boxes and button clicks
 * back to it. The model is both Qt's table model and the grid's data link: dataset notifications
 * turn into resets, inserted rows or a moved current cell, while the view's edits go out through
 * setData. Row r of the view is record r + 1 of the dataset. The current row follows RecNo and
 * RecNo follows the current row, with syncing_ stopping a move that came from the dataset from
 * being sent back. The view learns of rows only when the model announces them, so a read made
 * elsewhere has to be followed by showFetched or a reset.
 */
#include "DBGrids.h"

#include "DBCtrls.h"
#include "Guard.h"
#include "platform/text/Format.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <array>

namespace zorva::ui {
namespace {

bool isNumeric(const db::Field& field)
{
    return field.DataType() == db::FieldType::Integer || field.DataType() == db::FieldType::Float;
}

// Draws the cell buttons and remembers the cell editor that is open, so that a post can take
// its text first.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TCustomDBGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The QPointer turns null when Qt deletes the editor, so commitOpenEditor finds nothing to
        // commit once the editor is gone.
        editor_ = QStyledItemDelegate::createEditor(parent, option, index);
        return editor_;
    }

    // The signal makes the view hand the editor's text to the model's setData before this returns;
    // the editor itself stays open. Does nothing when there is no editor.
    void commitOpenEditor()
    {
        if (QWidget* editor = editor_.data())
            emit commitData(editor);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TColumn& column = grid_.Columns(index.column());
        if (column.ButtonStyle() == cbsLink) {
            QStyleOptionViewItem link = option;
            link.font.setUnderline(true);
            link.palette.setColor(QPalette::Text, link.palette.color(QPalette::Link));
            QStyledItemDelegate::paint(painter, link, index);
            return;
        }
        // A cbsButton covers the whole cell, so the value under it is not drawn. The other styles
        // draw the value first and then the button over its right end.
        if (column.ButtonStyle() != cbsButton)
            QStyledItemDelegate::paint(painter, option, index);
        if (column.ButtonStyle() == cbsNone)
            return;
        QStyleOptionButton button;
        button.rect = buttonRect(column, option.rect);
        button.text = column.ButtonStyle() == cbsEllipsis ? QStringLiteral("...") : column.ButtonCaption();
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        grid_.style()->drawControl(QStyle::CE_PushButton, &button, painter, &grid_);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const TColumn& column = grid_.Columns(index.column());
        // The release counts, not the press, and returning true keeps the base class from also
        // handling it, for instance as a click on a check box.
        if (column.ButtonStyle() != cbsNone && event->type() == QEvent::MouseButtonRelease
            && buttonRect(column, option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            grid_.ClickCellButton(index.row(), index.column());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    // Painting and hit testing both use this, so the area that reacts is the area drawn. A partial
    // button is a square as high as the cell, at its right end. QRect::right() is the last pixel
    // inside, hence the + 1: a cell from x 100, 80 wide and 20 high, has right() 179 and a button
    // from 160 to 179.
    static QRect buttonRect(const TColumn& column, const QRect& cell)
    {
        if (column.ButtonStyle() == cbsButton || column.ButtonStyle() == cbsLink)
            return cell;
        const int width = std::min(cell.height(), cell.width());
        return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
    }

    TCustomDBGrid& grid_;
    // Mutable because Qt declares createEditor const.
    mutable QPointer<QWidget> editor_;
};

} // namespace

// ---- TColumn ----

TColumn::TColumn(TCustomDBGrid& grid, const QString& fieldName) : grid_(grid), fieldName_(fieldName) {}

// Looked up by name at each call, so no pointer to a field outlives the dataset's being closed or
// its fields replaced. Null without an open dataset, which callers have to test for.
db::Field* TColumn::Field() const
{
    db::Dataset* dataset = grid_.DataSet();
    return dataset && dataset->Active() ? dataset->FindField(fieldName_) : nullptr;
}

// The position among all columns, hidden ones included, unlike SelectedIndex. It is -1 when the
// grid does not hold this column.
int TColumn::Index() const
{
    for (int i = 0; i < grid_.ColumnCount(); ++i)
        if (&grid_.Columns(i) == this)
            return i;
    return -1;
}

QString TColumn::Title() const
{
    if (!title_.isEmpty())
        return title_;
    db::Field* field = Field();
    return field ? field->DisplayLabel() : fieldName_;
}

void TColumn::setTitle(const QString& title)
{
    title_ = title;
    grid_.applyColumnLayout();
}

// A width above 0 is fixed, and FitColumnsToContent leaves it alone. With 0 or less the layout
// does not set a width.
void TColumn::setWidth(int width)
{
    width_ = width;
    grid_.applyColumnLayout();
}

void TColumn::setVisible(bool visible)
{
    visible_ = visible;
    grid_.applyColumnLayout();
}

// The values are lists separated by ';': with "S;1" as valueChecked, a cell holding S or 1 shows
// as checked, and checking it writes S.
void TColumn::setCheckBox(bool on, const QString& valueChecked, const QString& valueUnchecked)
{
    checkBox_ = on;
    valueChecked_ = valueChecked;
    valueUnchecked_ = valueUnchecked;
    grid_.applyColumnLayout();
}

// The caption appears on a cbsButton; cbsEllipsis draws three dots and cbsLink the cell's own
// text.
void TColumn::setButtonStyle(TButtonStyle style, const QString& caption)
{
    buttonStyle_ = style;
    buttonCaption_ = caption;
    grid_.applyColumnLayout();
}

// Any kind but fkNone makes refreshFooter read every row of the dataset, which can be slow on a
// long list.
void TColumn::setFooter(TFooterKind kind, const QString& format)
{
    footerKind_ = kind;
    footerFormat_ = format;
    grid_.refreshFooter();
}

// ---- GridRow ----

QVariant GridRow::Value(const QString& fieldName) const
{
    // Rows count from 0 here, as in the model, while RecNo counts from 1.
    return dataset_.RowValue(row_, dataset_.FieldByName(fieldName).Index());
}

QString GridRow::DisplayText(const QString& fieldName) const
{
    const db::Field& field = dataset_.FieldByName(fieldName);
    return field.DisplayTextOf(dataset_.RowValue(row_, field.Index()));
}

// ---- Model: the rows of the dataset as Qt's views read them ----

class TCustomDBGrid::Model : public QAbstractTableModel, public db::DataLink {
public:
    explicit Model(TCustomDBGrid& grid) : grid_(grid) {}

    // Null while the dataset is closed, so the methods that test it treat a closed dataset as an
    // empty one.
    db::Dataset* dataset() const { return Active() ? DataSet() : nullptr; }

    // The rows the view knows of: the dataset's rows read so far, as the view has been told.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The smaller of the two counts guards the time between the dataset dropping rows and the
        // reset that tells the view: with 100 shown and 30 left, the view gets 30.
        return parent.isValid() || !dataset() ? 0 : std::min(shown_, dataset()->FetchedRecordCount());
    }

    // The view asks for more rows as it scrolls to the last one it has (or while that one is
    // in sight): the dataset reads a batch then.
    bool canFetchMore(const QModelIndex& parent) const override
    {
        db::Dataset* ds = dataset();
        return !parent.isValid() && ds && (shown_ < ds->FetchedRecordCount() || ds->CanFetchMore());
    }

    void fetchMore(const QModelIndex& parent) override
    {
        db::Dataset* ds = dataset();
        if (parent.isValid() || !ds)
            return;
        // Rows the dataset has already read are shown before more are asked for: with 100 shown
        // and 250 read, rows 100 to 249 appear without a read. With 100 shown and 100 read, a
        // batch is fetched.
        if (shown_ >= ds->FetchedRecordCount())
            guarded([&] { ds->FetchMore(kRowsPerFetch); });
        showFetched();
    }

    // Tells the view of the rows the dataset read since (for the grid, or for whoever asked it).
    void showFetched()
    {
        db::Dataset* ds = dataset();
        const int fetched = ds ? ds->FetchedRecordCount() : 0;
        if (fetched <= shown_)
            return;
        // Qt needs the row count to change between the begin and end calls, but the dataset's own
        // count has grown already. That is why rowCount goes by shown_, raised here in between.
        // The last row is inclusive. This only adds rows; fewer rows need reset.
        beginInsertRows({}, shown_, fetched - 1);
        shown_ = fetched;
        endInsertRows();
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : grid_.ColumnCount();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < grid_.ColumnCount())
            return grid_.Columns(section).Title();
        return {};
    }

    // The view may ask for a row the dataset no longer has or a column whose field is missing;
    // such a cell is empty.
    QVariant data(const QModelIndex& index, int role) const override
    {
        db::Dataset* ds = dataset();
        const TColumn& column = grid_.Columns(index.column());
        db::Field* field = column.Field();
        if (!ds || !field || index.row() >= ds->FetchedRecordCount())
            return {};
        const QVariant& value = ds->RowValue(index.row(), field->Index());
        switch (role) {
        case Qt::DisplayRole:
            return column.CheckBox() ? QVariant() : QVariant(field->DisplayTextOf(value));
        case Qt::EditRole:
            // A field's Text belongs to the current record, so just that row can offer it for
            // editing; other rows give the display text of their own value.
            return ds->RecNo() == index.row() + 1 ? field->Text() : field->DisplayTextOf(value);
        case Qt::CheckStateRole:
            if (!column.CheckBox())
                return {};
            // A value in neither list shows as unchecked.
            return isOneOfValues(column.ValueChecked(), value.toString()) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignVCenter | (isNumeric(*field) ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
        case Qt::DecorationRole:
            // OnCellStyle runs anew for each of these four roles of each cell drawn, so a handler
            // should be quick and have no side effects.
            return styleRole(grid_.CellStyle(index.row(), index.column()), role);
        default:
            return {};
        }
    }

    // Each of the grid, the column, the field and the dataset can make a cell read-only; it stays
    // selectable even so. A check box column is checkable but not editable, so no text editor
    // opens over the box.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const TColumn& column = grid_.Columns(index.column());
        db::Field* field = column.Field();
        db::Dataset* ds = dataset();
        if (grid_.ReadOnly() || column.ReadOnly() || !field || field->ReadOnly() || !ds || !ds->CanModify())
            return flags;
        return flags | (column.CheckBox() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Tested here too because ToggleCheck calls setData directly, without the view having
        // looked at the flags.
        if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        bool written = false;
        // An exception from the dataset leaves written false, so the caller learns that the value
        // was not taken.
        guarded([&] { written = write(index, value, role); });
        return written;
    }

    // The reset makes the view lose its current cell, so the column is saved in keptColumn_ first,
    // where syncCurrentRow picks it up. That call has to follow a reset for the current row to
    // come back.
    void reset()
    {
        // Reading the rows again keeps the column the person is on.
        if (grid_.currentIndex().isValid())
            grid_.keptColumn_ = grid_.currentIndex().column();
        beginResetModel();
        shown_ = dataset() ? dataset()->FetchedRecordCount() : 0;
        endResetModel();
    }

    void commitOpenEditor() { delegate()->commitOpenEditor(); }

protected:
    void ActiveChanged() override { grid_.columnsChanged(); }
    void LayoutChanged() override { grid_.columnsChanged(); }
    // The order matters: the reset drops the current cell, syncCurrentRow restores it, and the
    // footer and the column widths then work on the new rows.
    void DataSetChanged() override
    {
        reset();
        grid_.syncCurrentRow();
        grid_.refreshFooter();
        if (grid_.fitColumns_)
            grid_.FitColumnsToContent();
    }
    void DataSetScrolled(int) override { grid_.syncCurrentRow(); }
    // The whole row is announced, whichever field changed, since OnCellStyle may colour one cell
    // by the value of another. The row is -1 while the dataset is closed, and 0 or more only on a
    // record.
    void RecordChanged(db::Field*) override
    {
        const int row = dataset() ? dataset()->RecNo() - 1 : -1;
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        grid_.refreshFooter();
    }
    void UpdateData() override
    {
        // The earlier value is put back rather than false, so a nested call does not clear the
        // flag for the outer one. The commit runs through setData and write before it returns, so
        // write sees the flag set.
        const bool antes = updatingData_;
        updatingData_ = true;
        commitOpenEditor();
        updatingData_ = antes;
    }

private:
    // The cast relies on the constructor having installed a GridDelegate; another delegate set on
    // the grid would break it.
    GridDelegate* delegate() const { return static_cast<GridDelegate*>(grid_.itemDelegate()); }

    // An empty result lets the view use its own look: that is what clDefault, a null icon, and a
    // style neither bold nor italic give. The font starts from the grid's, keeping its family and
    // size.
    QVariant styleRole(const TCellStyle& style, int role) const
    {
        if (role == Qt::BackgroundRole && style.Color != clDefault)
            return QBrush(toQColor(style.Color));
        if (role == Qt::ForegroundRole && style.FontColor != clDefault)
            return QBrush(toQColor(style.FontColor));
        if (role == Qt::DecorationRole && !style.Icon.isNull())
            return style.Icon;
        if (role == Qt::FontRole && (style.Bold || style.Italic)) {
            QFont font = grid_.font();
            font.setBold(style.Bold);
            font.setItalic(style.Italic);
            return font;
        }
        return {};
    }

    bool write(const QModelIndex& index, const QVariant& value, int role)
    {
        db::Dataset* ds = dataset();
        const TColumn& column = grid_.Columns(index.column());
        db::Field* field = column.Field();
        // A cell typed into the current row joins its edit; only a dataset that is posting takes
        // the editor's text through a move (and so a post) first.
        if (updatingData_ || ds->RecNo() != index.row() + 1)
            ds->SetRecNo(index.row() + 1);
        // A check box is a complete change, so it is edited and posted at once. Typed text goes
        // only as far as the field and waits for the record's post.
        if (role == Qt::CheckStateRole) {
            const bool checked = value.toInt() == Qt::Checked;
            ds->Edit();
            field->SetAsString(valueToWrite(checked ? column.ValueChecked() : column.ValueUnchecked()));
            ds->Post();
            return true;
        }
        // This Edit is the data link's, not the dataset's: when it answers false the text is not
        // written.
        if (role != Qt::EditRole || !Edit())
            return false;
        field->SetText(value.toString());
        return true;
    }

    static constexpr int kRowsPerFetch = 100;
    TCustomDBGrid& grid_;
    // How many rows the view has been told of. It changes only between a begin and an end call of
    // the model.
    int shown_ = 0;
    // True while UpdateData passes on the open editor's text; write then goes through SetRecNo
    // even on the current record.
    bool updatingData_ = false;
};

// ---- Footer: sums and counts under the columns ----

class TCustomDBGrid::Footer : public QWidget {
public:
    explicit Footer(TCustomDBGrid& grid) : QWidget(&grid), grid_(grid) { hide(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        QHeaderView* header = grid_.horizontalHeader();
        for (int column : grid_.visibleColumns()) {
            const QString text = grid_.FooterText(column);
            if (text.isEmpty())
                continue;
            // Taken from the header at each paint, so a sum stays under its column when columns
            // are resized or scrolled sideways.
            const QRect cell(header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
            painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignRight, text);
        }
    }

private:
    TCustomDBGrid& grid_;
};

// ---- TCustomDBGrid ----

TCustomDBGrid::TCustomDBGrid(QWidget* parent, const QString& name)
    : QTableView(parent), TControl(clWindow), model_(std::make_unique<Model>(*this)), footer_(new Footer(*this))
{
    initControl(name);
    setItemDelegate(new GridDelegate(*this));
    setModel(model_.get());
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionsClickable(true);
    connectGuarded(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnTitleClick && column < ColumnCount())
            OnTitleClick(Columns(column));
        emit titleClicked(column);
    });
    connectGuarded(this, &QTableView::doubleClicked, this, [this] { notify(OnDblClick, this); });
    // The footer draws from the header's positions, so it has to be repainted when a section is
    // resized or the view scrolls sideways. update only schedules the paint, which then finds the
    // new positions.
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
}

TCustomDBGrid::~TCustomDBGrid()
{
    // model_ is a member and dies before the QTableView base, which would be left holding a dead
    // model; it is detached while still alive.
    setModel(nullptr);
}

db::DataSource* TCustomDBGrid::DataSource() const
{
    return model_->GetDataSource();
}

void TCustomDBGrid::setDataSource(db::DataSource* source)
{
    model_->SetDataSource(source);
    columnsChanged();
}

db::Dataset* TCustomDBGrid::DataSet() const
{
    return model_->DataSet();
}

TColumn& TCustomDBGrid::AddColumn(const QString& fieldName, const QString& title, int width)
{
    // The first column added by hand drops those made from the dataset's fields, and from then on
    // columnsChanged leaves the list as it is.
    if (!customColumns_)
        columns_.clear();
    customColumns_ = true;
    columns_.push_back(std::make_unique<TColumn>(*this, fieldName));
    TColumn& column = *columns_.back();
    column.setTitle(title);
    column.setWidth(width);
    // The setters above lay out the columns before the view has counted the new one. The reset
    // makes it count again, so the layout is applied once more after it.
    model_->reset();
    applyColumnLayout();
    return column;
}

int TCustomDBGrid::ColumnCount() const
{
    return int(columns_.size());
}

TColumn& TCustomDBGrid::Columns(int index) const
{
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws too.
    return *columns_.at(std::size_t(index));
}

TColumn* TCustomDBGrid::ColumnByField(const QString& fieldName) const
{
    for (const auto& column : columns_)
        if (column->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

// Default columns are made anew from the dataset's visible fields, so settings made on them are
// lost and references to them end here. A closed dataset leaves none. The reset comes before the
// layout because the header must know the sections whose width and visibility are set.
void TCustomDBGrid::columnsChanged()
{
    db::Dataset* ds = model_->dataset();
    if (!customColumns_) {
        columns_.clear();
        for (int i = 0; ds && i < ds->FieldCount(); ++i)
            if (ds->Fields(i).Visible())
                columns_.push_back(std::make_unique<TColumn>(*this, ds->Fields(i).FieldName()));
    }
    model_->reset();
    applyColumnLayout();
    syncCurrentRow();
}

void TCustomDBGrid::applyColumnLayout()
{
    for (int i = 0; i < ColumnCount() && i < model_->columnCount(); ++i) {
        setColumnHidden(i, !Columns(i).Visible());
        if (Columns(i).Width() > 0)
            setColumnWidth(i, Columns(i).Width());
    }
    if (fitColumns_)
        FitColumnsToContent();
    // With no columns the last section would be -1; max keeps it at 0.
    emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
    refreshFooter();
}

std::vector<int> TCustomDBGrid::visibleColumns() const
{
    std::vector<int> visible;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i).Visible())
            visible.push_back(i);
    return visible;
}

void TCustomDBGrid::setReadOnly(bool on)
{
    readOnly_ = on;
}

// Counts visible columns only: with columns 0, 2 and 3 visible and the current cell in column 2,
// the result is 1. Without a current cell it is -1.
int TCustomDBGrid::SelectedIndex() const
{
    const std::vector<int> visible = visibleColumns();
    auto it = std::find(visible.begin(), visible.end(), currentIndex().column());
    return it == visible.end() ? -1 : int(it - visible.begin());
}

void TCustomDBGrid::setSelectedIndex(int index)
{
    const std::vector<int> visible = visibleColumns();
    if (index < 0 || index >= int(visible.size()))
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(0, model_->dataset() ? model_->dataset()->RecNo() - 1 : 0);
    // currentChanged runs inside setCurrentIndex. The flag keeps it from moving the dataset, but
    // OnColExit and OnColEnter are still called.
    syncing_ = true;
    setCurrentIndex(model_->index(row, visible[std::size_t(index)]));
    syncing_ = false;
}

// Wraps from the last visible column to the first, and goes to the first when none is selected.
// With no visible columns it asks for 0, which setSelectedIndex ignores.
void TCustomDBGrid::SelectNextColumn()
{
    const int count = int(visibleColumns().size());
    const int selected = SelectedIndex();
    setSelectedIndex(selected < count - 1 ? selected + 1 : 0);
}

void TCustomDBGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool TCustomDBGrid::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

// Turning this on also selects whole rows; turning it off leaves row selection on.
void TCustomDBGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (on)
        setRowSelect(true);
}

// The selection lists cells, so a row selected across five columns comes up five times and is kept
// once. Sorted because Qt gives the cells in no set order.
QList<int> TCustomDBGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QVariantList TCustomDBGrid::SelectedKeys(const QString& keyField) const
{
    QVariantList keys;
    db::Dataset* ds = model_->dataset();
    if (!ds)
        return keys;
    const int field = ds->FieldByName(keyField).Index();
    for (int row : SelectedRows())
        keys.append(ds->RowValue(row, field));
    return keys;
}

// Reads every remaining row to give the true count, so it can be slow, and an exception from the
// read reaches the caller. The model's rowCount gives just the rows shown so far.
int TCustomDBGrid::RowCount() const
{
    if (db::Dataset* ds = model_->dataset()) {
        ds->FetchAll();
        model_->showFetched();
    }
    return model_->rowCount();
}

// There has to be a dataset, since the pointer is dereferenced here.
GridRow TCustomDBGrid::Row(int row) const
{
    return GridRow(*DataSet(), row);
}

QString TCustomDBGrid::CellText(int row, int column) const
{
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

// The handler gets a default style and changes what it wants. If it throws, whatever it had set by
// then is used.
TCellStyle TCustomDBGrid::CellStyle(int row, int column) const
{
    TCellStyle style;
    db::Dataset* ds = model_->dataset();
    if (OnCellStyle && ds && row < ds->FetchedRecordCount())
        guarded([&] { OnCellStyle(GridRow(*ds, row), Columns(column), style); });
    return style;
}

bool TCustomDBGrid::CellChecked(int row, int column) const
{
    return model_->data(model_->index(row, column), Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Going through setData keeps the read-only rules in force, and a change that succeeds posts the
// record.
void TCustomDBGrid::ToggleCheck(int row, int column)
{
    const QModelIndex index = model_->index(row, column);
    model_->setData(index, CellChecked(row, column) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// A sum walks all records at each call, and the footer calls this for each visible column at each
// paint. refreshFooter has the dataset read the remaining rows beforehand. A null value, or text
// that is no number, adds 0.
QString TCustomDBGrid::FooterText(int column) const
{
    const TColumn& col = Columns(column);
    db::Dataset* ds = model_->dataset();
    db::Field* field = col.Field();
    if (col.FooterKind() == fkNone || !ds)
        return {};
    double total = 0;
    if (col.FooterKind() == fkCount)
        total = ds->RecordCount();
    else if (field)
        for (int row = 0; row < ds->RecordCount(); ++row)
            total += ds->RowValue(row, field->Index()).toDouble();
    return col.FooterFormat().isEmpty() ? text::FloatToStr(total) : text::FormatFloat(col.FooterFormat(), total);
}

void TCustomDBGrid::ClickCellButton(int row, int column)
{
    db::Dataset* ds = model_->dataset();
    if (!ds || column < 0 || column >= ColumnCount() || Columns(column).ButtonStyle() == cbsNone)
        return;
    guarded([&] {
        // The dataset moves first so that the handler finds the clicked row's record current. If
        // the move throws, the handler is not called.
        ds->SetRecNo(row + 1);
        if (OnEditButtonClick)
            OnEditButtonClick(Columns(column));
    });
}

void TCustomDBGrid::commitEditor()
{
    model_->commitOpenEditor();
}

void TCustomDBGrid::setAutoRowHeight(bool on)
{
    setWordWrap(on);
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
}

// While on, the widths are fitted again whenever the dataset's rows or the column layout change.
// Turning it off leaves the widths as they are.
void TCustomDBGrid::setFitColumnsToContent(bool on)
{
    fitColumns_ = on;
    if (on)
        FitColumnsToContent();
}

void TCustomDBGrid::FitColumnsToContent()
{
    // Enough rows to see what the column holds, few enough for a long list to open at once.
    constexpr int kRowsMeasured = 500;
    constexpr int kMaxWidth = 800;
    const QFontMetrics metrics(font());
    // With a focus margin of 3 this gives 2 * (3 + 1) + 8 = 16 pixels.
    const int padding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
    if (db::Dataset* ds = model_->dataset(); ds && ds->FetchedRecordCount() < kRowsMeasured) {
        // Only the shortfall is asked for: with 100 rows read, 400 more.
        guarded([&] { ds->FetchMore(kRowsMeasured - ds->FetchedRecordCount()); });
        model_->showFetched();
    }
    const int rows = std::min(model_->rowCount(), kRowsMeasured);
    db::Dataset* ds = model_->dataset();
    // A text's width as the sum of its characters' advances, each asked of the font once: a few
    // hundred rows of every column are far cheaper so than shaped one by one. Shaping only takes
    // width away (kerning, ligatures) but for rare pairs, so the text of the widest sum is shaped
    // as well and the column takes the larger of the two.
    std::array<int, 256> advances;
    // -1 marks a character not measured yet, since 0 can be a real width.
    advances.fill(-1);
    auto estimate = [&](const QString& text) {
        int width = 0;
        for (const QChar ch : text) {
            // One character outside the first 256 has the whole text shaped at once instead of
            // summed.
            if (std::size_t(ch.unicode()) >= advances.size())
                return metrics.horizontalAdvance(text);
            int& advance = advances[ch.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(ch);
            width += advance;
        }
        return width;
    };
    for (int i = 0; i < ColumnCount() && i < model_->columnCount(); ++i) {
        const TColumn& column = Columns(i);
        if (column.Width() > 0 || !column.Visible())
            continue;
        const QString title = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        int width = QFontMetrics(horizontalHeader()->font()).horizontalAdvance(title) + 2 * padding;
        // A cell's text is its value's (the field's display format): a value the row above held
        // gives the same text. A column repeats its texts (states, names, dates): each is measured
        // once.
        const db::Field* field = ds && !column.CheckBox() ? column.Field() : nullptr;
        QVariant previous;
        QSet<QString> measured;
        QString widest;
        int widestEstimate = -1;
        for (int row = 0; row < rows; ++row) {
            QString text;
            if (field) {
                QVariant value = ds->RowValue(row, field->Index());
                // The row test makes sure a null in the first row is still measured, as previous
                // starts out null too. The types are compared because QVariant finds an integer 1
                // equal to a floating 1.0, and their texts may differ.
                if (row > 0 && value.metaType() == previous.metaType() && value == previous)
                    continue;
                text = field->DisplayTextOf(value);
                previous = std::move(value);
            } else {
                text = CellText(row, i);
            }
            if (measured.contains(text))
                continue;
            const int textEstimate = estimate(text);
            if (textEstimate > widestEstimate) {
                widestEstimate = textEstimate;
                widest = text;
            }
            measured.insert(std::move(text));
        }
        // With padding 16, a title 40 wide starts the width at 72. A widest text summed to 52 but
        // shaped to 54 needs 54 + 16 = 70, so 72 stands. Without rows widestEstimate is still -1
        // and the title alone decides.
        if (widestEstimate >= 0)
            width = std::max(width, std::max(widestEstimate, metrics.horizontalAdvance(widest)) + padding);
        setColumnWidth(i, std::min(width, kMaxWidth));
    }
}

void TCustomDBGrid::refreshFooter()
{
    bool any = false;
    for (const auto& column : columns_)
        any = any || column->FooterKind() != fkNone;
    // Sums and counts are of every row: the view shows them all then.
    if (db::Dataset* ds = model_->dataset(); any && ds && ds->CanFetchMore()) {
        guarded([&] { ds->FetchAll(); });
        model_->showFetched();
    }
    const int height = any ? fontMetrics().height() + 6 : 0;
    const QMargins margins = viewportMargins();
    // Setting the margins resizes the viewport, which leads back here through resizeEvent; the
    // test ends that round once the height is right.
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    footer_->setVisible(any);
    // bottom() is the viewport's last pixel row: at y 24 with height 200 it is 223, and the footer
    // starts at 224.
    footer_->setGeometry(viewport()->x(), viewport()->geometry().bottom() + 1, viewport()->width(), height);
    footer_->update();
}

void TCustomDBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    refreshFooter();
}

// The base class sets the viewport margins for its headers here, so the footer's room at the
// bottom has to be restored afterwards.
void TCustomDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    refreshFooter();
}

// Moves the current cell to the dataset's record without moving the dataset. The column is that of
// the current cell, else the one kept from before a reset, else the first visible one. Without a
// record, or with one beyond the rows shown, nothing moves.
void TCustomDBGrid::syncCurrentRow()
{
    db::Dataset* ds = model_->dataset();
    const int row = ds ? ds->RecNo() - 1 : -1;
    model_->showFetched(); // the dataset may have moved onto rows it read just now
    if (row < 0 || row >= model_->rowCount())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : keptColumn_;
    if (column < 0 || column >= model_->columnCount()) {
        const std::vector<int> visible = visibleColumns();
        column = visible.empty() ? 0 : visible.front();
    }
    const QModelIndex index = model_->index(row, column);
    syncing_ = true;
    // With multiple selection the rows the user picked must survive the move; NoUpdate changes the
    // current cell and not the selection.
    if (MultiSelect())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(index);
    syncing_ = false;
    scrollTo(index);
}

void TCustomDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only a move between two cells in different columns counts, not a cell appearing or vanishing
    // in a reset. The bound is needed because previous may name a column the grid no longer has.
    if (previous.isValid() && current.isValid() && previous.column() != current.column()
        && std::max(previous.column(), current.column()) < ColumnCount()) {
        if (OnColExit)
            guarded([&] { OnColExit(Columns(previous.column())); });
        if (OnColEnter)
            guarded([&] { OnColEnter(Columns(current.column())); });
    }
    db::Dataset* ds = model_->dataset();
    // Past this point the user moved to another row, and the dataset has to follow.
    if (syncing_ || !ds || !current.isValid() || current.row() == ds->RecNo() - 1)
        return;
    bool moved = false;
    guarded([&] {
        ds->SetRecNo(current.row() + 1);
        moved = true;
    });
    // moved stays false when SetRecNo throws, for instance because the record being left cannot be
    // posted. The grid then returns to the dataset's row, so the two do not drift apart.
    if (!moved) {
        syncCurrentRow();
        // A key or a click selects the row it went to once this returns: the row kept is
        // selected again after that.
        QTimer::singleShot(0, this, [this] { syncCurrentRow(); });
    }
}

} // namespace zorva::ui
