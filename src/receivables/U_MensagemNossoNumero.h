#pragma once
// "Limite da Faixa de Nosso Número atingido ...": the message that a collection account's range
// of nosso-número values has run out or is about to, with how to stop the warning.
#include "shell/C_Form5.h"
#include "platform/ui/StdCtrls.h"

#include <QVariant>

namespace zorva {

class TF_MensagemNossoNumero : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_MensagemNossoNumero(QWidget* owner = nullptr);

    ui::TLabel* lblMensagem;
    ui::TLabel* lblObservacao;
    // The account whose range the message is about.
    QVariant SeqNumeroConta;
};

extern TF_MensagemNossoNumero* F_MensagemNossoNumero;

} // namespace zorva
