#pragma once
// The standard controls: edits, memos, labels, buttons, check boxes, radio buttons and groups,
// combo boxes, list boxes and group boxes.
#include "Control.h"
#include "platform/text/EditMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace zorva::ui {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr, const QString& name = {});

    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override
    {
        QLineEdit::setReadOnly(on);
        showReadOnly(on);
    }

    // Letters typed or set are turned to this case.
    TEditCharCase CharCase() const { return charCase_; }
    void setCharCase(TEditCharCase charCase);

    // Runs on every change of the text, typed or set.
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    TEditCharCase charCase_ = ecNormal;
};

// An edit whose text follows an edit mask ("99999\-999;1;_").
class TMaskEdit : public TEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr, const QString& name = {});

    QString EditMask() const { return maskText_; }
    void setEditMask(const QString& mask);
    // The value: with or without the literals, as the mask says.
    QString Text() const;
    void setText(const QString& value);

private:
    QString maskText_;
    text::EditMask mask_;
};

class TMemo : public QPlainTextEdit, public TControl {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr, const QString& name = {});

    bool IsCustomMemo() const override { return true; }
    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override
    {
        QPlainTextEdit::setReadOnly(on);
        showReadOnly(on);
    }

    QStringList Lines() const;
    void setLines(const QStringList& lines);
    QString Text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
};

class TLabel : public QLabel, public TControl {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    TColor FontColor() const { return fontColor_; }
    void setFontColor(TColor color);

    // A caption longer than its room is cut: a label never widens the form or squeezes the
    // boxes beside it.
    QSize minimumSizeHint() const override;

private:
    TColor fontColor_ = clWindowText;
};

class TButton : public QPushButton, public TControl {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    // Sets the form's modal result (when not mrNone), then runs the click handler; whatever it
    // throws reaches the caller.
    void Click();
    TNotifyEvent OnClick;
    int ModalResult = 0;
};

class TCheckBox : public QCheckBox, public TControl {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    bool Checked() const { return isChecked(); }
    // Changing the state, by hand or by code, runs the click handler.
    TNotifyEvent OnClick;
};

// A radio button on its own: the buttons under one parent exclude each other.
class TRadioButton : public QRadioButton, public TControl {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    bool Checked() const { return isChecked(); }
};

// A group of radio buttons, one per item; each item may carry the value it stands for and may
// be disabled on its own.
class TRadioGroup : public QGroupBox, public TControl {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    QStringList Items() const { return items_; }
    void setItems(const QStringList& items);
    // The values of the items, in item order; an item without a value stands for its caption.
    QStringList Values() const { return values_; }
    void setValues(const QStringList& values);

    int ItemIndex() const { return itemIndex_; }
    // Selects an item (-1: none); a change runs the click handler.
    void setItemIndex(int index);
    QString Value() const;
    // Selects the item of this value; none when no item has it.
    void setValue(const QString& value);
    int indexOfValue(const QString& value) const;

    QRadioButton* Buttons(int index) const;
    void setItemEnabled(int index, bool enabled);
    // The items laid out in this many columns, filled top to bottom (1 by default).
    int Columns() const { return columns_; }
    void setColumns(int columns);

    bool ReadOnly() const override { return readOnly_; }
    void setReadOnly(bool on) override;

    TNotifyEvent OnClick;

signals:
    void itemSelected(int index);

protected:
    // The items or their values changed.
    virtual void itemsChanged() {}
    // The arrow keys on a button choose the next or previous enabled item, as a click would.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void placeButtons();
    void showIndex();
    // One tab stop for the group: the chosen item, or the first enabled one while none is.
    void updateTabStops();
    void chooseWithArrow(int from, int step);
    QStringList items_;
    QStringList values_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    bool readOnly_ = false;
    int columns_ = 1;
};

class TcxRadioGroup : public TRadioGroup {
    Q_OBJECT
public:
    using TRadioGroup::TRadioGroup;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox, public TControl {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr, const QString& name = {},
                       TComboBoxStyle style = csDropDownList);

    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void setStyle(TComboBoxStyle style);

    QStringList Items() const;
    void setItems(const QStringList& items);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void setText(const QString& text);

    // An entry drawn in grey; it can still be picked, the screen decides what that means.
    void setItemGreyed(int index, bool greyed);
    bool ItemGreyed(int index) const;

    // Only the mouse changes the choice: keys and the wheel are swallowed.
    bool MouseOnly() const { return mouseOnly_; }
    void setMouseOnly(bool on) { mouseOnly_ = on; }

    bool ReadOnly() const override { return readOnly_; }
    void setReadOnly(bool on) override;

    // The user picked an entry or typed in the box.
    TNotifyEvent OnChange;
    // The list closed. When it closed on a pick (click or Enter), the handler runs once the
    // pick is applied and every handler of the choice ran: it sees the entry just chosen.
    TNotifyEvent OnCloseUp;

    void showPopup() override;
    void hidePopup() override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    void keyPressEvent(QKeyEvent* event) override;
    // A picked entry reaches what the box stands for (a bound field) before the change handler
    // runs, so that the handler sees the new choice.
    virtual void applyPick(int) {}
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void closeUp();
    bool mouseOnly_ = false;
    bool readOnly_ = false;
    bool popupOpen_ = false;
    // The event the open list is handling picks an entry: Qt closes the list before it applies
    // the pick, so the close-up waits for the choice.
    bool picking_ = false;
    QMetaObject::Connection pendingCloseUp_;
    QPointer<QLineEdit> wiredEdit_;
};

// A list of texts, sorted or in the order they were added; one may be selected.
class TListBox : public QListWidget, public TControl {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr, const QString& name = {}, bool sorted = false);

    QStringList Items() const;
    void setItems(const QStringList& items);
    void addItem(const QString& item);
    // The selected entry's text; empty when none is selected.
    QString Selected() const;
    void removeSelected();

    TNotifyEvent OnDblClick;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
};

class TGroupBox : public QGroupBox, public TControl {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});
};

} // namespace zorva::ui
