#include "U_MensagemNossoNumero.h"

#include <QVBoxLayout>

namespace zorva {

TF_MensagemNossoNumero* F_MensagemNossoNumero = nullptr;

TF_MensagemNossoNumero::TF_MensagemNossoNumero(QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_MensagemNossoNumero"))
{
    setCaption(QStringLiteral("Limite da Faixa de Nosso Número atingido ..."));
    B_Sair->setCaption(QStringLiteral("&Ok"));
    auto* painel = new QWidget(this);
    auto* coluna = new QVBoxLayout(painel);
    lblMensagem = new ui::TLabel(painel, QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    lblObservacao = new ui::TLabel(painel, QStringLiteral("lblObservacao"),
                                   QStringLiteral("Observação: Caso não deseje visualizar esta mensagem até que se atualize \n"
                                                  "a Faixa de números válidos, acesse o cadastro de Contas Correntes \n"
                                                  "e desmarque a opção de \"Exibir aviso de término da faixa\"."));
    lblObservacao->setAlignment(Qt::AlignCenter);
    coluna->addWidget(lblMensagem);
    coluna->addWidget(lblObservacao);
    FormColumn(*this).addWidget(painel);
}

} // namespace zorva
