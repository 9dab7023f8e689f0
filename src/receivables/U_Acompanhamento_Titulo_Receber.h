#pragma once
// "Acompanhamento de Cobrança": one entry of the collection staff's diary of a title, edited on
// the title editor's comment dataset through the record-editor protocol. The next follow-up
// date is open only while its box is ticked; unticking locks the date without clearing it.
#include "shell/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_Acompanhamento_Titulo_Receber(QWidget* owner, db::DataSource& DS_Comentario);

    ui::TDBMemo* DBRichEdit1;
    ui::TCheckBox* cbProxAcompanhamento;
    ui::TDBEdit* DBEDATA_PROX_OCORRENCIA;

    void FormShow(QObject* Sender);
    void cbProxAcompanhamentoClick(QObject* Sender);

private:
    void habilitaData(bool habilita);
};

} // namespace zorva
