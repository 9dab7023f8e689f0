#pragma once
// "Tipo de CodBar": the editor of a bank's bar-code layout type (the bank editor's type list) with
// the grid of its field rows, each edited by TF_Config_Boleto: which column of a payment modality
// takes which piece of the bar code or of the typeable line.
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class TF_Banco_Detalhe;
class TF_Config_Boleto;

class TF_TipoCodBar : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_TipoCodBar(TF_Banco_Detalhe& banco);
    ~TF_TipoCodBar() override;

    ui::TDBText* DBText1;          // "Código"
    ui::TDBEdit* DBEdit1;          // "Descrição"
    ui::TDBCheckBox* DBCheckBox1;  // "Padrão"
    db::Dataset* Q_Config_Boleto;
    db::UpdateSql* UpdateConfig;
    db::DataSource* DS_Config_Boleto;
    ui::TcxGrid* cxGrid1;
    ui::TSpeedButton* B_Adiciona;
    ui::TSpeedButton* B_Modifica;
    ui::TSpeedButton* B_ExcluiCampo;
    TF_Config_Boleto* F_Config_Boleto = nullptr;

    TF_Banco_Detalhe& Banco() const { return banco_; }

    void FormShow(QObject* Sender);
    // "Adiciona", "Modifica" and "Exclui" of the field rows, told apart by the sender.
    void B_AdicionaClick(QObject* Sender);
    // Asks, then deletes the type with its field rows in one transaction.
    void ExcluiTipo(db::Dataset& tipos, const QVariant& idTipo);
    void ReabreCampos();

private:
    TF_Banco_Detalhe& banco_;
    QVariant tipoExcluido_;
};

} // namespace zorva
