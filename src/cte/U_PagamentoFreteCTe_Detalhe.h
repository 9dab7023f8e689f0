#pragma once
// The freight payments of a CT-e: who pays the freight, at once or in instalments, through a
// bank account or an electronic freight-payment institution (IPEF) with a PIX key, the contract
// value and the advance. Each payment breaks its contract value down into components and, when
// paid in instalments, into instalments; "Detalhes Pagamento de Frete" refuses to close while
// they do not add up.
//
// The editor's list of payments and its buttons:
//
//     ConfiguraConsultaPagamentoFrete(*Q_PagamentoFrete, *UPD_PagamentoFrete, {campoCte});
//     ExecutaPagamentoFrete(this, *Q_PagamentoFrete, MASK_CNPJ, TComandoRegistro::Novo);
#include "DialogosCte.h"

#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva {

// What the payment list reads of the document editor.
struct EditorPagamentoFrete {
    // ID_CTE and EMITENTE_ID_ENTIDADE of the CT-e.
    CampoCte Cte;
};

// The editor's list of the CT-e's freight payments (parameter ID_CTE, cached updates), with the
// responsible entity's FANTASIA, the type's DESC_PAGAMENTO and the bank's NOME_BANCO; contract,
// advance and the three switches read and written as 0 when empty. A new payment is the issuer's
// with those at 0; a save checks the payment's channel and values; deleting a payment deletes
// its components and instalments at once.
void ConfiguraConsultaPagamentoFrete(db::Dataset& consulta, db::UpdateSql& atualizacao, EditorPagamentoFrete editor);

// Deletes the payment's components and instalments on the database at once.
void ExcluiDetalhesPagamentoFrete(const QVariant& idPagamento);

class TF_PagamentoFreteCTe_Detalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // On the editor's list of payments; MASK_CNPJ is the edit mask of the IPEF's CNPJ.
    TF_PagamentoFreteCTe_Detalhe(QWidget* owner, db::Dataset& Q_PagamentoFrete, const QString& MASK_CNPJ);

    db::DataSource* DS_PagamentoFrete;
    db::Dataset* Q_TipoPagamento;
    db::DataSource* DS_TipoPagamento;
    db::Dataset* Q_AntecipacaoParcela;
    db::DataSource* DS_AntecipacaoParcela;
    db::Dataset* Q_ComponentesPagFrete;
    db::UpdateSql* UPD_ComponentesPagFrete;
    db::DataSource* DS_ComponentesPagFrete;
    db::Dataset* Q_InformacoesPagPrazo;
    db::UpdateSql* UPD_InformacoesPagPrazo;
    db::DataSource* DS_InformacoesPagPrazo;

    ui::TDBEdit* DBEResponsavel;
    ui::TSpeedButton* B_Entidade;
    ui::TDBText* DBTResponsavel;
    ui::TDBLookupComboBox* DBLK_TipoPagamento;
    ui::TDBEdit* DBEValorTotalFrete;
    ui::TDBEdit* DBECNPJ;
    ui::TDBEdit* DBEBanco;
    ui::TSpeedButton* B_Banco;
    ui::TDBText* DBTBanco;
    ui::TDBEdit* DBEAgencia;
    ui::TDBEdit* DBEDigito;
    ui::TDBEdit* DBEChavePix;
    ui::TDBEdit* DBEValorContrato;
    ui::TDBEdit* DBEVALORADIANTAMENTO;
    ui::TDBCheckBox* chkTransporteAltoDesempenho;
    ui::TDBCheckBox* chkPermiteAnteciparAdiantamento;
    ui::TDBLookupComboBox* DBLK_AntecipacaoParcela;

    ui::TPageControl* pgcPagamento;
    ui::TTabSheet* tbsComponentes;
    ui::TTabSheet* tbsParcelas;
    ui::TcxGrid* grdComponentes;
    ui::TSpeedButton* B_AddCompPag;
    ui::TSpeedButton* B_ModPagFrete;
    ui::TSpeedButton* B_ExcluiPagFrete;
    ui::TcxGrid* grdParcelas;
    ui::TSpeedButton* B_AddInfoPrazo;
    ui::TSpeedButton* B_ModPagPrazo;
    ui::TSpeedButton* B_ExcluiPagPrazo;

    void FormShow(QObject* Sender);
    // The sums must agree before the dialog closes, however it is closed.
    void FormClose(QObject* Sender, ui::TCloseAction& Action);

    void B_AddCompPagClick(QObject* Sender);
    void B_ModPagFreteClick(QObject* Sender);
    void B_ExcluiPagFreteClick(QObject* Sender);
    void B_AddInfoPrazoClick(QObject* Sender);
    void B_ModPagPrazoClick(QObject* Sender);
    void B_ExcluiPagPrazoClick(QObject* Sender);
    void B_EntidadeClick(QObject* Sender);
    void B_BancoClick(QObject* Sender);

    void DBEResponsavelExit(QObject* Sender);
    void DBEBancoExit(QObject* Sender);
    void DBECNPJExit(QObject* Sender);
    void DBEDigitoExit(QObject* Sender);
    // The payment type, on close-up and on exit: instalments only for payment in instalments.
    void DBLK_TipoPagamentoExit(QObject* Sender);
    void DBEVALORADIANTAMENTOExit(QObject* Sender);

    void Q_ComponentesPagFreteAfterInsert(db::Dataset& DataSet);
    void Q_ComponentesPagFreteBeforePost(db::Dataset& DataSet);
    void Q_InformacoesPagPrazoAfterInsert(db::Dataset& DataSet);
    void Q_InformacoesPagPrazoBeforePost(db::Dataset& DataSet);

    // The components add up to the contract value (to the cent).
    bool ComponentesConferem(double valorContrato, const QVariant& idPagamento) const;
    // Payment in instalments has at least one.
    bool PossuiParcelas(const QVariant& tipoPagamento, const QVariant& idPagamento) const;
    // Payment in instalments: the instalments and the advance add up to the contract value.
    bool ParcelasConferem(double adiantamento, double valorContrato, const QVariant& tipoPagamento,
                          const QVariant& idPagamento) const;
    // No other instalment of the payment falls due after this date.
    bool VencimentoPosterior(const QDateTime& vencimento, const QVariant& idParcela,
                             const QVariant& idPagamento) const;

private:
    void criaConsultas();
    void criaCabecalho();
    void criaPaginas();
    void ligaEventos();
    db::Field& campo(const char* nome) const;
    // The payment row saved and back in edit, so that its children have it in the database.
    void gravaPagamento();
    void habilitaBanco(bool habilita);
    void habilitaIpef(bool habilita);
    void defineAntecipacaoAdiantamento(bool tomaFoco);
    void excluiParcelas();
    // The message of the first close check that fails; empty when all pass.
    QString falhaAoFechar() const;

    QString MASK_CNPJ_;
};

extern TF_PagamentoFreteCTe_Detalhe* F_PagamentoFreteCTe_Detalhe;

// A button of the editor's payment grid: the dialog created (owned by `dono`, held in
// F_PagamentoFreteCTe_Detalhe), the command run on the list, the list re-opened, the dialog
// freed.
void ExecutaPagamentoFrete(QWidget* dono, db::Dataset& Q_PagamentoFrete, const QString& MASK_CNPJ,
                           TComandoRegistro comando);

} // namespace zorva
