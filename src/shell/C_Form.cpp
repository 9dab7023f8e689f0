#include "C_Form.h"

#include "platform/ui/Interaction.h"

namespace zorva {

TF_Single_Form::TF_Single_Form(QWidget* owner, const QString& name)
    : TF_Global_Form(owner, name),
      ExitCommand(AddExitCommand(*this, *ToolBar1, QStringLiteral("Cerra la pantalla"), QStringLiteral("&Salir")))
{
    SetUpSingleForm(*this);
    FormCreate(this);
}

void TF_Single_Form::FormCreate(QObject*)
{
    ui::ProcessMessages();
}

void TF_Single_Form::FormShow(QObject*) {}

void TF_Single_Form::FormDestroy(QObject*) {}

void TF_Single_Form::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGrids);
}

void TF_Single_Form::B_SairClick(QObject* Sender)
{
    TF_Global_Form::B_SairClick(Sender);
}

void TF_Single_Form::Sair1Click(QObject*)
{
    B_Sair->Click();
}

} // namespace zorva
