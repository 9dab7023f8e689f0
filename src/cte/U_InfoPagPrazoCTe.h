#pragma once
// "Detalhes Informações do Pagamento a Prazo": one instalment of a freight payment, its due date
// and value.
#include "DialogosCte.h"

namespace zorva {

class TF_PagamentoFreteCTe_Detalhe;

class TF_InfoPagPrazoCTe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // On the payment dialog's instalments.
    TF_InfoPagPrazoCTe(QWidget* owner, TF_PagamentoFreteCTe_Detalhe& pagamento);

    ui::TcxDBDateEdit* DBEDataVencimento;
    ui::TSpeedButton* btnHoje;
    ui::TSpeedButton* btnLimpar;
    ui::TDBEdit* DBEValorParcela;

    // The due date becomes today, or none.
    void btnHojeClick(QObject* Sender);
    void btnLimparClick(QObject* Sender);
};

extern TF_InfoPagPrazoCTe* F_InfoPagPrazoCTe;

} // namespace zorva
