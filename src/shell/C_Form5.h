#pragma once
// The single screen of the current generation: sizeable, with the exit button, the Esc key to
// leave, and Enter moving on to the next control.
#include "C_Global_Form5.h"
#include "platform/ui/Menus.h"

namespace zorva {

// The exit command of the single screens: the tool-bar button and the form's pop-up menu whose
// only item, on Esc, clicks it.
struct ExitCommand {
    ui::TSpeedButton* B_Sair = nullptr;
    ui::TPopupMenu* PopupMenu3 = nullptr;
    ui::TMenuItem* Sair1 = nullptr;
};
ExitCommand AddExitCommand(ui::TForm& form, ui::TToolBar& bar, const QString& hint,
                           const QString& menuCaption);

// The frame both generations of single screens set up in their constructor: sizeable with a
// minimize box, keys seen by the form first, and the generation's own handlers bound to the exit
// command and to the form's events.
template <class SingleForm>
void SetUpSingleForm(SingleForm& form)
{
    SetFormFrame(form, FormBorder::Sizeable, true, false);
    form.KeyPreview = true;
    form.B_Sair->OnClick = ui::handler(&form, &SingleForm::B_SairClick);
    form.Sair1->OnClick = ui::handler(&form, &SingleForm::Sair1Click);
    form.OnShow = ui::handler(&form, &SingleForm::FormShow);
    form.OnDestroy = ui::handler(&form, &SingleForm::FormDestroy);
    form.OnKeyPress = [&form](QObject* sender, QChar& key) { form.FormKeyPress(sender, key); };
}

class TF_Single_Form5 : public TF_Global_Form5, public ExitCommand {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* owner = nullptr,
                             const QString& name = QStringLiteral("F_Single_Form5"));

    // Descendants bind their own handlers to the form's events and call these first.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void B_SairClick(QObject* Sender);
    void Sair1Click(QObject* Sender);
};

} // namespace zorva
