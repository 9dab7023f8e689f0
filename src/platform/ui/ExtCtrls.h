#pragma once
// Containers and the other controls of the screens: panels, bevels, speed buttons and tool bars,
// page controls, progress bars, the list view of rows with columns, the log memo with coloured
// lines, the reader LED, and the spin, time, calculator and date editors.
#include "Control.h"

#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

class QShortcut;

class QStackedWidget;
class QTabBar;
class QHBoxLayout;

namespace zorva::ui {

class TPanel : public QFrame, public TControl {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

class TBevel : public QFrame, public TControl {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr, const QString& name = {});
};

// A flat tool button. It never takes the focus, so clicking it leaves the focused edit in place
// (its exit handler does not run).
class TSpeedButton : public QToolButton, public TControl {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setGlyph(const QIcon& glyph);
    // The least size the button takes, also in a crowded row, and never less than its caption
    // needs (a minimum size of its own would let a row squeeze the caption).
    void setSizeFloor(const QSize& floor);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Runs the click handler; whatever it throws reaches the caller.
    void Click();
    TNotifyEvent OnClick;

    // A key of its own anywhere in the window (F9, say), besides the Alt key of its underlined
    // letter, which a plain button's shortcut would replace. An empty key removes it.
    void setShortcut(const QKeySequence& key);

protected:
    // Two buttons of a window with the same underlined letter: the key clicks the first of them
    // that can be clicked, in the order the window holds them (a button never takes the focus,
    // so moving it there would leave the key doing nothing).
    bool event(QEvent* event) override;

private:
    QSize floor_;
    QShortcut* shortcut_ = nullptr;
};

// A row of tool-bar buttons and dividers, left to right in the order they are added.
class TToolBar : public QFrame, public TControl {
    Q_OBJECT
public:
    explicit TToolBar(QWidget* parent = nullptr, const QString& name = {});
    // Places a control (created with the bar as parent) at the end of the row.
    void add(QWidget* control);
    // A thin vertical divider at the end of the row, or just before `next` when given (a control
    // of the row).
    TBevel* addDivider(const QString& name, QWidget* next = nullptr);

private:
    class Rows;
    Rows* row_;
};

class TPageControl;

// One page of a page control. A page may be hidden from the tab row and still be the active page.
class TTabSheet : public QWidget, public TControl {
    Q_OBJECT
public:
    TTabSheet(TPageControl* pageControl, const QString& name, const QString& caption = {});

    TPageControl* PageControl() const { return pageControl_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool TabVisible() const { return tabVisible_; }
    void setTabVisible(bool visible);
    int PageIndex() const;

private:
    TPageControl* pageControl_;
    QString caption_;
    bool tabVisible_ = true;
};

class TPageControl : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr, const QString& name = {});

    int PageCount() const { return int(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.value(index); }
    TTabSheet* ActivePage() const { return active_; }
    // Shows the page, whether or not its tab is visible. Does not run OnChange.
    void setActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void setActivePageIndex(int index);

    // The user is about to switch pages: AllowChange false keeps the current one.
    std::function<void(QObject* Sender, bool& AllowChange)> OnChanging;
    // The user switched pages.
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void addPage(TTabSheet* page);
    void refreshTabs();
    void tabClicked(int tab);

    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<TTabSheet*> pages_;
    QList<TTabSheet*> tabPages_; // the pages behind the visible tabs, in tab order
    TTabSheet* active_ = nullptr;
    bool refreshing_ = false;
};

class TProgressBar : public QProgressBar, public TControl {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr, const QString& name = {});

    int Position() const { return value(); }
    void setPosition(int position) { setValue(position); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void setMin(int min) { setMinimum(min); }
    void setMax(int max) { setMaximum(max); }
    void StepIt() { setValue(value() + 1); }
};

// A list of rows with columns; one row may be selected.
class TListView : public QTreeWidget, public TControl {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr, const QString& name = {}, const QStringList& columns = {});

    int ItemCount() const { return topLevelItemCount(); }
    // The text of a cell; empty when the row does not exist.
    QString Caption(int row, int column = 0) const;
    void AddItem(const QStringList& captions);
    // -1 when no row is selected.
    int ItemIndex() const;
    void setItemIndex(int row);
    void DeleteItem(int row);
    void ClearItems() { clear(); }

    TNotifyEvent OnDblClick;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
};

// The log panel: each line added in its own colour, bold when asked.
class TRichEdit : public QTextEdit, public TControl {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* parent = nullptr, const QString& name = {});

    void AddLine(const QString& text, TColor color = clBlack, bool bold = false);
    void Clear();
    QStringList Lines() const;
    TColor LineColor(int line) const;
    bool LineBold(int line) const;

    bool IsCustomMemo() const override { return true; }
    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override { QTextEdit::setReadOnly(on); }

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    struct Line {
        TColor color;
        bool bold;
    };
    QList<Line> lines_;
};

// A round lamp: lit or dark.
class TComLed : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TComLed(QWidget* parent = nullptr, const QString& name = {});

    bool Lit() const { return lit_; }
    void setLit(bool lit);
    TColor LitColor() const { return litColor_; }
    void setLitColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
    TColor litColor_ = clLime;
};

class TSpinEdit : public QSpinBox, public TControl {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr, const QString& name = {});

    int Value() const { return value(); }
    void setValue(int value) { QSpinBox::setValue(value); }
    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override
    {
        QSpinBox::setReadOnly(on);
        showReadOnly(on);
    }
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
};

class TcxSpinEdit : public TSpinEdit {
    Q_OBJECT
public:
    using TSpinEdit::TSpinEdit;
};

class TcxTimeEdit : public QTimeEdit, public TControl {
    Q_OBJECT
public:
    explicit TcxTimeEdit(QWidget* parent = nullptr, const QString& name = {});

    QTime Time() const { return time(); }
    void setTime(const QTime& time) { QTimeEdit::setTime(time); }
    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override
    {
        QTimeEdit::setReadOnly(on);
        showReadOnly(on);
    }

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
};

// A number editor: shows its value with the display format and reads back what is typed
// (thousands separators allowed).
class TcxCalcEdit : public QLineEdit, public TControl {
    Q_OBJECT
public:
    explicit TcxCalcEdit(QWidget* parent = nullptr, const QString& name = {});

    double Value() const;
    void setValue(double value);
    // Mask of the shown value, e.g. ",0.00"; empty shows the plain number.
    QString DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& mask);

    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override
    {
        QLineEdit::setReadOnly(on);
        showReadOnly(on);
    }
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    QString displayFormat_;
};

// A date editor that may also be empty (an empty date is a null QDate). Digits typed overwrite
// the date from the cursor on; a day the month does not have stays on screen as typed, and
// leaving the box then fails with the classic message, so the focus stays.
class TcxDateEdit : public QDateEdit, public TControl {
    Q_OBJECT
public:
    explicit TcxDateEdit(QWidget* parent = nullptr, const QString& name = {});

    QDate Date() const;
    void setDate(const QDate& date);
    bool ReadOnly() const override { return isReadOnly(); }
    void setReadOnly(bool on) override;
    TNotifyEvent OnChange;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    void commitEdit() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The box shows a complete date that does not exist (31/02/2026).
    bool showsInvalidDate() const;
    // A complete date in the box's format that does not exist.
    bool isNonexistentDate(const QString& text) const;
};

} // namespace zorva::ui
