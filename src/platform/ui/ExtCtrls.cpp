#include "ExtCtrls.h"

#include "Guard.h"
#include "platform/text/Format.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zorva::ui {
TPanel::TPanel(QWidget* parent, const QString& name, const QString& caption)
    : QFrame(parent), TControl(clBtnFace), caption_(caption)
{
    initControl(name);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

void TPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

TBevel::TBevel(QWidget* parent, const QString& name) : QFrame(parent), TControl(clBtnFace)
{
    initControl(name);
    setFrameStyle(QFrame::HLine | QFrame::Sunken);
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name, const QString& caption)
    : QToolButton(parent), TControl(clBtnFace)
{
    setFocusPolicy(Qt::NoFocus);
    initControl(name);
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connectGuarded(this, &QToolButton::clicked, this, [this] { notify(OnClick, this); });
}

void TSpeedButton::setShortcut(const QKeySequence& key)
{
    delete std::exchange(shortcut_, nullptr);
    if (key.isEmpty())
        return;
    shortcut_ = new QShortcut(key, this);
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            click();
    });
}

bool TSpeedButton::event(QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return QToolButton::event(event);
    // The click runs at once (Qt would animate it first and click later).
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    if (!shortcut->isAmbiguous()) {
        if (isEnabled() && isVisible())
            click();
        return true;
    }
    for (auto* button : window()->findChildren<TSpeedButton*>()) {
        if (button->isEnabled() && button->isVisible() && QKeySequence::mnemonic(button->text()) == shortcut->key()) {
            button->click();
            break;
        }
    }
    return true;
}

void TSpeedButton::setGlyph(const QIcon& glyph)
{
    setIcon(glyph);
}

void TSpeedButton::setSizeFloor(const QSize& floor)
{
    floor_ = floor;
    updateGeometry();
}

QSize TSpeedButton::sizeHint() const
{
    return QToolButton::sizeHint().expandedTo(floor_);
}

QSize TSpeedButton::minimumSizeHint() const
{
    return QToolButton::minimumSizeHint().expandedTo(floor_);
}

void TSpeedButton::Click()
{
    notify(OnClick, this);
}

// The bar's controls in their order, left to right, going on in a new row when the next one no
// longer fits the bar's width: on a narrow screen every button stays reachable.
class TToolBar::Rows : public QLayout {
public:
    explicit Rows(QWidget* bar) : QLayout(bar)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }
    ~Rows() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void insertWidget(int at, QWidget* control)
    {
        addChildWidget(control);
        items_.insert(at < 0 || at > items_.size() ? items_.size() : at, new QWidgetItem(control));
        invalidate();
    }
    int indexOf(const QWidget* control) const override
    {
        for (int i = 0; i < items_.size(); ++i)
            if (items_[i]->widget() == control)
                return i;
        return -1;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < items_.size() ? items_[i] : nullptr; }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        place(r, true);
    }
    // One row of every control.
    QSize sizeHint() const override
    {
        QSize s;
        for (const QLayoutItem* item : items_)
            if (!item->isEmpty())
                s = QSize(s.width() + item->sizeHint().width(), std::max(s.height(), item->sizeHint().height()));
        return s;
    }
    // The widest control alone in its row.
    QSize minimumSize() const override
    {
        QSize s;
        for (const QLayoutItem* item : items_)
            if (!item->isEmpty())
                s = s.expandedTo(item->minimumSize());
        return s;
    }

private:
    // Lays the controls out in rows within the rectangle's width (placing them when asked) and
    // answers the height they take.
    int place(const QRect& r, bool apply) const
    {
        int x = r.x(), y = r.y(), rowHeight = 0;
        QList<QLayoutItem*> row;
        const auto closeRow = [&] {
            if (apply)
                for (QLayoutItem* item : row)
                    item->setGeometry(QRect(item->geometry().topLeft(), QSize(item->geometry().width(), rowHeight)));
            row.clear();
        };
        for (QLayoutItem* item : items_) {
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            if (x > r.x() && x + hint.width() > r.x() + r.width()) {
                closeRow();
                x = r.x();
                y += rowHeight;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), hint));
            row.append(item);
            x += hint.width();
            rowHeight = std::max(rowHeight, hint.height());
        }
        closeRow();
        return y + rowHeight - r.y();
    }

    QList<QLayoutItem*> items_;
};

TToolBar::TToolBar(QWidget* parent, const QString& name)
    : QFrame(parent), TControl(clBtnFace), row_(new Rows(this))
{
    initControl(name);
}

void TToolBar::add(QWidget* control)
{
    control->setParent(this);
    row_->insertWidget(-1, control);
}

TBevel* TToolBar::addDivider(const QString& name, QWidget* next)
{
    auto* divider = new TBevel(this, name);
    divider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    row_->insertWidget(next ? row_->indexOf(next) : -1, divider);
    return divider;
}

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& name, const QString& caption)
    : QWidget(nullptr), TControl(clBtnFace), pageControl_(pageControl), caption_(caption)
{
    initControl(name);
    setFocusPolicy(Qt::NoFocus);
    pageControl->addPage(this);
}

void TTabSheet::setCaption(const QString& caption)
{
    caption_ = caption;
    pageControl_->refreshTabs();
}

void TTabSheet::setTabVisible(bool visible)
{
    tabVisible_ = visible;
    pageControl_->refreshTabs();
}

int TTabSheet::PageIndex() const
{
    return int(pageControl_->pages_.indexOf(const_cast<TTabSheet*>(this)));
}

TPageControl::TPageControl(QWidget* parent, const QString& name)
    : QWidget(parent), TControl(clBtnFace), tabs_(new QTabBar(this)), stack_(new QStackedWidget(this))
{
    initControl(name);
    setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabs_);
    column->addWidget(stack_);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!refreshing_)
            tabClicked(tab);
    });
}

void TPageControl::addPage(TTabSheet* page)
{
    stack_->addWidget(page);
    pages_.append(page);
    if (!active_)
        active_ = page;
    refreshTabs();
}

void TPageControl::refreshTabs()
{
    refreshing_ = true;
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    tabPages_.clear();
    for (TTabSheet* page : pages_) {
        if (!page->TabVisible())
            continue;
        tabs_->addTab(page->Caption());
        tabPages_.append(page);
    }
    tabs_->setCurrentIndex(int(tabPages_.indexOf(active_)));
    if (active_)
        stack_->setCurrentWidget(active_);
    refreshing_ = false;
}

void TPageControl::setActivePage(TTabSheet* page)
{
    if (!pages_.contains(page))
        return;
    active_ = page;
    refreshTabs();
}

int TPageControl::ActivePageIndex() const
{
    return int(pages_.indexOf(active_));
}

void TPageControl::setActivePageIndex(int index)
{
    setActivePage(pages_.value(index));
}

void TPageControl::tabClicked(int tab)
{
    TTabSheet* target = tabPages_.value(tab);
    guarded([&] {
        bool allow = true;
        if (OnChanging)
            OnChanging(this, allow);
        if (!allow)
            return;
        setActivePage(target);
        notify(OnChange, this);
    });
    if (active_ != target)
        refreshTabs();
}

TProgressBar::TProgressBar(QWidget* parent, const QString& name) : QProgressBar(parent), TControl(clBtnFace)
{
    initControl(name);
    setRange(0, 100);
    setValue(0);
}

TListView::TListView(QWidget* parent, const QString& name, const QStringList& columns)
    : QTreeWidget(parent), TControl(clWindow)
{
    initControl(name);
    setColumnCount(int(columns.size()));
    setHeaderLabels(columns);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connectGuarded(this, &QTreeWidget::itemDoubleClicked, this, [this] { notify(OnDblClick, this); });
}

QString TListView::Caption(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void TListView::AddItem(const QStringList& captions)
{
    addTopLevelItem(new QTreeWidgetItem(captions));
    // A column widens to show its texts whole; it never narrows.
    for (int coluna = 0; coluna < columnCount(); ++coluna)
        if (columnWidth(coluna) < sizeHintForColumn(coluna))
            setColumnWidth(coluna, sizeHintForColumn(coluna));
}

int TListView::ItemIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void TListView::setItemIndex(int row)
{
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void TListView::DeleteItem(int row)
{
    delete takeTopLevelItem(row);
}

TRichEdit::TRichEdit(QWidget* parent, const QString& name) : QTextEdit(parent), TControl(clWindow)
{
    initControl(name);
    setTabChangesFocus(true);
}

void TRichEdit::AddLine(const QString& text, TColor color, bool bold)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!lines_.isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(toQColor(color));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.setCharFormat(format);
    cursor.insertText(text, format);
    lines_.append({color, bold});
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TRichEdit::Clear()
{
    clear();
    lines_.clear();
}

QStringList TRichEdit::Lines() const
{
    if (lines_.isEmpty())
        return {};
    return toPlainText().split(u'\n');
}

TColor TRichEdit::LineColor(int line) const
{
    return line >= 0 && line < lines_.size() ? lines_[line].color : clDefault;
}

bool TRichEdit::LineBold(int line) const
{
    return line >= 0 && line < lines_.size() && lines_[line].bold;
}

TComLed::TComLed(QWidget* parent, const QString& name) : QWidget(parent), TControl(clBtnFace)
{
    initControl(name);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(16, 16);
}

void TComLed::setLit(bool lit)
{
    lit_ = lit;
    update();
}

void TComLed::setLitColor(TColor color)
{
    litColor_ = color;
    update();
}

void TComLed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(lit_ ? toQColor(litColor_) : QColor(0x40, 0x40, 0x40));
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name) : QSpinBox(parent), TControl(clWindow)
{
    initControl(name);
    setRange(0, 100);
    connectGuarded(this, &QSpinBox::valueChanged, this, [this] { notify(OnChange, this); });
}

TcxTimeEdit::TcxTimeEdit(QWidget* parent, const QString& name) : QTimeEdit(parent), TControl(clWindow)
{
    initControl(name);
    setDisplayFormat(QStringLiteral("HH:mm"));
}

TcxCalcEdit::TcxCalcEdit(QWidget* parent, const QString& name) : QLineEdit(parent), TControl(clWindow)
{
    initControl(name);
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), this));
    connectGuarded(this, &QLineEdit::textChanged, this, [this] { notify(OnChange, this); });
}

double TcxCalcEdit::Value() const
{
    const text::FormatSettings& settings = text::processFormatSettings();
    QString plain = text();
    plain.remove(settings.thousandSeparator);
    return text::StrToFloatDef(plain, 0.0);
}

void TcxCalcEdit::setValue(double value)
{
    setText(displayFormat_.isEmpty() ? text::FloatToStr(value) : text::FormatFloat(displayFormat_, value));
}

void TcxCalcEdit::setDisplayFormat(const QString& mask)
{
    const double value = Value();
    displayFormat_ = mask;
    if (!text().isEmpty())
        setValue(value);
}

namespace {
// The date shown as an empty box.
const QDate blankDate(100, 1, 1);
} // namespace

TcxDateEdit::TcxDateEdit(QWidget* parent, const QString& name) : QDateEdit(parent), TControl(clWindow)
{
    initControl(name);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(blankDate);
    setSpecialValueText(QStringLiteral(" "));
    QDateEdit::setDate(blankDate);
    connectGuarded(this, &QDateEdit::dateChanged, this, [this] { notify(OnChange, this); });
}

QDate TcxDateEdit::Date() const
{
    return date() == blankDate ? QDate() : date();
}

void TcxDateEdit::setDate(const QDate& date)
{
    QDateEdit::setDate(date.isValid() ? date : blankDate);
}

void TcxDateEdit::setReadOnly(bool on)
{
    QDateEdit::setReadOnly(on);
    showReadOnly(on);
}

namespace {
// A date as the box shows it, whether or not the day exists.
const QRegularExpression& typedDate()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    return pattern;
}
} // namespace

bool TcxDateEdit::isNonexistentDate(const QString& text) const
{
    return typedDate().match(text).hasMatch() && !QDate::fromString(text, displayFormat()).isValid();
}

bool TcxDateEdit::showsInvalidDate() const
{
    return isNonexistentDate(lineEdit()->text());
}

QValidator::State TcxDateEdit::validate(QString& input, int& pos) const
{
    // Qt would move a day the month lacks to the month's last day (here and in fixup); the text
    // stays as typed.
    if (isNonexistentDate(input))
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void TcxDateEdit::fixup(QString& input) const
{
    if (!typedDate().match(input).hasMatch())
        QDateEdit::fixup(input);
}

void TcxDateEdit::commitEdit()
{
    if (showsInvalidDate())
        text::StrToDate(lineEdit()->text());
}

void TcxDateEdit::focusOutEvent(QFocusEvent* event)
{
    // Qt would put the last valid date back; the exit refuses the typed one instead.
    if (showsInvalidDate()) {
        QWidget::focusOutEvent(event);
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void TcxDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        setDate(QDate());
        event->accept();
        return;
    }
    QLineEdit* edit = lineEdit();
    const QString typed = event->text();
    if (!isReadOnly() && typed.size() == 1 && typed[0].isDigit()) {
        // Digits overwrite, as in a masked edit: the one under the cursor (past a separator),
        // or the first one selected.
        int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        if (Date().isNull()) {
            setDate(QDate::currentDate());
            at = 0;
        }
        QString shown = edit->text();
        while (at < shown.size() && !shown[at].isDigit())
            ++at;
        if (at < shown.size()) {
            shown[at] = typed[0];
            ++at;
            while (at < shown.size() && !shown[at].isDigit())
                ++at;
            // The box learns only of whole dates that exist; Qt would otherwise correct the
            // text on the spot.
            const QDate day = QDate::fromString(shown, displayFormat());
            if (day.isValid())
                setDate(day);
            const QSignalBlocker quiet(edit);
            edit->setText(shown);
            edit->setCursorPosition(at);
        }
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

} // namespace zorva::ui
