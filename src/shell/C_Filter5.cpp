/*
 * Builds a modal form whose buttons each pass their own result, mrOk or mrCancel, to one shared
 * ending routine, while key presses go through the common Enter rule.
 */
#include "C_Filter5.h"

#include "platform/ui/Interaction.h"

namespace zorva {

TFilter5::TFilter5(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("Filter5")))
{
    KeyPreview = true;
    SpeedButton2 = AddToolButton(*ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = AddToolButton(*ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    SpeedButton2->OnClick = ui::handler(this, &TFilter5::SpeedButton2Click);
    SpeedButton1->OnClick = ui::handler(this, &TFilter5::SpeedButton1Click);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TFilter5::endWith(int modalResult)
{
    // Must stay before the result is set: an exception that leaves this call skips setModalResult,
    // so no result exists until the edited control has been left.
    setActiveControl(nullptr);
    setModalResult(modalResult);
}

void TFilter5::SpeedButton2Click(QObject*)
{
    endWith(ui::mrOk);
}

void TFilter5::SpeedButton1Click(QObject*)
{
    endWith(ui::mrCancel);
}

void TFilter5::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextWhenFocusedSkipGrids);
}

} // namespace zorva
