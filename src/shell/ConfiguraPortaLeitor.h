#pragma once
// The port set-up dialog of the serial reader's component pack: port, baud rate, data bits, stop
// bits, parity and flow control of a reader configuration. OK hands the choices back; what the
// user picks lasts as long as the port's owner keeps it (no setting is written).
//
//     TF_ConfiguraPortaLeitor dialogo(leitor.configuracao());
//     if (dialogo.ShowModal() == ui::mrOk)
//         leitor.Abre(dialogo.configuracao());
#include "shell/LeitorCodBar.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_ConfiguraPortaLeitor : public ui::TForm {
public:
    explicit TF_ConfiguraPortaLeitor(const ConfiguracaoLeitor& atual, QWidget* owner = nullptr);

    // The configuration the controls show.
    ConfiguracaoLeitor configuracao() const;

    ui::TComboBox* cbPorta;
    ui::TComboBox* cbBaud;
    ui::TComboBox* cbDados;
    ui::TComboBox* cbParada;
    ui::TComboBox* cbParidade;
    ui::TComboBox* cbFluxo;
    ui::TButton* B_OK;
    ui::TButton* B_Cancela;

private:
    ConfiguracaoLeitor atual_;
};

} // namespace zorva
