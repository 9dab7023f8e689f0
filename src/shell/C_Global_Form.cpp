#include "C_Global_Form.h"

namespace zorva {

TF_Global_Form::TF_Global_Form(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("<Inserir um Título>")))
{
}

void TF_Global_Form::B_SairClick(QObject*)
{
    Close();
}

} // namespace zorva
