#pragma once
// The supervisor login "Login": a second person types a database user and password; when the
// database accepts them the dialog closes and reports who logged in. The caller then checks that
// person's own rights. Any refusal shows one message that never tells which part was wrong.
//
//     F_Login = new TF_Login(this);
//     F_Login->ShowModal();
//     if (F_Login->conectou) ... F_Login->current_user ...
//     F_Login->Free();
//     F_Login = nullptr;
#include "C_Login.h"

namespace zorva {

class TF_Login : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_Login(QWidget* owner = nullptr);

    bool conectou = false;
    QString current_user;     // as typed; empty after a refused attempt
    int codigo_user = 0;      // the database's id of that user; 0 when not found as typed
    int MrResult = 0;         // 0 shown, 6 accepted, 7 refused, 2 cancelled

    void FormShow(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_OkClick(QObject* Sender);
    void B_CancelClick(QObject* Sender);

    // Flags of the employee whose user name is in Edit1 of F_Login.
    bool Usuario_Liberado();
    bool permiteClienteDevRomaneio();

private:
    void Conecta();
};

extern TF_Login* F_Login;

} // namespace zorva
