#include "StdCtrls.h"

#include <algorithm>
#include <utility>

#include "Form.h"
#include "Guard.h"

#include <QButtonGroup>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStylePainter>
#include <QGridLayout>
#include <QVBoxLayout>

namespace zorva::ui {
namespace {

QString withCase(const QString& text, TEditCharCase charCase)
{
    switch (charCase) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    case ecNormal: break;
    }
    return text;
}

// The mask characters of Qt's input masks that are literals in an edit mask.
bool specialInQtMask(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}").contains(c);
}

QChar qtMaskChar(QChar c)
{
    switch (c.unicode()) {
    case '0': return u'9';
    case '9': return u'0';
    case 'L': return u'A';
    case 'l': return u'a';
    case 'A': return u'N';
    case 'a': return u'n';
    case 'C': return u'X';
    case 'c': return u'x';
    case '#': return u'#';
    default: return {};
    }
}

QString literalInQtMask(QChar c)
{
    return specialInQtMask(c) ? QStringLiteral("\\") + c : QString(c);
}

// The Qt input mask that lets the user type what an edit mask accepts.
QString qtInputMask(const QString& editMask)
{
    const QStringList parts = editMask.split(u';');
    const QString& mask = parts.value(0);
    const text::FormatSettings& settings = text::processFormatSettings();
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'\\' && i + 1 < mask.size())
            out += literalInQtMask(mask[++i]);
        else if (!qtMaskChar(c).isNull())
            out += qtMaskChar(c);
        else if (c == u'<' && i + 1 < mask.size() && mask[i + 1] == u'>')
            out += u'!', ++i;
        else if (c == u'>' || c == u'<')
            out += c;
        else if (c == u'!')
            continue;
        else if (c == u'_')
            out += u' ';
        else if (c == u'/')
            out += literalInQtMask(settings.dateSeparator);
        else if (c == u':')
            out += literalInQtMask(settings.timeSeparator);
        else
            out += literalInQtMask(c);
    }
    const QString blank = parts.value(2);
    return out + u';' + (blank.isEmpty() ? QStringLiteral("_") : blank.left(1));
}

} // namespace

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent), TControl(clWindow)
{
    initControl(name);
    connectGuarded(this, &QLineEdit::textChanged, this, [this] {
        const QString cased = withCase(text(), charCase_);
        if (cased != text()) {
            const int cursor = cursorPosition();
            QLineEdit::setText(cased);
            setCursorPosition(cursor);
            return;
        }
        notify(OnChange, this);
    });
}

void TEdit::setCharCase(TEditCharCase charCase)
{
    charCase_ = charCase;
    if (withCase(text(), charCase) != text())
        QLineEdit::setText(withCase(text(), charCase));
}

TMaskEdit::TMaskEdit(QWidget* parent, const QString& name) : TEdit(parent, name) {}

void TMaskEdit::setEditMask(const QString& mask)
{
    maskText_ = mask;
    mask_ = text::EditMask(mask);
    setInputMask(mask.isEmpty() ? QString() : qtInputMask(mask));
}

QString TMaskEdit::Text() const
{
    return mask_.isEmpty() ? text() : mask_.text(displayText());
}

void TMaskEdit::setText(const QString& value)
{
    QLineEdit::setText(mask_.isEmpty() ? value : mask_.stripLiterals(mask_.apply(value)));
}

TMemo::TMemo(QWidget* parent, const QString& name) : QPlainTextEdit(parent), TControl(clWindow)
{
    initControl(name);
    setTabChangesFocus(true);
    connectGuarded(this, &QPlainTextEdit::textChanged, this, [this] { notify(OnChange, this); });
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TMemo::setLines(const QStringList& lines)
{
    setPlainText(lines.join(u'\n'));
}

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption)
    : QLabel(caption, parent), TControl(clBtnFace)
{
    initControl(name);
}

void TLabel::setFontColor(TColor color)
{
    fontColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(color));
    setPalette(p);
}

QSize TLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    if (!wordWrap())
        hint.setWidth(0);
    return hint;
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent), TControl(clBtnFace)
{
    initControl(name);
    connectGuarded(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TButton::Click()
{
    if (auto* form = qobject_cast<TForm*>(window()); form && ModalResult != mrNone)
        form->setModalResult(ModalResult);
    notify(OnClick, this);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent), TControl(clBtnFace)
{
    initControl(name);
    connectGuarded(this, &QCheckBox::toggled, this, [this] { notify(OnClick, this); });
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent), TControl(clBtnFace)
{
    initControl(name);
}

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), TControl(clBtnFace)
{
    initControl(name);
    new QGridLayout(this);
}

void TRadioGroup::setItems(const QStringList& items)
{
    items_ = items;
    rebuild();
    itemsChanged();
}

void TRadioGroup::setValues(const QStringList& values)
{
    values_ = values;
    itemsChanged();
}

void TRadioGroup::rebuild()
{
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        // The group decides which button is on: the buttons only report clicks.
        button->setAutoExclusive(false);
        button->installEventFilter(this);
        buttons_.append(button);
        connectGuarded(button, &QRadioButton::clicked, this, [this, i] {
            if (readOnly_)
                showIndex();
            else
                setItemIndex(i);
        });
    }
    placeButtons();
    if (itemIndex_ >= items_.size())
        itemIndex_ = -1;
    showIndex();
    setReadOnly(readOnly_);
}

void TRadioGroup::placeButtons()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    const int rows = int((buttons_.size() + columns_ - 1) / columns_);
    for (QRadioButton* button : std::as_const(buttons_))
        grid->removeWidget(button);
    for (int i = 0; i < buttons_.size(); ++i)
        grid->addWidget(buttons_[i], i % rows, i / rows);
}

void TRadioGroup::setColumns(int columns)
{
    columns_ = std::max(columns, 1);
    // The same buttons move: whatever was connected to them stays connected.
    placeButtons();
}

void TRadioGroup::showIndex()
{
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(i == itemIndex_);
    updateTabStops();
}

void TRadioGroup::updateTabStops()
{
    int stop = itemIndex_ >= 0 && buttons_[itemIndex_]->isEnabled() ? itemIndex_ : -1;
    for (int i = 0; stop < 0 && i < buttons_.size(); ++i)
        if (buttons_[i]->isEnabled())
            stop = i;
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(readOnly_ ? Qt::NoFocus : i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int from = int(buttons_.indexOf(qobject_cast<QRadioButton*>(watched)));
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 0;
        if (from >= 0 && step != 0) {
            if (!readOnly_)
                chooseWithArrow(from, step);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void TRadioGroup::chooseWithArrow(int from, int step)
{
    const int count = int(buttons_.size());
    for (int k = 1; k < count; ++k) {
        QRadioButton* button = buttons_[((from + step * k) % count + count) % count];
        if (!button->isEnabled())
            continue;
        button->setFocus(Qt::TabFocusReason);
        button->click();
        return;
    }
}

void TRadioGroup::setItemIndex(int index)
{
    const int chosen = index >= 0 && index < items_.size() ? index : -1;
    const bool changed = chosen != itemIndex_;
    itemIndex_ = chosen;
    showIndex();
    if (!changed)
        return;
    emit itemSelected(chosen);
    notify(OnClick, this);
}

QString TRadioGroup::Value() const
{
    const int index = ItemIndex();
    if (index < 0)
        return {};
    return index < values_.size() ? values_[index] : items_.value(index);
}

int TRadioGroup::indexOfValue(const QString& value) const
{
    for (int i = 0; i < items_.size(); ++i)
        if ((i < values_.size() ? values_[i] : items_[i]) == value)
            return i;
    return -1;
}

void TRadioGroup::setValue(const QString& value)
{
    setItemIndex(indexOfValue(value));
}

QRadioButton* TRadioGroup::Buttons(int index) const
{
    return buttons_.value(index);
}

void TRadioGroup::setItemEnabled(int index, bool enabled)
{
    if (QRadioButton* button = Buttons(index))
        button->setEnabled(enabled);
    updateTabStops();
}

void TRadioGroup::setReadOnly(bool on)
{
    readOnly_ = on;
    showReadOnly(on);
    updateTabStops();
}

TComboBox::TComboBox(QWidget* parent, const QString& name, TComboBoxStyle style)
    : QComboBox(parent), TControl(clWindow)
{
    initControl(name);
    setStyle(style);
    connectGuarded(this, &QComboBox::activated, this, [this](int index) {
        applyPick(index);
        notify(OnChange, this);
    });
}

void TComboBox::setStyle(TComboBoxStyle style)
{
    setEditable(style == csDropDown);
    QLineEdit* edit = lineEdit();
    if (!edit || edit == wiredEdit_)
        return;
    wiredEdit_ = edit;
    edit->setReadOnly(readOnly_);
    connectGuarded(edit, &QLineEdit::textEdited, this, [this] { notify(OnChange, this); });
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::setItems(const QStringList& items)
{
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

void TComboBox::setText(const QString& text)
{
    const int index = findText(text);
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(index);
}

namespace {
constexpr int greyedRole = Qt::UserRole + 1;
}

void TComboBox::setItemGreyed(int index, bool greyed)
{
    setItemData(index, greyed, greyedRole);
    setItemData(index, greyed ? QVariant(toQColor(clGray)) : QVariant(), Qt::ForegroundRole);
}

bool TComboBox::ItemGreyed(int index) const
{
    return itemData(index, greyedRole).toBool();
}

void TComboBox::setReadOnly(bool on)
{
    readOnly_ = on;
    showReadOnly(on);
    if (QLineEdit* edit = lineEdit())
        edit->setReadOnly(on);
}

void TComboBox::showPopup()
{
    if (readOnly_)
        return;
    QComboBox::showPopup();
    popupOpen_ = true;
    // Installed after the list's own filters, so it sees the list's events first.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (popupOpen_ && (watched == view() || watched == view()->viewport())) {
        const QModelIndex current = view()->currentIndex();
        const bool pickable = current.isValid() && (current.flags() & Qt::ItemIsEnabled);
        bool picks = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            picks = pickable && view()->rect().contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            picks = pickable && (key == Qt::Key_Return || key == Qt::Key_Enter);
        }
        if (picks) {
            picking_ = true;
            // Whatever the list makes of the event, the mark does not outlive it.
            QMetaObject::invokeMethod(this, [this] { picking_ = false; }, Qt::QueuedConnection);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // Qt also hides a list that never opened (when the box is disabled or hidden): only a list
    // that was open closes up.
    if (!std::exchange(popupOpen_, false))
        return;
    view()->removeEventFilter(this);
    view()->viewport()->removeEventFilter(this);
    if (!std::exchange(picking_, false)) {
        closeUp();
        return;
    }
    // Connected now, after every other handler of the choice, so it runs last.
    disconnect(pendingCloseUp_);
    pendingCloseUp_ = connect(this, &QComboBox::activated, this, [this] { closeUp(); });
    // A pick the list turned down after all still closes up.
    QMetaObject::invokeMethod(this, [this] {
        if (pendingCloseUp_)
            closeUp();
    }, Qt::QueuedConnection);
}

void TComboBox::closeUp()
{
    disconnect(pendingCloseUp_);
    pendingCloseUp_ = {};
    guarded([this] { notify(OnCloseUp, this); });
}

void TComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable() || !hasFocus()) {
        QComboBox::paintEvent(event);
        return;
    }
    // A focused list box shows its entry selected, as the edit of an editable box does.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field.adjusted(1, 1, -1, -1), palette().brush(QPalette::Highlight));
    option.palette.setBrush(QPalette::ButtonText, palette().brush(QPalette::HighlightedText));
    option.palette.setBrush(QPalette::Text, palette().brush(QPalette::HighlightedText));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool navigation = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if ((mouseOnly_ || readOnly_) && !navigation) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TComboBox::wheelEvent(QWheelEvent* event)
{
    if (mouseOnly_ || readOnly_)
        event->accept();
    else
        QComboBox::wheelEvent(event);
}

TListBox::TListBox(QWidget* parent, const QString& name, bool sorted) : QListWidget(parent), TControl(clWindow)
{
    initControl(name);
    setSortingEnabled(sorted);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connectGuarded(this, &QListWidget::itemDoubleClicked, this, [this] { notify(OnDblClick, this); });
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::setItems(const QStringList& items)
{
    clear();
    addItems(items);
}

void TListBox::addItem(const QString& item)
{
    QListWidget::addItem(item);
}

QString TListBox::Selected() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TListBox::removeSelected()
{
    for (QListWidgetItem* selected : selectedItems())
        delete takeItem(row(selected));
    // Nothing stays selected: a second removal must not take the next entry unasked.
    setCurrentRow(-1);
    clearSelection();
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), TControl(clBtnFace)
{
    initControl(name);
}

} // namespace zorva::ui
