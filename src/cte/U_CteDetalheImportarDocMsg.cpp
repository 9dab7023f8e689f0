/*
 * Builds a small window from a heading label, a read-only memo and a button that closes it. It
 * composes no text itself: the caller fills lblMensagem and mmoMensagem after construction and
 * before showing it.
 */
#include "U_CteDetalheImportarDocMsg.h"

#include "shell/C_Global_Form5.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_CteDetalheImportarDocMsg::TF_CteDetalheImportarDocMsg(QWidget* owner)
    : ui::TForm(owner, QStringLiteral("F_CteDetalheImportarDocMsg"))
{
    setCaption(QStringLiteral("Divergências na Importação"));
    SetFormFrame(*this, FormBorder::Single, false, false);
    auto* coluna = new QVBoxLayout(this);
    lblMensagem = new ui::TLabel(this, QStringLiteral("lblMensagem"));
    mmoMensagem = new ui::TMemo(this, QStringLiteral("mmoMensagem"));
    mmoMensagem->setReadOnly(true);
    btnOk = new ui::TButton(this, QStringLiteral("btnOk"), QStringLiteral("&Ok"));
    btnOk->OnClick = ui::handler(this, &TF_CteDetalheImportarDocMsg::btnOkClick);
    auto* botoes = new QHBoxLayout;
    // The stretch takes up the free width, which keeps the button at the right edge.
    botoes->addStretch();
    botoes->addWidget(btnOk);
    coluna->addWidget(lblMensagem);
    coluna->addWidget(mmoMensagem);
    coluna->addLayout(botoes);
    resize(520, 360);
}

void TF_CteDetalheImportarDocMsg::btnOkClick(QObject*)
{
    Close();
}

} // namespace zorva
