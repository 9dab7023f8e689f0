#pragma once
// "Detalhes CT-e Documentos" of the declarations, pipeline and other documents a CT-e carries:
// number, emission date (today's date by default), total value and delivery forecast. A number
// or a value of 0 is refused; a negative value is accepted.
//
//     TF_CteDetalheDocumentoOutros::ConfiguraConsulta(*Q_CteDocumentosOutros, *UPD_CteDocumentosOutros);
//     F_CteDetalheDocumentoOutros = new TF_CteDetalheDocumentoOutros(contexto, *DS_CteDocumentosOutros);
//     F_CteDetalheDocumentoOutros->NovoRegistro(*Q_CteDocumentosOutros);
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheDocumentoOutros : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's list of other documents and gives the list the rules of
    // its rows.
    TF_CteDetalheDocumentoOutros(const ContextoLinhasCte& contexto, db::DataSource& DS_CteDocumentosOutros);

    // The editor's list of other documents: the CT-e's documents without access key (:ID_CTE).
    static void ConfiguraConsulta(db::Dataset& Q_CteDocumentosOutros, db::UpdateSql& UPD_CteDocumentosOutros);

    ui::TDBEdit* edtNumero;
    ui::TcxDBDateEdit* edtDataEmissao;
    ui::TDBEdit* edtValorTotal;
    ui::TcxDBDateEdit* edtDataPrevisaoEntrega;

    void Q_CteDocumentosOutrosAfterInsert(db::Dataset& DataSet);
    // Refuses, in this order, a number that is empty or 0, an empty date, a value empty or 0.
    void Q_CteDocumentosOutrosBeforePost(db::Dataset& DataSet);
    // After the list opens, a post or a delete: the document pages follow the list.
    void Q_CteDocumentosOutrosAfterChange(db::Dataset& DataSet);

private:
    ContextoLinhasCte contexto_;
};

extern TF_CteDetalheDocumentoOutros* F_CteDetalheDocumentoOutros;

} // namespace zorva
