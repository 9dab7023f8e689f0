#pragma once
// "Distribuição Financeira": the cost split of a payable title, its value spread over
// commitments and cost objects of the title's company that the user may use. The rows live on
// the title editor's cost list; each is saved in its own transaction after the title itself, so
// that no row refers to an unsaved title. Verifica_Rateio holds the split to the title's value,
// to the cent, for the species that ask for it; GeraCustoTituloPagar takes the split of a title of
// an inbound invoice from the invoice's.
//
// With the unified chart of accounts the commitment is a ledger account of the title's company
// (or of the company it is a branch of), and the account's own cost objects decide which objects
// a row may name.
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
    // The ledger account the row posts to (commitment mode).
    ui::TLabel* lblConta;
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
    void Q_CustoAfterPost(db::Dataset& DataSet);
    void Q_CustoBeforeDelete(db::Dataset& DataSet);

    // The ledger account of a commitment (unified chart): fills and locks the cost object when
    // the account carries exactly one, opens it when the account has cost centres, clears and
    // locks it otherwise.
    void verifica_conta_contabil(const QVariant& empenho);
    // The split of a title of an inbound invoice taken from the invoice's, once the invoices'
    // splits are kept (Data_Sistema_Custo_NE) and while the title has none or a new value.
    void GeraCustoTituloPagar();

    // The tab's commands.
    void Adiciona();
    void Modifica();
    void Exclui();
    // Ends the action (after its message) when the split does not add up to the title's value.
    void Verifica_Rateio();
    // Reads the totals again and shows what is left to distribute.
    void ReabreTotais();

private:
    // A ledger account as verifica_conta_contabil reads it.
    struct ContaContabil {
        bool existe = false;
        QVariant conta;
        QVariant empresa;      // the company whose chart holds it
        int centroCusto = 0;   // POSSUI_CENTRO_CUSTO
        int objetos = 0;       // cost objects configured for it
        QVariant objeto;       // the one configured object, when there is exactly one
        QVariant codigo;       // CODIGO_CONTA_CONTABIL
    };
    ContaContabil contaDoEmpenho(const QVariant& empenho) const;
    // The row's cost object is an active one of the user's that the account carries.
    bool objetoDoUsuarioNaConta(const ContaContabil& conta, const QVariant& objeto) const;
    void regrasPlanoUnificado(db::Dataset& DataSet);
    // A title of an inbound invoice entered since the invoices keep their splits: its split is
    // adjusted on the invoice.
    bool rateioDaNota() const;
    // The account the row posts to, beside the cost object.
    void mostraConta();
    void travaObjeto(bool travado);
    db::Dataset& custos() const;
    db::Dataset& titulo() const;
    // What is left to distribute: the totals row's, or the title's value when it has no rows.
    double aDistribuir();

    TF_Titulo_Pagar_Detalhe& editor_;
    ContaContabil conta_;
    bool gerandoCusto_ = false;
};

// Registers the real cost split behind the title editor's seam.
void RegistraCustoTituloPagar();

} // namespace zorva
