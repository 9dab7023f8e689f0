#include "C_Form5.h"

#include "platform/ui/Interaction.h"

namespace zorva {

ExitCommand AddExitCommand(ui::TForm& form, ui::TToolBar& bar, const QString& hint,
                           const QString& menuCaption)
{
    ExitCommand exit;
    exit.B_Sair = AddToolButton(bar, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), hint);
    exit.PopupMenu3 = new ui::TPopupMenu(&form, QStringLiteral("PopupMenu3"));
    exit.Sair1 = exit.PopupMenu3->addItem(QStringLiteral("Sair1"), menuCaption, Qt::Key_Escape);
    exit.PopupMenu3->attachTo(&form);
    return exit;
}

TF_Single_Form5::TF_Single_Form5(QWidget* owner, const QString& name)
    : TF_Global_Form5(owner, name),
      ExitCommand(AddExitCommand(*this, *ToolBar1, QStringLiteral("Fechar a tela"), QStringLiteral("&Sair")))
{
    SetUpSingleForm(*this);
    FormCreate(this);
}

void TF_Single_Form5::FormCreate(QObject*)
{
    // The screen repaints before a long creation of the descendant goes on.
    ui::ProcessMessages();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGridsAndMemos);
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    Close();
}

void TF_Single_Form5::Sair1Click(QObject*)
{
    B_Sair->Click();
}

} // namespace zorva
