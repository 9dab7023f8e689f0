#pragma once
// What every control of the screens has, whatever its kind: a Tag, enter and exit handlers,
// the tab stop, the background colour and the read-only switch. Each kind is a thin Qt subclass
// that also derives from TControl; its C++ class name is the kind's name, so code that must act
// on one exact kind compares ClassName().
#include "Colors.h"

#include <QPalette>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace zorva::ui {

// A handler that receives the object that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;
// Key handlers: Key (a Qt::Key) or the typed character set to 0 swallows the key; a key press
// handler may also replace the character.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

// Runs a handler when one is set.
inline void notify(const TNotifyEvent& event, QObject* sender)
{
    if (event)
        event(sender);
}

// A handler calling a method of an object, with or without the sender:
// B_Novo->OnClick = handler(this, &TF_Exemplo::B_NovoClick);
template <class C, class M>
TNotifyEvent handler(C* object, M method)
{
    return [object, method](QObject* sender) {
        if constexpr (std::is_invocable_v<M, C*, QObject*>)
            (object->*method)(sender);
        else
            (object->*method)();
    };
}

class TControl;

// Enter in a search box runs its search, before the form's Enter rule moves the focus on; the
// box's own key handler still sees every key first.
void searchOnEnter(TControl& box, std::function<void()> search);

class TControl {
public:
    virtual ~TControl() = default;

    int Tag = 0;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    QWidget* widget() const;

    // In the tab order: Tab and Enter reach it. Out of it the control still takes the mouse.
    bool TabStop() const;
    virtual void setTabStop(bool on);

    TColor Color() const { return color_; }
    void setColor(TColor color);

    // Controls without a read-only state report false and ignore the switch.
    virtual bool ReadOnly() const { return false; }
    virtual void setReadOnly(bool) {}

    // Multi-line text controls, where Enter is a line break.
    virtual bool IsCustomMemo() const { return false; }

    // Leaving the control: data-aware controls first hand their text to the field (which may
    // refuse it), then the exit handler runs. Whatever either throws reaches the caller.
    void DoExit();
    void DoEnter();

protected:
    explicit TControl(TColor initial = clDefault) : color_(initial) {}
    // Kinds with a read-only state call it when the state changes: a read-only control is
    // painted in the face colour (unless the screen gave it a colour of its own), and lists and
    // check boxes grey their text.
    void showReadOnly(bool on);
    // The palette role the background colour paints.
    virtual QPalette::ColorRole colorRole() const { return QPalette::Window; }
    // Data-aware controls write a pending edit into their field here.
    virtual void commitEdit() {}
    // Names the control and puts it in the tab order when it takes focus at all; every kind
    // calls it in its constructor.
    void initControl(const QString& name);

private:
    TColor color_;
};

// The exact class name of an object without namespace, e.g. "TDBEdit".
QString ClassName(const QObject* object);

// The control a widget belongs to: itself, or the nearest control above it (an inner line edit
// of a date box belongs to the date box). nullptr when none.
TControl* controlOf(QWidget* widget);
QWidget* controlWidgetOf(QWidget* widget);

// The controls directly inside a container, in creation order. Plain layout widgets and the
// inner parts of a control are looked through, not listed.
QList<QWidget*> Controls(QWidget* container);
// Every control inside a container, depth first, parents before their children.
void forEachControl(QWidget* container, const std::function<void(QWidget*)>& action);

// The object under root (root included) with this objectName, ignoring case as component names
// do; nullptr when none.
QObject* FindComponent(QObject* root, const QString& name);
template <class T>
T* FindControl(QObject* root, const QString& name)
{
    return dynamic_cast<T*>(FindComponent(root, name));
}

// Caption and hint of whatever kind of object carries one (buttons, labels, menu items, pages,
// panels, group boxes, forms).
QString Caption(const QObject* object);
void setCaption(QObject* object, const QString& caption);
void setHint(QObject* object, const QString& hint);

// True when the widget can take the focus now: enabled, visible and accepting focus.
bool CanFocus(const QWidget* widget);

} // namespace zorva::ui
