#pragma once
// "Detalhes CT-e Vale Pedagio": one toll voucher of the CT-e: the supplier's CNPJ, the receipt
// number, the CNPJ of whoever pays it and its value, all four required; its kind and vehicle
// combination, chosen from the database's lists, may stay empty.
//
//     TF_CteDetalheValePedagio::ConfiguraConsulta(*Q_CteValePedagio, *UPD_CteValePedagio);
//     F_CteDetalheValePedagio = new TF_CteDetalheValePedagio(contexto, *DS_CteValePedagio);
//     F_CteDetalheValePedagio->NovoRegistro(*Q_CteValePedagio);
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheValePedagio : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's toll-voucher list and gives the list the rules of its
    // rows.
    TF_CteDetalheValePedagio(const ContextoLinhasCte& contexto, db::DataSource& DS_CteValePedagio);

    // The editor's toll-voucher list: the CT-e's rows (:ID_CTE).
    static void ConfiguraConsulta(db::Dataset& Q_CteValePedagio, db::UpdateSql& UPD_CteValePedagio);

    ui::TDBEdit* edtCnpjFornecedor;
    ui::TDBEdit* edtNumeroComprovante;
    ui::TDBEdit* edtCnpjPagamento;
    ui::TDBEdit* edtValorValePedagio;
    ui::TDBLookupComboBox* lcbTipo;
    ui::TDBLookupComboBox* lcbCombinacaoVeicular;
    // The two lists: CODIGO and CODIGO || ' - ' || DESCRICAO.
    db::Dataset* Q_TipoValePedagio;
    db::Dataset* Q_CombinacaoVeicular;

    // The CNPJ columns take the console's CNPJ mask, the value its format.
    void Q_CteValePedagioAfterOpen(db::Dataset& DataSet);
    void Q_CteValePedagioAfterInsert(db::Dataset& DataSet);
    void Q_CteValePedagioBeforePost(db::Dataset& DataSet);

    // Reads both lists again.
    void FormShow(QObject* Sender);

private:
    ui::TDBLookupComboBox* lista(QWidget* pai, const QString& nome, const QString& campo, db::Dataset* consulta);

    ContextoLinhasCte contexto_;
};

extern TF_CteDetalheValePedagio* F_CteDetalheValePedagio;

} // namespace zorva
