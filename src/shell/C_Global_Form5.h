#pragma once
// The frame every screen stands on: a caption for the descendant to replace, the border and
// window buttons, centred on the screen, and the white tool bar along the top. The other base
// forms repeat the same tool bar, so its pieces are built here for all of them.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QString>

class QVBoxLayout;

namespace zorva {

// The white tool bar at the top of a form: a 5-pixel white strip, the row of buttons and a line
// along the bottom.
struct ToolBarFrame {
    ui::TPanel* Panel_ToolBar = nullptr;
    ui::TPanel* Panel_TopToolBar = nullptr;
    ui::TToolBar* ToolBar1 = nullptr;
    ui::TBevel* Bevel_Panel = nullptr;
};

// Builds the tool bar at the top of `parent`'s column.
ToolBarFrame BuildToolBar(QWidget& parent);
// The frame of a base form: its caption, a single border, centred, the tool bar on top.
ToolBarFrame BuildFormFrame(ui::TForm& form, const QString& caption);

// A tool-bar button: flat, its caption bold and navy under the glyph.
ui::TSpeedButton* AddToolButton(ui::TToolBar& bar, const QString& name, const QString& caption,
                                const QString& hint = {});

// The column a form lays its parts out in, top to bottom: the tool bar first, then whatever the
// descendant adds (`FormColumn(*this).addWidget(panel)`).
QVBoxLayout& FormColumn(QWidget& form);

enum class FormBorder { Single, Sizeable };

// The window decorations of a base form (system menu and close button always, the minimize and
// maximize buttons when asked) and its place: centred on the screen when first shown.
void SetFormFrame(ui::TForm& form, FormBorder border, bool minimize, bool maximize);

// The enabled state a control was given itself, whatever the state of its parents.
bool OwnEnabled(const QWidget* control);

// True when the control will be able to take the focus once the form is on screen: a form's
// show handler runs before its window appears.
bool CanFocusOnForm(const QWidget* control);

class TF_Global_Form5 : public ui::TForm, public ToolBarFrame {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr,
                             const QString& name = QStringLiteral("F_Global_Form5"));

    ui::TPanel* Panel_Separator_1;
};

} // namespace zorva
