#pragma once
// "Banco": the bank register, one row per bank of ZORVA_FIN.BANCO. The payment modalities' "Cadastrar
// Bancos" buttons show it modally; its editor (TF_Banco_Detalhe) edits this list's current row, so
// the editor works only while F_Banco exists.
#include "shell/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class TF_Banco_Detalhe;

class TF_Banco : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Banco(QWidget* owner = nullptr);
    ~TF_Banco() override;

    db::Dataset* Q_Banco;
    db::UpdateSql* UpdateSQL1;
    db::DataSource* DS_Banco;
    ui::TDBGrid* DBGrid1;
    TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);

    // A new bank's defaults, and the remittance start number of every save.
    void Q_BancoAfterInsert(db::Dataset& DataSet);
    void Q_BancoBeforePost(db::Dataset& DataSet);
};

extern TF_Banco* F_Banco;

// Shows the register modally in F_Banco and releases it when it closes.
void MostraCadastroBancos();
// The "Cadastrar Bancos" buttons of the payment modalities open this register from now on.
void RegistraCadastroBancos();

} // namespace zorva
