#pragma once
// The small modal OK/cancel dialog of the current generation. Both buttons first take the focus
// away from the control being edited, so that its exit check runs: a check that refuses keeps
// the dialog open.
#include "C_Global_Form5.h"

namespace zorva {

class TFilter5 : public ui::TForm, public ToolBarFrame {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* owner = nullptr, const QString& name = QStringLiteral("Filter5"));

    ui::TSpeedButton* SpeedButton2; // OK
    ui::TSpeedButton* SpeedButton1; // Cancela

    void SpeedButton2Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

private:
    void endWith(int modalResult);
};

} // namespace zorva
