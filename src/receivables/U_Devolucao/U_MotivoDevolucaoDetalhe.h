#pragma once
// "Motivo Devolução Detalhe": creates and changes a return reason on the list's query. A saved
// weight-break reason keeps its mark.
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_MotivoDevolucao;

class TF_MotivoDevolucaoDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_MotivoDevolucaoDetalhe(TF_MotivoDevolucao& lista);
    ~TF_MotivoDevolucaoDetalhe() override;

    db::Dataset* Q_SetorOcorrencia;
    db::DataSource* DS_SetorOcorrencia;
    ui::TDBText* DBText1; // the code
    ui::TDBEdit* DBEdit1;
    ui::TDBCheckBox* ckbQuebraPeso;
    ui::TDBCheckBox* ckbConfirmar;
    ui::TDBCheckBox* ckbAtivo;
    ui::TDBLookupComboBox* cmbSetorOcorrenciaDevolucao;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);

private:
    TF_MotivoDevolucao& lista_;
};

extern TF_MotivoDevolucaoDetalhe* F_MotivoDevolucaoDetalhe;

} // namespace zorva
