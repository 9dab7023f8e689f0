#pragma once
// "Distribuição Financeira": the cost split of a payable title, its value spread over
// commitments and cost objects of the title's company that the user may use. The rows live on
// the title editor's cost list; each is saved in its own transaction after the title itself, so
// that no row refers to an unsaved title. Verifica_Rateio holds the split to the title's value,
// to the cent, for the species that ask for it.
#include "ServicosTituloPagar.h"

#include "shell/C_DetailGrid2.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(TF_Titulo_Pagar_Detalhe& editor);

    ui::TDBEdit* DBEdit1; // value
    ui::TDBEdit* DBEdit2; // cost object
    ui::TSpeedButton* btnObjetoCusto;
    ui::TDBText* DBText2;
    ui::TLabel* lblEmpenho;
    ui::TDBEdit* DBEdit3; // commitment
    ui::TSpeedButton* btnEmpenho;
    ui::TDBText* DBText3;
    ui::TDBMemo* DBMemo1;
    ui::TPanel* pnlHistorico;
    ui::TDBEdit* DBEdit4; // accounting history
    ui::TSpeedButton* btnHistorico;
    ui::TDBText* DBText4;
    ui::TLabel* lblDistribuido;
    ui::TLabel* lblADistribuir;

    int plano_contas_unificado = 0;

    void FormShow(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void btnEmpenhoClick(QObject* Sender);
    void btnObjetoCustoClick(QObject* Sender);
    void btnHistoricoClick(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);

    void Q_CustoAfterInsert(db::Dataset& DataSet);
    void Q_CustoBeforePost(db::Dataset& DataSet);

    // The tab's commands.
    void Adiciona();
    void Modifica();
    void Exclui();
    // Ends the action (after its message) when the split does not add up to the title's value.
    void Verifica_Rateio();
    // Reads the totals again and shows what is left to distribute.
    void ReabreTotais();

private:
    db::Dataset& custos() const;
    db::Dataset& titulo() const;
    // What is left to distribute: the totals row's, or the title's value when it has no rows.
    double aDistribuir();

    TF_Titulo_Pagar_Detalhe& editor_;
};

// Registers the real cost split behind the title editor's seam.
void RegistraCustoTituloPagar();

} // namespace zorva
