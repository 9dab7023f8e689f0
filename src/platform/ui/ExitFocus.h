#pragma once
// An exit handler that refuses a leave often shows its message and sends the focus to the field
// the message names, once the event loop is back. Carrying out that move leaves the refused
// control a second time: run again, its handler would show the same message and queue the same
// move, for ever, and the window would take no input. The move a handler asked for belongs to
// the leave that handler already judged: the control is not exited again for it. A later leave
// of the same control, by the user or by code, runs its handler as usual.
#include <QWidget>

namespace zorva::ui {

class TControl;

// Moves the focus to `target` once the event loop is back (nothing when it went, or cannot take
// the focus then). Asked from an exit handler, the control being left is not exited again by
// this move; asked from elsewhere, the move exits the active control as any focus move does.
void focusLater(QWidget* target);

namespace exit_focus {

// Held by TControl::DoExit around the control's exit handler.
class Running {
public:
    explicit Running(QWidget* control);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    QWidget* previous_;
};

// Whether the exit of `control` is the one a move asked by its own exit handler causes.
bool skipped(const QWidget* control);

} // namespace exit_focus

} // namespace zorva::ui
