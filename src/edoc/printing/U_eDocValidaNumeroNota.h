#pragma once
// "Formulário de Confirmação" (TF_eDocValidaNumeroNota): before paper invoices are printed the
// user types the number printed on the next blank form; the dialog closes with OK only when it is
// the number the next invoice gets (v_numero_nota, set by the caller).
#include "shell/C_Filter5.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_eDocValidaNumeroNota : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_eDocValidaNumeroNota(QWidget* owner = nullptr);

    double v_numero_nota = 0;
    ui::TGroupBox* GroupBox1;
    ui::TLabel* Label1;
    ui::TEdit* Edit1;

    // OK: an empty or different number is refused with its message and the dialog stays open.
    void SpeedButton2Click(QObject* Sender);
};

extern TF_eDocValidaNumeroNota* F_eDocValidaNumeroNota;

} // namespace zorva
