#pragma once
// The older consult screen: a single screen with legend, chart, detail and print commands for
// the descendant to bind.
#include "C_Form.h"

namespace zorva {

class TF_Consult_Form : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Consult_Form(QWidget* owner = nullptr,
                             const QString& name = QStringLiteral("F_Consult_Form"));

    ui::TBevel* ToolButton1;
    ui::TSpeedButton* b_legenda;
    ui::TSpeedButton* b_grafico;
    ui::TSpeedButton* b_detalhe;
    ui::TSpeedButton* b_imprime;
};

} // namespace zorva
