/*
 * Builds a form whose two buttons share one closing routine and whose key presses go through the
 * common Enter rule. Both handlers end in the same call, so nothing here tells OK from Cancel.
 */
#include "C_Filter.h"

#include "platform/ui/Interaction.h"

namespace zorva {

TFilter::TFilter(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("Filter")))
{
    KeyPreview = true;
    B_OK = AddToolButton(*ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = AddToolButton(*ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_OK->OnClick = ui::handler(this, &TFilter::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TFilter::B_CancelaClick);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TFilter::closeKeepingResult()
{
    // A modal dialog whose result is already set closes with it once the handler returns.
    if (IsModal() && ModalResult() != ui::mrNone)
        return;
    // A non-modal form, or a modal one whose result is still mrNone, has no pending result to end
    // it and needs this call.
    Close();
}

void TFilter::B_OKClick(QObject*)
{
    closeKeepingResult();
}

void TFilter::B_CancelaClick(QObject*)
{
    closeKeepingResult();
}

void TFilter::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGridsAndMemos);
}

} // namespace zorva
