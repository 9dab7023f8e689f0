#pragma once
// The older base of the report screens: view and print behind the same guard as the current
// base, both enabled as the user's rights on the screen allow, and a pop-up menu whose items
// the descendant wires.
#include "C_Print_Form5.h"
#include "platform/ui/Menus.h"

namespace zorva {

class TF_Print_Form : public ui::TForm, public ToolBarFrame, protected TComandosRelatorio {
    Q_OBJECT
public:
    explicit TF_Print_Form(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_Print_Form"));

    ui::TSpeedButton* B_Visualiza;
    ui::TSpeedButton* B_Imprime;
    ui::TBevel* ToolButton6;
    ui::TSpeedButton* B_Sair;
    ui::PrintSetup PrintDialog1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Visualiza1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* Sair1;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_ConfiguraClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
};

} // namespace zorva
