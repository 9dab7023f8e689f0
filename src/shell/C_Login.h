#pragma once
// The layout of the supervisor login: a user name, a password box, and a second database
// session through which the typed credentials are proved.
#include "C_Filter5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QStringList>

namespace zorva {

// A database session of its own with a parameter list ("NAME=value" lines). Connecting logs the
// parameters' "USER NAME" and "PASSWORD" on at the server that carries the alias's connection;
// the server's refusal reaches the caller as its error.
class TDatabaseLogin : public QObject {
    Q_OBJECT
public:
    TDatabaseLogin(QObject* owner, const QString& name);

    QString DatabaseName;
    QString AliasName;
    bool LoginPrompt = false;
    QString SessionName;
    QStringList Params;

    // The value of a parameter, or empty; setting one replaces its line or appends one.
    QString ParamValue(const QString& name) const;
    void SetParamValue(const QString& name, const QString& value);

    bool Connected() const { return connected_; }
    void Open();
    void Close();

private:
    bool connected_ = false;
};

class TCF_Login : public TFilter5 {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* owner = nullptr, const QString& name = QStringLiteral("CF_Login"));

    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TLabel* Label3;
    ui::TEdit* Edit1; // user
    ui::TEdit* Edit2; // password: shown as "*", kept in the case typed
    TDatabaseLogin* Database_Login;
    db::Dataset* Q_ServerName;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Ok1;
    ui::TMenuItem* Cancel1;
};

} // namespace zorva
