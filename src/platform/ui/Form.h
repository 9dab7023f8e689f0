#pragma once
// The base of every screen: a top-level window with its form name as objectName, a
// caption, key preview, show/activate/close/destroy handlers and a modal result. The form also
// owns the rules of its focus: leaving a control runs its exit handler, and a handler that
// throws keeps the focus where it was.
#include "Abort.h"
#include "Control.h"
#include "Interaction.h"

#include <QPointer>
#include <QWidget>

namespace zorva::ui {

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// What Enter does when a form hands it to applyEnterRule.
enum class EnterRule {
    // Next control in tab order, except in a data grid (next column, wrapping) and in a
    // multi-line text (a line break).
    NextSkipGridsAndMemos,
    // The same, but multi-line texts move on too.
    NextSkipGrids,
    // As NextSkipGrids, only while some control has the focus; a failure while moving is
    // ignored.
    NextWhenFocusedSkipGrids,
    // Next control in tab order from every control, grids included.
    NextAlways,
};

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr, const QString& name = {});
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Key handlers of the form see every key of its controls first.
    bool KeyPreview = false;
    int Tag = 0;

    // The control holding the focus, or the one that gets it when the form is shown.
    QWidget* ActiveControl() const;
    // Moves the focus: the control losing it runs its exit first (not while Cancelling) and,
    // when that throws, keeps the focus and the exception reaches the caller. nullptr takes the
    // focus away.
    void setActiveControl(QWidget* control);
    // The next (or previous) control in tab order from the focused one, wrapping; false when
    // there is none.
    bool SelectNext(bool forward = true);
    // Runs the focused control's exit now (its pending text reaches the field, then its exit
    // handler); the focus stays. What that throws reaches the caller.
    void ExitActiveControl();

    // True from the moment the user pressed Esc on the form until the next other key or click:
    // whatever Esc runs (cancel, close) leaves the focused control without its exit, so a field
    // holding a value its exit refuses never keeps the user in the window.
    bool Cancelling() const { return cancelling_; }
    void setCancelling(bool on) { cancelling_ = on; }

    // For an OnKeyPress handler: applies the rule to Enter and sets Key to 0 when the key was
    // used. Returns true when it was.
    bool applyEnterRule(QChar& Key, EnterRule rule);

    // OnShow, then the window shows and becomes active.
    void Show();
    // Shows the form modally through the Interaction and returns its modal result.
    int ShowModal();
    // A modal form ends with mrCancel; another one asks OnCloseQuery, then OnClose decides.
    void Close();
    // OnDestroy, then the form is deleted now (Free) or once pending events ran (Release).
    void Free();
    void Release();

    int ModalResult() const { return modalResult_; }
    // On a modal form a result other than mrNone asks it to close once the handler returns.
    void setModalResult(int result);
    bool IsModal() const { return modal_; }

    // Used by Interaction implementations around their modal loops: startModal runs OnShow and
    // shows the window; endModalIfRequested closes it when a result is set and the close
    // handlers agree; abandonModal hides it whatever the state. Once hidden, the window that was
    // active when the form showed is the active one again, as after a modal window of the
    // desktop, also where no window manager gives the focus back.
    void startModal();
    bool endModalIfRequested();
    void abandonModal();

    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDestroy;
    std::function<void(QObject* Sender, TCloseAction& Action)> OnClose;
    std::function<void(QObject* Sender, bool& CanClose)> OnCloseQuery;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // Called by the focus and key tracking of the application; true when the key was used.
    bool handleKey(QWidget* receiver, int key, Qt::KeyboardModifiers modifiers, const QString& text);

signals:
    void modalResultChanged(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class KeyOutcome { Pass, Swallow, Replace };
    KeyOutcome dispatchKey(TControl* control, int key, Qt::KeyboardModifiers modifiers,
                           QWidget* receiver, QChar& ch);
    bool closeQueryAndClose(TCloseAction defaultAction, TCloseAction& action);
    void runDestroy();
    QWidget* nextTabStop(bool forward) const;

    int modalResult_ = 0;
    bool modal_ = false;
    QPointer<QWidget> activeBeforeModal_;
    bool destroyed_ = false;
    bool cancelling_ = false;
};

// Removes what the forms hooked into the application (focus and key tracking); the library
// calls it before it is unloaded from a host whose application lives on.
void releaseFormTracking();

// Makes a window the active one (also on platforms without a window manager).
void activateWindow(QWidget* window);

// Keeps a window whole on its screen: a window larger than the screen's free area is sized to
// it, its content moved into a scroll area when the content cannot shrink that far; a window
// never placed by its form is centred on its owner; a window reaching past the screen's edge is
// moved inside. Every form does this when it is shown.
void fitOnScreen(QWidget& window);

// Called with every form once it is placed on the screen, before it appears (the tests check
// there that each one opens whole); the previous watcher is handed back.
using WindowWatcher = std::function<void(const QWidget& window)>;
WindowWatcher watchShownWindows(WindowWatcher watcher);

// True for the controls Enter leaves alone by default: multi-line texts.
bool isMultiLineText(const QWidget* control);

} // namespace zorva::ui
