#pragma once
// "Vencimentos da Nota de Entrada": every payable title of an inbound invoice, whether tied to it
// by the title's own invoice column or named by one of the invoice's due-date rows. Read only;
// the payable-title editor's "&Vencimentos" opens it on the invoice of its invoice tab.
#include "shell/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget* owner = nullptr);

    int pb_Sequencial_Nota_Entrada = 0;
    db::Dataset* Q_VencimentosNotaEntrada;
    db::DataSource* DS_VencimentosNotaEntrada;
    ui::TDBGrid* DBGrid1;

    void FormShow(QObject* Sender);
    void Q_VencimentosNotaEntradaBeforeOpen(db::Dataset& DataSet);
    void Q_VencimentosNotaEntradaAfterOpen(db::Dataset& DataSet);
};

} // namespace zorva
