#pragma once
// "Detalhes Instrução": one collection instruction of the title editor's instruction dataset,
// added (date, code, complement, observation) or, once saved, changed in its observation only.
// The instruction tab of the title editor owns the row's defaults, checks and writes.
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva {

class TF_Titulo_Receber_Novo_Detalhe_Instrucao : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `DSQ_Instrucao_Titulo` is the instruction dataset's source; `titulo` the title being edited.
    TF_Titulo_Receber_Novo_Detalhe_Instrucao(QWidget* owner, db::DataSource& DSQ_Instrucao_Titulo, db::Dataset& titulo);

    ui::TDBDateEdit* DBDateEdit1;
    ui::TDBEdit* DBEdit1;
    ui::TSpeedButton* b_instrucao;
    ui::TDBText* DBText3;
    ui::TDBEdit* DBEdit2;
    ui::TDBMemo* DBMemo1;

    void Novo() override;
    void B_NovoClick(QObject* Sender);
    void FormShow(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void b_instrucaoClick(QObject* Sender);

private:
    db::Field& campo(const char* nome) const;
    db::Dataset& titulo_;
};

} // namespace zorva
