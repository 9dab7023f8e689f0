#include "ExitFocus.h"

#include "Control.h"
#include "Form.h"
#include "Guard.h"

#include <QPointer>

namespace zorva::ui {

namespace {

// The control whose exit handler runs now, and the control whose exit the move being carried
// out leaves out.
QPointer<QWidget>& running()
{
    static QPointer<QWidget> control;
    return control;
}

QPointer<QWidget>& leftOut()
{
    static QPointer<QWidget> control;
    return control;
}

} // namespace

namespace exit_focus {

Running::Running(QWidget* control) : previous_(running())
{
    running() = control;
}

Running::~Running()
{
    running() = previous_;
}

bool skipped(const QWidget* control)
{
    return control && leftOut() == control;
}

} // namespace exit_focus

void focusLater(QWidget* target)
{
    if (!target)
        return;
    const QPointer<QWidget> asking = running();
    QMetaObject::invokeMethod(
        target,
        [target = QPointer<QWidget>(target), asking] {
            auto* form = target ? qobject_cast<TForm*>(target->window()) : nullptr;
            if (!form || !CanFocus(target))
                return;
            const QPointer<QWidget> before = leftOut();
            if (asking && form->ActiveControl() == asking)
                leftOut() = asking;
            guarded([&] { form->setActiveControl(target); });
            leftOut() = before;
        },
        Qt::QueuedConnection);
}

} // namespace zorva::ui
