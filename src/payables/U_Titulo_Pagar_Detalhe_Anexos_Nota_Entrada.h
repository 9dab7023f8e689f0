#pragma once
// "Titulo Pagar Detalhe Anexos Nota Entrada": the attachments of an inbound invoice and of the
// payable titles that belong to it, opened from the payable-title editor's invoice tab. Read
// only; a click on the file's name opens it.
#include "shell/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class AnexosTituloPagar;

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget* owner, AnexosTituloPagar& anexos);

    db::Dataset* Q_AnexosNota;
    db::DataSource* DS_AnexosNota;
    ui::TDBGrid* grdAnexosNota;

    // The list of the invoice; true when it has rows.
    bool AbreNota(qint64 sequencialNotaEntrada);
    // The file of the row, opened.
    void grdAnexosNotaArquivoClick(QObject* Sender);

private:
    AnexosTituloPagar& anexos_;
};

} // namespace zorva
