#pragma once
// "Detalhes Recebimento": completes a settlement by pre-dated cheques. The titles of the
// settlement screen's work rows are paid with one or more cheques recorded through the cheque
// editor; OK, once the cheques add up to the titles' net total, writes one settlement row per
// title and links each to every cheque. The cheques and the settlement rows are one unit of work
// inside the settlement's transaction (a savepoint when one is open): "Cancelar", closing the
// dialog any other way or a failure leaves no cheque behind.
#include "shell/C_Filter.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

namespace zorva {

namespace db {
class Dataset;
class TransactionGuard;
}

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Banco_Detalhe;
class TF_Recebimento_Titulo_Cheque_Detalhe;

class TF_Recebimento_Titulo_Cheque : public TFilter {
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Cheque(TF_Recebimento_Titulo& tela, QWidget* owner = nullptr);
    ~TF_Recebimento_Titulo_Cheque() override;

    QString operacao_cheque; // "N": a new settlement
    QString operacao;        // "N" adding a cheque, "A" modifying one

    ui::TEdit* Edit3; // "Conta"
    ui::TSpeedButton* b_conta;
    ui::TLabel* Label_Banco;
    ui::TLabel* Label_Agencia;
    ui::TLabel* Label_Conta;
    ui::TDBGrid* DBGrid1; // the titles
    ui::TSpeedButton* b_modifica;
    ui::TSpeedButton* b_exclui;
    ui::TLabel* lbTotalTitulo;
    ui::TDBGrid* DBGrid2; // "Cheques"
    ui::TSpeedButton* SpeedButton1; // "Adiciona"
    ui::TSpeedButton* SpeedButton2; // "Modifica"
    ui::TSpeedButton* SpeedButton3; // "Exclui"
    ui::TLabel* lbTotalCheque;
    ui::TPopupMenu* PopupMenu1; // of the title grid
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui1;
    ui::TPopupMenu* PopupMenu2; // of the cheque grid
    ui::TMenuItem* Adiciona1;
    ui::TMenuItem* Modifica2;
    ui::TMenuItem* Exclui2;

    TF_Recebimento_Titulo& Tela() const { return tela_; }

    void FormShow(QObject* Sender);
    // F4 does nothing anywhere in the dialog.
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void Cancelar_Operacao();
    void Valor_Total_Cheque();
    void Q_TotalAfterOpen();
    // Without a sender (the dialog itself) the check shows no message.
    void Edit3Exit(QObject* Sender);
    void b_contaClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    // "Adiciona" stays off once several titles have their one cheque.
    void RegraAdiciona();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void iniciaUnidade();
    // Undoes what the dialog wrote (cheques, edits of the work rows) and shows the lists again.
    void desfazUnidade();

    TF_Recebimento_Titulo& tela_;
    TF_Recebimento_Titulo_Banco_Detalhe* valores_ = nullptr;
    TF_Recebimento_Titulo_Cheque_Detalhe* cheque_ = nullptr;
    std::unique_ptr<db::TransactionGuard> unidade_;
};

extern TF_Recebimento_Titulo_Cheque* F_Recebimento_Titulo_Cheque;

} // namespace zorva
