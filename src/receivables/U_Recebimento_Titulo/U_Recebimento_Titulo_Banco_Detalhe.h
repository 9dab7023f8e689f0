#pragma once
// "Detalhes Recebimento Título": edits one work row of the settlement screen: the gross value
// received, two surcharges and two discounts with their ledger accounts, the net value, the
// settlement date and a note. `Tag` tells the caller the outcome of the last use: 1 saved (or,
// in return mode, confirmed), 0 left without saving.
#include "shell/C_DetailGrid2.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Recebimento_Titulo;

class TF_Recebimento_Titulo_Banco_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Banco_Detalhe(TF_Recebimento_Titulo& tela, QWidget* owner = nullptr);
    ~TF_Recebimento_Titulo_Banco_Detalhe() override;

    ui::TDBDateEdit* DBDateEdit1;
    ui::TRadioButton* RadioButton1; // "&Bruto"
    ui::TRadioButton* RadioButton2; // "&Líquido"
    ui::TDBEdit* DBEdit1;
    ui::TDBEdit* DBEdit6;
    ui::TDBEdit* DBEdit7;
    ui::TDBEdit* DBEdit8;
    ui::TDBEdit* DBEdit9;
    ui::TDBEdit* DBEdit10;
    ui::TDBEdit* DBEdit11;
    ui::TDBEdit* DBEdit12;
    ui::TDBEdit* DBEdit13;
    ui::TDBEdit* DBEdit14;
    ui::TSpeedButton* b_ca1;
    ui::TSpeedButton* b_ca2;
    ui::TSpeedButton* b_cd1;
    ui::TSpeedButton* b_cd2;
    ui::TLabel* Label_CA1;
    ui::TLabel* Label_CA2;
    ui::TLabel* Label_CD1;
    ui::TLabel* Label_CD2;
    ui::TDBMemo* DBMemo1;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void B_GravaClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Atualiza_Valor();
    void Verifica_Opcao(QObject* Sender);
    // The description label of each account number.
    void AtualizaContas();
    // The account lookup of an account edit (its button or F3).
    void PesquisaConta(ui::TDBEdit* edit);

private:
    // The totals of the row and the account of each positive amount, as every way of saving
    // the row needs them: the missing account is told and the save stops (Abort).
    void confereValores();
    TF_Recebimento_Titulo& tela_;
    bool gravou_ = false;
};

extern TF_Recebimento_Titulo_Banco_Detalhe* F_Recebimento_Titulo_Banco_Detalhe;

} // namespace zorva
