#include "CheckCGCComponent.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

TCheckCGCComponent::TCheckCGCComponent(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    Beep = [] { ui::Interaction::instance().beep(); };
}

TCheckCGCComponent::~TCheckCGCComponent()
{
    release();
}

void TCheckCGCComponent::setFocusControl(ui::TEdit* box)
{
    if (box == box_)
        return;
    release();
    box_ = box;
    if (!box)
        return;
    boxExit_ = box->OnExit;
    box->OnExit = ui::handler(this, &TCheckCGCComponent::BoxExit);
}

void TCheckCGCComponent::release()
{
    if (box_)
        box_->OnExit = std::move(boxExit_);
    boxExit_ = nullptr;
    box_ = nullptr;
}

void TCheckCGCComponent::BoxExit(QObject* Sender)
{
    if (CheckExit(box_->text())) {
        ui::notify(boxExit_, Sender);
        return;
    }
    box_->selectAll();
    // The focus stays in the box: leaving it is refused.
    throw ui::Abort();
}

} // namespace zorva
