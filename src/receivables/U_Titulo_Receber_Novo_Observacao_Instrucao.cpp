/*
 * Presents one observation in a window with a single exit button, hiding the two buttons inherited
 * from the filter base. Mostra fills the memo and can be called again to replace the text.
 */
#include "U_Titulo_Receber_Novo_Observacao_Instrucao.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Titulo_Receber_Novo_Observacao_Instrucao"))
{
    setCaption(QStringLiteral("Observação Instrução"));
    B_OK->setVisible(false);
    B_Cancela->setVisible(false);
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    B_Sair->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Observacao_Instrucao::B_SairClick);
    Memo1 = new ui::TMemo(this, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    FormColumn(*this).addWidget(Memo1, 1);
    resize(480, 300);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::Mostra(const QString& observacao)
{
    Memo1->setText(observacao);
    // The test is on length, not on lines: 500 characters leave the bar off and 501 turn it on.
    Memo1->setVerticalScrollBarPolicy(observacao.size() > 500 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::B_SairClick(QObject*)
{
    // Leaving reports cancel, since there is nothing here to confirm.
    setModalResult(ui::mrCancel);
}

} // namespace zorva
