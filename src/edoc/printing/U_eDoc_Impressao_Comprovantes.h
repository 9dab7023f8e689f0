#pragma once
// "Impressão Comprovantes" (TF_eDoc_Impressao_Comprovantes): which delivery papers to print (the
// delivery receipt, the list of receipt stubs) and whether to preview or print them. The
// manager screen prints them when the dialog ends with OK.
#include "shell/C_Print_Form5.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_eDoc_Impressao_Comprovantes : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_eDoc_Impressao_Comprovantes(QWidget* owner = nullptr);

    ui::TCheckBox* cbxComprovanteEntrega;
    ui::TCheckBox* cbxRelacaoCanhotos;
    bool vVisualiza = false;

    void FormShow(QObject* Sender);
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);

private:
    void escolhe(bool visualiza);
};

extern TF_eDoc_Impressao_Comprovantes* F_eDoc_Impressao_Comprovantes;

} // namespace zorva
