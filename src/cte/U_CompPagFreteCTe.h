#pragma once
// "Detalhes Componentes do Pagamento do Frete": one component of a freight payment, its type and
// value; the type "99" (other) takes a description of its own.
#include "DialogosCte.h"

namespace zorva {

class TF_PagamentoFreteCTe_Detalhe;

class TF_CompPagFreteCTe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // On the payment dialog's components.
    TF_CompPagFreteCTe(QWidget* owner, TF_PagamentoFreteCTe_Detalhe& pagamento);

    db::Dataset* Q_TipoComponente;
    db::DataSource* DS_TipoComponente;
    ui::TDBLookupComboBox* DBLK_Tipo;
    ui::TDBEdit* DBEValor;
    ui::TDBEdit* DBEDescricao;

    void FormShow(QObject* Sender);
    // The description only for type "99"; another type clears it.
    void DBLK_TipoCloseUp(QObject* Sender);
};

extern TF_CompPagFreteCTe* F_CompPagFreteCTe;

} // namespace zorva
