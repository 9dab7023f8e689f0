#pragma once
// "Banco Extrato Bancário": the editor of one mapping of a bank's statement text to the bank
// histories used for its credits and debits.
#include "shell/C_DetailGrid2.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva {

class TF_Banco_Detalhe;

class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Banco_Detalhe_Extrato_Bancario(TF_Banco_Detalhe& banco);

    ui::TDBEdit* edtDescricao;
    ui::TDBEdit* edtHistoricoCredito;
    ui::TSpeedButton* btnHistoricoCredito;
    ui::TDBText* lblHistoricoCredito;
    ui::TDBEdit* edtHistoricoDebito;
    ui::TSpeedButton* btnHistoricoDebito;
    ui::TDBText* lblHistoricoDebito;
    ui::TDBCheckBox* ckAtualizaExtrato;
    ui::TDBRadioGroup* rgFormaBusca;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    // The history look-ups ("C" credit, "D" debit) and the codes' exit checks.
    void btnHistoricoClick(QObject* Sender);
    void edtHistoricoExit(QObject* Sender);
    void Q_ExtratoAfterInsert(db::Dataset& DataSet);
    void Q_ExtratoBeforePost(db::Dataset& DataSet);

private:
    TF_Banco_Detalhe& banco_;
};

} // namespace zorva
