#pragma once
// "Motivo Devolução": the register of the reasons for which clients return goods, listing the
// active or the inactive ones. The goods-return wizard opens it from its reason page.
#include "shell/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_MotivoDevolucaoDetalhe;

class TF_MotivoDevolucao : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_MotivoDevolucao(QWidget* owner = nullptr);
    ~TF_MotivoDevolucao() override;

    db::Dataset* Q_MotivoDevolucao;
    db::UpdateSql* UpdateSQL1;
    db::DataSource* DataSource1;
    ui::TRadioGroup* rdgAtivos;
    ui::TDBGrid* DBGrid1;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void rdgAtivosClick(QObject* Sender);

    void Q_MotivoDevolucaoNewRecord(db::Dataset& DataSet);
    void Q_MotivoDevolucaoBeforePost(db::Dataset& DataSet);

    // The list again with the chosen filter.
    void Reabre();
};

extern TF_MotivoDevolucao* F_MotivoDevolucao;

} // namespace zorva
