#pragma once
// "Detalhe CT-e Carga": one cargo quantity of the CT-e, a unit of measure and a quantity. The
// unit is one of six codes "00" to "05" (M3, KG, TON, UNIDADE, LITROS, MMBTU); a typed "5"
// becomes "05" when the field is left. The row keeps the unit's text in TIPO_MEDIDA; a code
// outside the six is stored as typed and keeps whatever TIPO_MEDIDA it had.
//
//     TF_CteDetalheCarga::ConfiguraConsulta(*Q_CteCarga, *UPD_CteCarga);
//     F_CteDetalheCarga = new TF_CteDetalheCarga(contexto, *DS_CteCarga);
//     F_CteDetalheCarga->NovoRegistro(*Q_CteCarga);
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheCarga : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's cargo list and gives the list the rules of its rows.
    TF_CteDetalheCarga(const ContextoLinhasCte& contexto, db::DataSource& DS_CteCarga);

    // The editor's cargo list: the CT-e's rows (:ID_CTE) with the text of each unit.
    static void ConfiguraConsulta(db::Dataset& Q_CteCarga, db::UpdateSql& UPD_CteCarga);
    // The text of a unit code ("05" gives "MMBTU"); empty for any other code.
    static QString DescricaoUnidadeMedida(const QString& codigo);

    ui::TDBEdit* edtUnidadeMedida;
    ui::TDBText* txtUnidadeMedida;
    ui::TSpeedButton* btnPesquisaUnidadeMedida;
    ui::TDBEdit* edtQuantidade;

    void Q_CteCargaAfterInsert(db::Dataset& DataSet);
    // Refuses an empty unit, then a quantity of 0 or less; fills TIPO_MEDIDA.
    void Q_CteCargaBeforePost(db::Dataset& DataSet);

    void btnPesquisaUnidadeMedidaClick(QObject* Sender);
    void edtUnidadeMedidaExit(QObject* Sender);
    void edtUnidadeMedidaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    ContextoLinhasCte contexto_;
};

extern TF_CteDetalheCarga* F_CteDetalheCarga;

} // namespace zorva
