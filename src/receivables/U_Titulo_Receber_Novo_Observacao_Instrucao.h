#pragma once
// "Observação Instrução": an instruction's observation shown whole, read-only.
#include "shell/C_Filter.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter {
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Observacao_Instrucao(QWidget* owner = nullptr);

    ui::TMemo* Memo1;
    ui::TSpeedButton* B_Sair;

    // The observation to show; past 500 characters the memo scrolls.
    void Mostra(const QString& observacao);
    void B_SairClick(QObject* Sender);
};

} // namespace zorva
