#pragma once
// "Detalhes Instrução": the date, complement and observation of the instructions screen's
// current work row. OK checks the complement by the instruction's kind of complement.
#include "shell/C_Filter.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_Instrucao_Titulo;

class TF_Instrucao_Titulo_Detalhe : public TFilter {
    Q_OBJECT
public:
    explicit TF_Instrucao_Titulo_Detalhe(TF_Instrucao_Titulo& tela);

    // The instruction's TIPO_COMPLEMENTO: "D" date, "N" number, others free.
    QString tipo_complemento;
    // Two or more titles selected: the typed complement is written to the row.
    bool varios = false;

    ui::TDBDateEdit* DBDateEdit1;
    ui::TDBEdit* DBEdit1;
    ui::TDBMemo* DBMemo1;

    void FormShow(QObject* Sender);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
};

} // namespace zorva
