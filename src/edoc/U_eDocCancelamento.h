#pragma once
// The cancellation dialog "Cancelamento" (TF_eDocCancelamento): it asks for the justification of
// a cancellation and hands it to the manager screen (F_eDoc->dadosCancelamento); it cancels
// nothing itself. This is its CT-e part, a justification box with OK and Sair; the reasons and
// transfers of an NF-e cancellation come with the NF-e cancellation.
#include "shell/C_Form5.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_eDocCancelamento : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_eDocCancelamento(QWidget* owner = nullptr);

    ui::TMemo* MemoJustificativaCancelamento;
    ui::TSpeedButton* SpeedButton3;
    QString vMotivoCancelamento = QStringLiteral("D");
    int imprime = 0;

    // Accepts the reprint kind of the caller; the CT-e has none.
    void validaReimpressao(const QString& tipo);
    // The justification, trimmed, must hold 15 to 255 characters (the event schemas' rule):
    // otherwise the error box and a silent abort.
    void validaJustificativa(const QString& justificativa);

    // OK (the tool bar's first button): checks, hands the answers over with the cancellation
    // flag on, closes.
    void SpeedButton3Click(QObject* Sender);
    // Sair: hands the answers over with the flag off, closes.
    void B_SairClick(QObject* Sender);
};

extern TF_eDocCancelamento* F_eDocCancelamento;

} // namespace zorva
