#pragma once
// The print dialog of a correction letter (TF_CartaCorrecaoEletronicaImpressao, "Carta de
// Correção Eletrônica - Impressão"): on a printer of the manager's machine, chosen from the
// company's list, or as the PDF printed by the workstation.
#include "shell/C_Form5.h"

namespace zorva {

namespace ui {
class TCheckBox;
class TComboBox;
class TGroupBox;
}

class TF_CartaCorrecaoEletronicaCTe;

class TF_CartaCorrecaoEletronicaImpressao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_CartaCorrecaoEletronicaImpressao(TF_CartaCorrecaoEletronicaCTe* cartas);

    // 1 when opened by the CT-e letter screen; the NF-e letter list is not part of this module.
    int v_cte = 0;
    ui::TSpeedButton* B_Print;
    ui::TGroupBox* GroupBoxEdoc;
    ui::TCheckBox* CheckUtilizaImpressaoEdoc;
    ui::TComboBox* ComboBoxImpressoras;

    void FormShow(QObject* Sender);
    void CheckUtilizaImpressaoEdocClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);

private:
    void carregarImpressoras(const QString& texto, const QString& preferida);
    QString impressoraSelecionada() const;

    TF_CartaCorrecaoEletronicaCTe* cartas_;
};

} // namespace zorva
