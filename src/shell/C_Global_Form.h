#pragma once
// The frame of the older screens: the same window and tool bar as the current generation's,
// plus the exit handler its single screens inherit.
#include "C_Global_Form5.h"

namespace zorva {

class TF_Global_Form : public ui::TForm, public ToolBarFrame {
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget* owner = nullptr,
                            const QString& name = QStringLiteral("F_Global_Form"));

    void B_SairClick(QObject* Sender);
};

} // namespace zorva
