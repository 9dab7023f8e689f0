/*
 * Runs the focus, key, modal and placement rules of top-level forms. One event filter on the
 * application finds the form through a widget's window, hands key presses to handleKey, and runs
 * exit and enter handlers when the user moves the focus. Moves made by a form go through
 * setActiveControl, which runs the exit first and then mutes the filter so that it does not run
 * twice. A modal form goes through startModal, a result from setModalResult or Close, then
 * endModalIfRequested, which asks the close handlers and hides it. Showing a form also fits it on
 * its screen.
 */
#include "Form.h"

#include "DBGrids.h"
#include "Guard.h"
#include "Interaction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

namespace zorva::ui {
namespace {

// Watches the focus and the keys of every form: runs exit handlers when the user moves the
// focus, puts the focus back when one refuses, and hands keys to the forms' key handlers
// before their controls see them.
class FormTracker : public QObject {
public:
    static FormTracker* existing() { return tracker(); }

    static FormTracker& instance()
    {
        // The pointer turns null when the tracker is deleted, by releaseFormTracking or with the
        // application, so the next call builds a new one.
        if (!tracker())
            tracker() = new FormTracker;
        return *tracker();
    }

    // While set, focus moves made by the forms themselves are not treated as the user's.
    int quiet = 0;
    // While set, a key a handler replaced is on its way to the control.
    bool resending = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Overrides and mouse presses only update the cancelling flag below; key presses alone go
        // on to the handlers.
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* form = widget ? qobject_cast<TForm*>(widget->window()) : nullptr;
        if (form && type != QEvent::MouseButtonPress) {
            // Esc reaches a menu shortcut as a shortcut override, before any key press.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape)
                form->setCancelling(true);
            else if (type == QEvent::KeyPress)
                form->setCancelling(false);
        } else if (form) {
            form->setCancelling(false);
        }
        // A replacement sent by handleKey passes through this filter again; without this test the
        // handlers would see it a second time.
        if (type != QEvent::KeyPress || resending)
            return false;
        // A key unused by a widget travels on to its parents: only its first stop counts.
        if (!form || !firstStop(widget, form))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // True stops the event here, so the control never receives a key that a handler used.
        return form->handleKey(widget, key->key(), key->modifiers(), key->text());
    }

private:
    static QPointer<FormTracker>& tracker()
    {
        static QPointer<FormTracker> instance;
        return instance;
    }

    // The application object must exist before the first form, as it is both the parent and the
    // object watched.
    FormTracker() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &FormTracker::focusChanged);
    }

    // With the focus inside the form, only the focused widget counts; otherwise only the form
    // itself does. A key that an edit ignores visits its panel and then the form, and both visits
    // are turned away.
    static bool firstStop(QWidget* widget, TForm* form)
    {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->window() == form ? widget == focused : widget == form;
    }

    // Qt reports the change after it happened, so a refused exit has to move the focus back. A
    // null side means that the application gained or lost the focus, and a different window means
    // a switch between windows; neither counts as leaving a control.
    void focusChanged(QWidget* old, QWidget* now)
    {
        if (quiet || !old || !now || old->window() != now->window())
            return;
        auto* form = qobject_cast<TForm*>(old->window());
        TControl* leaving = controlOf(old);
        TControl* entering = controlOf(now);
        if (!form || !leaving || leaving == entering)
            return;
        // A control that went disabled or hidden lost the focus without the user leaving it.
        if (!CanFocus(leaving->widget()))
            return;
        // Stays false when DoExit throws, because the assignment after it is skipped. While the
        // form is cancelling the exit is skipped and the move stands.
        bool left = false;
        guarded([&] {
            if (!form->Cancelling())
                leaving->DoExit();
            left = true;
        });
        if (!left) {
            // Muted so that the return does not run the exit of the control that briefly had the
            // focus.
            ++quiet;
            old->setFocus(Qt::OtherFocusReason);
            --quiet;
            return;
        }
        if (entering)
            guarded([&] { entering->DoEnter(); });
    }
};

// Mutes the tracker for a scope, also when that scope ends by an exception. A count rather than a
// flag lets such scopes nest.
struct QuietFocus {
    QuietFocus() { ++FormTracker::instance().quiet; }
    ~QuietFocus() { --FormTracker::instance().quiet; }
};

// Gives the character the key press handlers see. Text that is not exactly one QChar, such as the
// empty text of an arrow key, gives a null character, and dispatchKey then skips those handlers.
QChar typedChar(int key, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return u'\r';
    if (key == Qt::Key_Escape)
        return QChar(0x1B);
    if (key == Qt::Key_Backspace)
        return QChar(0x08);
    return text.size() == 1 ? text[0] : QChar();
}

// Qt reports Shift+Tab as Key_Backtab, hence both keys. Ctrl+Tab is left to the widgets.
bool isTabKey(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(modifiers & Qt::ControlModifier);
}

} // namespace

void releaseFormTracking()
{
    // Deleting the object also drops its event filter and its focus connection; a null pointer
    // does nothing.
    delete FormTracker::existing();
}

void activateWindow(QWidget* window)
{
    // Without a window manager (offscreen, tests) only the application can make it active.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QApplication::setActiveWindow(window);
        return;
    }
    window->raise();
    window->activateWindow();
}

namespace {

// A visible owner decides, so a dialog opens on the screen of the window it belongs to. The result
// may be null, which fitOnScreen checks.
QScreen* screenOf(const QWidget& window)
{
    if (QWidget* owner = window.parentWidget(); owner && owner->window()->isVisible())
        if (QScreen* screen = owner->window()->screen())
            return screen;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// Moves the window's content (its layout, or its children where it has none) into a scroll
// area that fills the window, keeping the focus where it was.
void scrollContent(QWidget& window)
{
    QPointer<QWidget> focused = window.focusWidget();
    auto* area = new QScrollArea(&window);
    // First among the window's children, where its content was: a search through the window
    // meets the content before the windows the form owns.
    area->lower();
    area->setObjectName(QStringLiteral("ScrollAreaJanela"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The content is inside the window before the controls move into it: moved through a window
    // of their own, they would lose their native parts and the popups they own.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ConteudoJanela"));
    area->setWidget(content);
    {
        QuietFocus quiet;
        if (QLayout* layout = window.layout()) {
            content->setLayout(layout); // takes the layout and its widgets off the window
        } else {
            const QRect used = window.childrenRect();
            for (QObject* child : window.children()) {
                auto* widget = qobject_cast<QWidget*>(child);
                if (!widget || widget == area || widget->isWindow())
                    continue;
                const bool shown = !widget->isHidden();
                widget->setParent(content);
                widget->setVisible(shown);
            }
            // The area resizes its content to the viewport, and without a layout nothing else
            // would keep it large enough to scroll. QRect::right is x + width - 1, so a child at
            // 10 that is 300 wide gives 309, and the minimum width becomes 310.
            content->setMinimumSize(used.right() + 1, used.bottom() + 1);
        }
        // A widget takes one layout at a time; by now any former one belongs to the content.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(area);
        // Made while the window is being shown: a layout would show it only later.
        area->show();
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace

void fitOnScreen(QWidget& window)
{
    QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    // Space taken by the title bar and borders. With a free height of 1040 and 32 of decoration,
    // the inside may be 1008 high.
    const QSize margins(frame.width() - inside.width(), frame.height() - inside.height());
    const QSize room = free.size() - margins;
    // Brings pending layout changes up to date before the sizes below are read.
    if (window.layout())
        window.layout()->activate();
    QSize size = window.size();
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    const bool tooLarge = size.width() > room.width() || size.height() > room.height();
    if (tooLarge || least.width() > room.width() || least.height() > room.height()) {
        // Scrolling is needed when even the least size does not fit, or when there is no layout to
        // shrink the children. A window whose layout can shrink is just resized.
        if (least.width() > room.width() || least.height() > room.height()
            || (!window.layout() && tooLarge)) {
            // A form shown again may already have its scroll area; its content is wrapped once.
            if (!window.findChild<QScrollArea*>(QStringLiteral("ScrollAreaJanela"), Qt::FindDirectChildrenOnly))
                scrollContent(window);
            // The window's own minimum would otherwise override the smaller size set below.
            window.setMinimumSize(0, 0);
            if (window.layout())
                window.layout()->activate();
        }
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        size = size.boundedTo(room);
        window.resize(size);
    }
    QRect placed(window.pos(), size + margins);
    // A window that shrank keeps the centre it was placed at.
    if (placed.size() != frame.size())
        placed.moveCenter(frame.center());
    // Qt sets WA_Moved when a window is moved explicitly, so this centring applies to a window not
    // yet placed, over its visible owner or else the free area.
    if (!window.testAttribute(Qt::WA_Moved)) {
        QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : free;
        placed.moveCenter(over.center());
    }
    // The top left corner last, so that the caption stays reachable.
    if (placed.right() > free.right())
        placed.moveRight(free.right());
    if (placed.bottom() > free.bottom())
        placed.moveBottom(free.bottom());
    if (placed.left() < free.left())
        placed.moveLeft(free.left());
    if (placed.top() < free.top())
        placed.moveTop(free.top());
    // Moves even when the position already matches if WA_Moved is not set: the call sets it, so
    // the next showing keeps this place.
    if (placed.topLeft() != frame.topLeft() || !window.testAttribute(Qt::WA_Moved))
        window.move(placed.topLeft());
}

bool isMultiLineText(const QWidget* control)
{
    // TControl is a separate base beside the Qt class, so this needs a cross cast; null or a
    // widget that is no TControl gives false.
    auto* c = dynamic_cast<const TControl*>(control);
    return c && c->IsCustomMemo();
}

TForm::TForm(QWidget* owner, const QString& name) : QWidget(owner, Qt::Window)
{
    // The Qt::Window flag keeps an owned form a window of its own instead of a child drawn inside
    // its owner.
    setObjectName(name);
    FormTracker::instance();
}

// Does not run OnDestroy; Free and Release do that before the deletion.
TForm::~TForm() = default;

QWidget* TForm::ActiveControl() const
{
    return controlWidgetOf(focusWidget());
}

void TForm::setActiveControl(QWidget* control)
{
    QWidget* target = control ? controlWidgetOf(control) : nullptr;
    QWidget* current = ActiveControl();
    // The exit runs before anything moves, so an exception leaves here with the focus untouched.
    if (current && current != target && !Cancelling())
        controlOf(current)->DoExit();
    {
        // The exit has already run above and the enter follows below; the tracker must not repeat
        // them.
        QuietFocus quiet;
        if (control)
            control->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focused = focusWidget())
            focused->clearFocus();
    }
    // A disabled or hidden control does not take the focus, and is not entered.
    if (target && target != current && ActiveControl() == target)
        controlOf(target)->DoEnter();
}

// Walks Qt's circular focus chain from the focused widget until it comes round again. Comparing
// controls rather than widgets skips the inner parts of the current control. isVisibleTo also
// works while the form itself is hidden.
QWidget* TForm::nextTabStop(bool forward) const
{
    QWidget* start = focusWidget() ? focusWidget() : const_cast<TForm*>(this);
    QWidget* current = ActiveControl();
    QWidget* w = start;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(this))
            continue;
        QWidget* control = controlWidgetOf(w);
        if (control && control != current)
            return w;
    } while (w != start);
    return nullptr;
}

bool TForm::SelectNext(bool forward)
{
    QWidget* next = nextTabStop(forward);
    if (!next)
        return false;
    setActiveControl(next);
    return true;
}

void TForm::ExitActiveControl()
{
    if (cancelling_)
        return;
    if (TControl* control = controlOf(ActiveControl()))
        control->DoExit();
}

// A false result leaves Key as it was, so the key goes on to the control: that is how a multi-line
// text gets its line break.
bool TForm::applyEnterRule(QChar& Key, EnterRule rule)
{
    if (Key != u'\r')
        return false;
    QWidget* active = ActiveControl();
    auto* grid = qobject_cast<TDBGrid*>(active);
    if (rule == EnterRule::NextWhenFocusedSkipGrids && !active)
        return false;
    if (grid && rule != EnterRule::NextAlways) {
        grid->SelectNextColumn();
        Key = QChar();
        return true;
    }
    if (rule == EnterRule::NextSkipGridsAndMemos && isMultiLineText(active))
        return false;
    // Enter counts as used even when SelectNext finds no other control.
    Key = QChar();
    if (rule == EnterRule::NextWhenFocusedSkipGrids) {
        try {
            SelectNext();
        } catch (...) {
        }
    } else {
        SelectNext();
    }
    return true;
}

// Order matters: the form's key-down handler, the control's, Tab handling, then the form's
// key-press handler and the control's. A key set to 0 or a character set to null ends the run and
// swallows the key. Changing the character from 'a' to 'A' gives Replace.
TForm::KeyOutcome TForm::dispatchKey(TControl* control, int key, Qt::KeyboardModifiers modifiers,
                                     QWidget* receiver, QChar& ch)
{
    if (KeyPreview && OnKeyDown)
        OnKeyDown(this, key, modifiers);
    if (key && control && control->OnKeyDown)
        control->OnKeyDown(control->widget(), key, modifiers);
    if (!key)
        return KeyOutcome::Swallow;
    // Tab moves between controls here, except in a grid, which receives it itself.
    if (isTabKey(key, modifiers) && !qobject_cast<TCustomDBGrid*>(controlWidgetOf(receiver))) {
        SelectNext(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return KeyOutcome::Swallow;
    }
    if (ch.isNull())
        return KeyOutcome::Pass;
    const QChar typed = ch;
    if (KeyPreview && OnKeyPress)
        OnKeyPress(this, ch);
    if (!ch.isNull() && control && control->OnKeyPress)
        control->OnKeyPress(control->widget(), ch);
    if (ch.isNull())
        return KeyOutcome::Swallow;
    return ch == typed ? KeyOutcome::Pass : KeyOutcome::Replace;
}

bool TForm::handleKey(QWidget* receiver, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QChar ch = typedChar(key, text);
    // A handler that throws loses the key.
    KeyOutcome outcome = KeyOutcome::Swallow;
    guarded([&] { outcome = dispatchKey(controlOf(receiver), key, modifiers, receiver, ch); });
    if (outcome == KeyOutcome::Replace) {
        // The replacement carries key code 0 and only the new character as text. sendEvent returns
        // after delivery, so the resending flag covers exactly this event.
        QKeyEvent replaced(QEvent::KeyPress, 0, modifiers, QString(ch));
        FormTracker& tracker = FormTracker::instance();
        tracker.resending = true;
        QCoreApplication::sendEvent(receiver, &replaced);
        tracker.resending = false;
    }
    return outcome != KeyOutcome::Pass;
}

void TForm::Show()
{
    cancelling_ = false;
    notify(OnShow, this);
    show();
    // Qualified because QWidget has a member activateWindow that would be chosen instead.
    ui::activateWindow(this);
}

int TForm::ShowModal()
{
    return Interaction::instance().showModal(*this);
}

void TForm::startModal()
{
    // Cleared before OnShow, so a result set by that handler survives and can end the form at
    // once.
    modalResult_ = mrNone;
    modal_ = true;
    cancelling_ = false;
    // Read before the form shows, as afterwards the form itself would be the active window.
    activeBeforeModal_ = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    try {
        notify(OnShow, this);
    } catch (...) {
        // A form whose OnShow failed is not modal; otherwise a later Close would only set a result
        // and wait for a loop.
        modal_ = false;
        throw;
    }
    show();
    ui::activateWindow(this);
}

// True means that the modal state is over, also when abandonModal already ended it; false means
// that the loop must go on.
bool TForm::endModalIfRequested()
{
    if (!modal_ || modalResult_ == mrNone)
        return !modal_;
    TCloseAction action = caHide;
    if (!closeQueryAndClose(caHide, action)) {
        // A refused close forgets the result, or the next check would ask the close handlers again
        // without a new request.
        modalResult_ = mrNone;
        return false;
    }
    abandonModal();
    // Release defers the deletion, so the caller can still read the modal result on returning.
    if (action == caFree)
        Release();
    return true;
}

void TForm::abandonModal()
{
    modal_ = false;
    hide();
    setWindowModality(Qt::NonModal);
    // The stored window is cleared before it is used, and the QPointer is null if that window was
    // deleted meanwhile.
    const QPointer<QWidget> previous = std::exchange(activeBeforeModal_, nullptr);
    if (previous && previous != this && previous->isVisible())
        ui::activateWindow(previous);
}

void TForm::setModalResult(int result)
{
    modalResult_ = result;
    // The result is stored before the signal, so a listener can read it or end the form straight
    // away.
    if (modal_ && result != mrNone)
        emit modalResultChanged(result);
}

// Refused by CanClose false or by an action of caNone. OnClose may change the default action, and
// it is not asked after a refused query.
bool TForm::closeQueryAndClose(TCloseAction defaultAction, TCloseAction& action)
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return false;
    action = defaultAction;
    if (OnClose)
        OnClose(this, action);
    return action != caNone;
}

void TForm::Close()
{
    if (modal_) {
        // Only a request: the close handlers run later, in endModalIfRequested.
        setModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    if (!closeQueryAndClose(caHide, action))
        return;
    if (action == caFree)
        Release();
    else if (action == caMinimize)
        showMinimized();
    else
        hide();
}

void TForm::runDestroy()
{
    // Marked before the handler runs, so a handler that itself calls Free or Release does not
    // start OnDestroy again.
    if (std::exchange(destroyed_, true))
        return;
    notify(OnDestroy, this);
}

void TForm::Free()
{
    runDestroy();
    // Nothing may touch the form after this call.
    delete this;
}

void TForm::Release()
{
    runDestroy();
    hide();
    // Deletion waits for the event loop, so a handler of the form that is still running can return
    // first.
    deleteLater();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Qt would otherwise hide the window by itself; Close decides instead, and on a modal form the
    // title bar's close button thus means mrCancel.
    event->ignore();
    guarded([this] { Close(); });
}

namespace {
WindowWatcher& windowWatcher()
{
    static WindowWatcher watcher;
    return watcher;
}
} // namespace

WindowWatcher watchShownWindows(WindowWatcher watcher)
{
    return std::exchange(windowWatcher(), std::move(watcher));
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimizing, and must
    // not move a window the user has placed.
    if (event->spontaneous())
        return;
    fitOnScreen(*this);
    if (const WindowWatcher& watcher = windowWatcher())
        watcher(*this);
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event on losing activation too; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { notify(OnActivate, this); });
}

} // namespace zorva::ui
