#pragma once
// "Detalhes Recebimento": completes a settlement by conversion. The open titles of the settlement
// screen's work rows, all of one client, are replaced by new titles of that client made here
// through the new-title editor; OK, once the new titles add up to the gross values of the
// converted ones, records the conversion with one item per converted and per new title, and
// settles the converted titles. The new titles and the conversion are one unit of work inside the
// settlement's transaction (a savepoint when one is open): "Cancelar", the close box or a failure
// leaves no new title behind.
#include "shell/C_Filter.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

namespace zorva {

namespace db {
class TransactionGuard;
}

class TF_Recebimento_Titulo;
class TF_Recebimento_Titulo_Conversao_Detalhe;

class TF_Recebimento_Titulo_Conversao : public TFilter {
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Conversao(TF_Recebimento_Titulo& tela, QWidget* owner = nullptr);
    ~TF_Recebimento_Titulo_Conversao() override;

    // The value proposed for the next new title: what the new titles still lack of the total of
    // the converted ones.
    double valor_novo_titulo = 0;

    db::Dataset* Q_Total;
    db::Dataset* Q_Titulo_Destino;
    db::UpdateSql* Upd_Titulo_Destino;
    db::DataSource* DS_Titulo_Destino;

    ui::TLabel* lbCliente;
    ui::TDBGrid* DBGrid1; // "Origem"
    ui::TSpeedButton* b_exclui_origem;
    ui::TLabel* lbTotalOrigem;
    ui::TDBGrid* DBGrid2; // "Destino"
    ui::TSpeedButton* b_adiciona;
    ui::TSpeedButton* b_modifica;
    ui::TSpeedButton* b_exclui;
    ui::TSpeedButton* B_Imprime;
    ui::TLabel* lbTotalTitulo;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Exclui1;
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* Adiciona1;
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui2;

    TF_Recebimento_Titulo& Tela() const { return tela_; }
    TF_Recebimento_Titulo_Conversao_Detalhe& Editor() const { return *editor_; }

    void FormShow(QObject* Sender);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void Cancelar_Operacao();
    void Total_Titulo();
    void Q_TotalAfterOpen(db::Dataset& DataSet);
    void b_exclui_origemClick(QObject* Sender);
    void b_adicionaClick(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    void b_excluiClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void Q_Titulo_DestinoAfterOpen(db::Dataset& DataSet);
    void Q_Titulo_DestinoBeforeInsert(db::Dataset& DataSet);
    void Q_Titulo_DestinoAfterInsert(db::Dataset& DataSet);
    void Q_Titulo_DestinoBeforePost(db::Dataset& DataSet);

    // Opens the new titles empty.
    void AbreTitulosDestino();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void iniciaUnidade();
    // Undoes what the dialog wrote (new titles, converted titles taken out) and shows the lists
    // again.
    void desfazUnidade();
    // The converted titles' total and the new titles' total, in whole cents.
    qint64 centavosOrigem() const;
    qint64 centavosDestino() const;
    void gravaConversao();

    TF_Recebimento_Titulo& tela_;
    TF_Recebimento_Titulo_Conversao_Detalhe* editor_ = nullptr;
    std::unique_ptr<db::TransactionGuard> unidade_;
};

extern TF_Recebimento_Titulo_Conversao* F_Recebimento_Titulo_Conversao;

} // namespace zorva
