#pragma once
// "Recebimento Título": completes a settlement by bank. The titles of the settlement screen's
// work rows are received as one deposit into one bank account: one bank movement for the sum of
// their net values and one settlement row per title, all or nothing.
#include "shell/C_Filter.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Banco_Detalhe;

class TF_Recebimento_Titulo_Banco : public TFilter {
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Banco(TF_Recebimento_Titulo& tela, QWidget* owner = nullptr);
    ~TF_Recebimento_Titulo_Banco() override;

    QString operacao;
    double seq_conta = 0;
    double seq_movimento_bancario = 0;

    ui::TEdit* Edit3;   // "Conta"
    ui::TLabel* Label_Banco;
    ui::TLabel* Label_Agencia;
    ui::TLabel* Label_Conta;
    ui::TSpeedButton* b_conta;
    ui::TEdit* Edit5;   // "Histórico"
    ui::TLabel* Label_Historico;
    ui::TSpeedButton* b_historico;
    ui::TEdit* Edit6;   // "Espécie"
    ui::TSpeedButton* b_especie;
    ui::TEdit* Edit7;   // "Documento"
    ui::TcxDateEdit* DateEdit1;
    ui::TLabel* Label9; // the total
    ui::TLabel* Label14;
    ui::TDBGrid* DBGrid1;
    ui::TSpeedButton* b_modifica;
    ui::TSpeedButton* b_exclui;
    ui::TPopupMenu* PopupMenu1; // of the title grid
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui1;

    void FormShow(QObject* Sender);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    // The checks run without a sender (by the dialog itself) show no message.
    void Edit3Exit(QObject* Sender);
    void Edit5Exit(QObject* Sender);
    void Edit7Exit(QObject* Sender);
    void b_contaClick(QObject* Sender);
    void b_historicoClick(QObject* Sender);
    void b_especieClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);

private:
    void atualizaTotal();
    bool geraDocumentoSequencial() const;

    TF_Recebimento_Titulo& tela_;
    TF_Recebimento_Titulo_Banco_Detalhe* detalhe_ = nullptr;
};

extern TF_Recebimento_Titulo_Banco* F_Recebimento_Titulo_Banco;

} // namespace zorva
