#pragma once
// "Detalhes Ocorrências": records a new occurrence of a payable title (an instruction or a change
// of its data) on the title editor's occurrence list. Recorded occurrences are never changed;
// they may be deleted under the user's right, the kind's permission and the creation order of
// the kinds that update the title. The title is saved before an occurrence is added or deleted
// (the database applies an updating kind to the stored title) and read again afterwards.
#include "ServicosTituloPagar.h"

#include "shell/C_DetailGrid2.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(TF_Titulo_Pagar_Detalhe& editor);

    ui::TDBDateEdit* DBDateEdit1;
    ui::TDBEdit* DBEdit1; // the kind's code
    ui::TSpeedButton* SpeedButton1;
    ui::TDBText* DBText1;
    ui::TMaskEdit* edtComplemento;
    ui::TDBMemo* DBMemo1;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void edtComplementoChange(QObject* Sender);

    void Q_OcorrenciaAfterInsert(db::Dataset& DataSet);
    void Q_OcorrenciaBeforePost(db::Dataset& DataSet);
    void Q_OcorrenciaAfterPost(db::Dataset& DataSet);
    void Q_OcorrenciaBeforeDelete(db::Dataset& DataSet);

    // "Adiciona" and "Exclui" of the editor's tab.
    void Adiciona();
    void Exclui();

private:
    db::Dataset& ocorrencias() const;
    db::Dataset& titulo() const;
    // The title saved (and back in edit) when it has changes the occurrence must find stored.
    void gravaTitulo(bool tambemInsercao);
    void verificaPermissao(const QVariant& tipo, const QString& descricao);

    TF_Titulo_Pagar_Detalhe& editor_;
};

// Registers the real occurrence screen behind the title editor's seam.
void RegistraOcorrenciasTituloPagar();

} // namespace zorva
