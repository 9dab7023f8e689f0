#include "C_Print_Form.h"

#include "U_FuncoesBD.h"

namespace zorva {

TF_Print_Form::TF_Print_Form(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("Relatorio"))),
      TComandosRelatorio(static_cast<ui::TForm&>(*this))
{
    KeyPreview = true;
    B_Visualiza = AddToolButton(*ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibe o relatório no vídeo"));
    B_Imprime = AddToolButton(*ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprime o relatório"));
    ToolButton6 = ToolBar1->addDivider(QStringLiteral("ToolButton6"));
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fecha a tela"));
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Visualiza1 = PopupMenu1->addItem(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                                     QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
    PopupMenu1->attachTo(this);

    B_Visualiza->OnClick = ui::handler(this, &TF_Print_Form::B_VisualizaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_Print_Form::B_ImprimeClick);
    B_Sair->OnClick = ui::handler(this, &TF_Print_Form::B_SairClick);
    OnShow = ui::handler(this, &TF_Print_Form::FormShow);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
    FormCreate(this);
}

void TF_Print_Form::FormCreate(QObject*)
{
    ui::ProcessMessages();
    ProtegeComandos(*B_Visualiza, *B_Imprime);
}

void TF_Print_Form::FormShow(QObject*)
{
    const bool permitido = PermissaoFormulario(QStringLiteral("print"), objectName());
    B_Imprime->setEnabled(permitido);
    B_Visualiza->setEnabled(permitido);
}

void TF_Print_Form::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGrids);
}

void TF_Print_Form::B_VisualizaClick(QObject*) {}

void TF_Print_Form::B_ImprimeClick(QObject*) {}

void TF_Print_Form::B_ConfiguraClick(QObject*)
{
    ui::Interaction::instance().printDialog(PrintDialog1);
}

void TF_Print_Form::B_SairClick(QObject*)
{
    Close();
}

} // namespace zorva
