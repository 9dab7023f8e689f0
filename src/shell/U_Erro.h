#pragma once
// The error dialog: every exception no screen handles ends in TF_Erro::Translate. It asks the
// database for the user's wording of the message, shows it in a small borderless dialog and
// keeps the raw message as technical detail the user can copy. A message of the database's
// online accounting check ("CTB_ONLINE") shows the list of accounting inconsistencies instead.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QLabel>
#include <exception>

namespace zorva {

class TF_Erro : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_Erro"));

    QLabel* Image1;
    QLabel* Image2;
    ui::TMemo* Memo1;
    ui::TSpeedButton* SpeedButton1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Copiarinformaestcnicas1;
    ui::TMenuItem* Fechar1;

    // The raw message of the last exception shown.
    QString sMensagemTecnica;

    // The application-wide handler. When the wording cannot be read the raw message is shown;
    // an exception raised while this dialog is showing is shown in a dialog of its own.
    void Translate(QObject* Sender, std::exception_ptr E);

    void SpeedButton1Click(QObject* Sender);
    void Copiarinformaestcnicas1Click(QObject* Sender);

private:
    void mostra(const QString& mensagem);
    bool mostrando_ = false;
};

// The dialog created at load and freed by LibExit.
extern TF_Erro* F_Erro;

// Load: creates F_Erro.
void CriaF_Erro();
// DBSync: every exception no screen handles goes to F_Erro's Translate from now on (F_Erro is
// created when load has not).
void InstalaTratadorErros();
// LibExit: the default handler comes back, F_Erro is cleared and freed.
void LiberaF_Erro();

// The accounting branch of Translate: records the inconsistencies of the refused posting, lists
// them when there are any, then always resets the package and empties the table.
void ProcessaInconsistenciaContabil();

} // namespace zorva
