#pragma once
// "Detalhes Pagamento Eletrônico": the editor of one field row of a bar-code layout type: the
// modality column ("Campo") that takes TAMANHO characters from POSICAO of the bar code or of the
// typeable line (" Tipo "). Only data columns of the modality row are accepted: its keys never.
#include "shell/C_DetailGrid2.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva {

class TF_TipoCodBar;

class TF_Config_Boleto : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Config_Boleto(TF_TipoCodBar& tipo);

    ui::TDBEdit* edtOrdem;
    ui::TDBEdit* edtCampo;
    ui::TSpeedButton* btnCampo;
    ui::TDBEdit* edtDescricao;
    ui::TDBEdit* edtPosicao;
    ui::TDBEdit* edtTamanho;
    ui::TDBRadioGroup* rgTipo;

    void btnCampoClick(QObject* Sender);
    void edtCampoExit(QObject* Sender);
    void edtCampoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void Q_Config_BoletoAfterInsert(db::Dataset& DataSet);
    void Q_Config_BoletoBeforePost(db::Dataset& DataSet);

    // True when the name, as written, is a data column of ZORVA_FIN.TITULO_PAGAR_MODALIDADE.
    static bool CampoDaModalidade(const QString& nome);

private:
    TF_TipoCodBar& tipo_;
};

} // namespace zorva
