/*
 * Extends the single screen's toolbar with four commands and gives the form a sizeable frame. None
 * of the buttons receives a handler here.
 */
#include "C_Consult_Form.h"

namespace zorva {

TF_Consult_Form::TF_Consult_Form(QWidget* owner, const QString& name) : TF_Single_Form(owner, name)
{
    SetFormFrame(*this, FormBorder::Sizeable, true, true);
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    b_legenda = AddToolButton(*ToolBar1, QStringLiteral("b_legenda"), QStringLiteral("&Legenda"));
    // Legend and chart start hidden, so a descendant that offers either has to show it; detail and
    // print are left visible.
    b_legenda->hide();
    b_grafico = AddToolButton(*ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibe gráfico"));
    b_grafico->hide();
    b_detalhe = AddToolButton(*ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibe detalhes"));
    b_imprime = AddToolButton(*ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprime os dados"));
}

} // namespace zorva
