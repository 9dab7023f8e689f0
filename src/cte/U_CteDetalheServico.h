#pragma once
// "Detalhes CT-e Serviço": one component of the CT-e's service value, a service (a material
// registered as a transport component) and its value. The database sums the components into
// the CT-e's totals when they are written; the editor reads them back afterwards.
//
//     TF_CteDetalheServico::ConfiguraConsulta(*Q_CteServicoComponente, *UPD_CteServicoComponente);
//     F_CteDetalheServico = new TF_CteDetalheServico(contexto, *DS_CteServicoComponente);
//     F_CteDetalheServico->NovoRegistro(*Q_CteServicoComponente);
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheServico : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's component list and gives the list the rules of its rows.
    TF_CteDetalheServico(const ContextoLinhasCte& contexto, db::DataSource& DS_CteServicoComponente);

    // The editor's component list: the CT-e's rows (:ID_CTE) with the service's material code
    // and name.
    static void ConfiguraConsulta(db::Dataset& Q_CteServicoComponente, db::UpdateSql& UPD_CteServicoComponente);

    ui::TDBEdit* edtTipoDespesa;
    ui::TSpeedButton* btnPesquisaTipoDespesa;
    ui::TDBText* txtTipoDespesa;
    ui::TDBEdit* edtValor;

    void Q_CteServicoComponenteAfterInsert(db::Dataset& DataSet);
    // Refuses a material that is no transport component; takes the component's id.
    void Q_CteServicoComponenteBeforePost(db::Dataset& DataSet);

    void btnPesquisaTipoDespesaClick(QObject* Sender);
    void edtTipoDespesaExit(QObject* Sender);
    void edtTipoDespesaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    ContextoLinhasCte contexto_;
};

extern TF_CteDetalheServico* F_CteDetalheServico;

} // namespace zorva
