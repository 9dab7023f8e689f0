#pragma once
// "Detalhes CT-e Complemento": one complemented value of a complement CT-e: the key of the
// complemented CT-e, the service value with its components (expense types, each written as soon
// as it is posted), the ICMS of the complement and the Simples Nacional switch, under which the
// ICMS fields are not typed. The editor creates it with its other dialogs; none of its controls
// opens it.
//
//     TF_CteDetalheComplemento::ConfiguraConsulta(*Q_CteComplemento, *UPD_CteComplemento);
//     F_CteDetalheComplemento = new TF_CteDetalheComplemento(contexto, *DS_CteComplemento);
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class TF_CteDetalheComplemento : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's complement list and gives the list the rules of its rows.
    TF_CteDetalheComplemento(const ContextoLinhasCte& contexto, db::DataSource& DS_CteComplemento);

    // The editor's complement list: the CT-e's rows (:ID_CTE) with the description of their ICMS
    // situation.
    static void ConfiguraConsulta(db::Dataset& Q_CteComplemento, db::UpdateSql& UPD_CteComplemento);

    ui::TDBEdit* edtChaveAcessoComplemento;
    ui::TDBEdit* edtValor;
    ui::TcxGrid* grdComponentes;
    ui::TSpeedButton* btnInserirComponente;
    ui::TSpeedButton* btnAlterarComponente;
    ui::TSpeedButton* btnExcluirComponente;
    ui::TGroupBox* gbIcms;
    ui::TDBEdit* edtCstIcms;
    ui::TSpeedButton* btnPesquisaSituacaoTributaria;
    ui::TDBText* txtSituacaoTributaria;
    ui::TDBEdit* edtBaseCalculo;
    ui::TDBEdit* edtAliquota;
    ui::TDBEdit* edtAliquotaReducao;
    ui::TDBEdit* edtValorImposto;
    ui::TDBCheckBox* ckbSimplesNacional;
    // The components of the complemented value (:ID_CTE_COMPLEMENTO).
    db::Dataset* Q_ComplementoComponente;
    db::UpdateSql* UPD_ComplementoComponente;
    db::DataSource* DS_ComplementoComponente;

    void Q_CteComplementoAfterOpen(db::Dataset& DataSet);
    void Q_CteComplementoAfterInsert(db::Dataset& DataSet);
    void Q_ComplementoComponenteAfterInsert(db::Dataset& DataSet);
    // A posted component is written at once.
    void Q_ComplementoComponenteAfterPost(db::Dataset& DataSet);

    void FormShow(QObject* Sender);
    // Under Simples Nacional the ICMS fields are not typed.
    void ckbSimplesNacionalClick(QObject* Sender);
    void btnInserirComponenteClick(QObject* Sender);
    void btnAlterarComponenteClick(QObject* Sender);
    void btnExcluirComponenteClick(QObject* Sender);
    void btnPesquisaSituacaoTributariaClick(QObject* Sender);
    void edtCstIcmsExit(QObject* Sender);
    void edtCstIcmsKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    void criaControles(QWidget& painel);
    QWidget* criaValores(QWidget& painel);
    QWidget* criaIcms(QWidget& painel);
    void ligaEventos(db::Dataset& complementos);
    // The expense type chosen in the lookup goes into a new (inserindo) or the current component.
    void escolheDespesa(bool inserindo);

    ContextoLinhasCte contexto_;
    db::Dataset* complementos_;
};

extern TF_CteDetalheComplemento* F_CteDetalheComplemento;

} // namespace zorva
