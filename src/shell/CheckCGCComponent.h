#pragma once
// The CNPJ check as it is placed on a form: it guards one edit box (FocusControl), taking over
// the box's exit handler. Leaving the box with a text that is not a valid CNPJ calls OnError (or
// beeps), selects the whole text and keeps the focus in the box; a valid text goes on to the
// exit handler the box had.
#include "U_Rotinas.h"
#include "platform/ui/StdCtrls.h"

#include <QObject>
#include <QPointer>

namespace zorva {

class TCheckCGCComponent : public QObject, public TCheckCGC {
    Q_OBJECT
public:
    explicit TCheckCGCComponent(QObject* owner = nullptr, const QString& name = {});
    // The guarded box gets its own exit handler back.
    ~TCheckCGCComponent() override;

    ui::TEdit* FocusControl() const { return box_; }
    // The previous box gets its own exit handler back; the new one's is kept and the check put
    // in its place. A box that is destroyed leaves FocusControl empty.
    void setFocusControl(ui::TEdit* box);

private:
    void BoxExit(QObject* Sender);
    void release();

    QPointer<ui::TEdit> box_;
    ui::TNotifyEvent boxExit_;
};

} // namespace zorva
