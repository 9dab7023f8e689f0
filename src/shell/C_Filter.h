#pragma once
// The small modal OK/cancel dialog of the older generation. Its buttons only close it: the
// dialog ends with Cancel unless the descendant set another result before calling them.
#include "C_Global_Form5.h"

namespace zorva {

class TFilter : public ui::TForm, public ToolBarFrame {
    Q_OBJECT
public:
    explicit TFilter(QWidget* owner = nullptr, const QString& name = QStringLiteral("Filter"));

    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

private:
    void closeKeepingResult();
};

} // namespace zorva
