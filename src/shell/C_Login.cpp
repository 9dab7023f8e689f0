#include "C_Login.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QGridLayout>

namespace zorva {

namespace {

int ParamIndex(const QStringList& params, const QString& name)
{
    const QString prefix = name + u'=';
    for (int i = 0; i < params.size(); ++i) {
        if (params[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

TDatabaseLogin::TDatabaseLogin(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

QString TDatabaseLogin::ParamValue(const QString& name) const
{
    const int i = ParamIndex(Params, name);
    return i < 0 ? QString() : Params[i].mid(name.size() + 1);
}

void TDatabaseLogin::SetParamValue(const QString& name, const QString& value)
{
    const int i = ParamIndex(Params, name);
    if (i < 0)
        Params << name + u'=' + value;
    else
        Params[i] = name + u'=' + value;
}

void TDatabaseLogin::Open()
{
    if (connected_)
        return;
    db::Connection* servidor = db::Connection::byName(AliasName);
    if (!servidor)
        throw db::DbError(QStringLiteral("Database '%1' not found").arg(AliasName));
    db::Query::run(*servidor, QStringLiteral("BEGIN SYS.LOGON(:usuario, :senha); END;"),
                   {{QStringLiteral("usuario"), ParamValue(QStringLiteral("USER NAME"))},
                    {QStringLiteral("senha"), ParamValue(QStringLiteral("PASSWORD"))}});
    connected_ = true;
}

void TDatabaseLogin::Close()
{
    connected_ = false;
}

TCF_Login::TCF_Login(QWidget* owner, const QString& name) : TFilter5(owner, name)
{
    Label1 = new ui::TLabel(this, QStringLiteral("Label1"), QStringLiteral("Digite o nome e a Senha do Usuário"));
    Label2 = new ui::TLabel(this, QStringLiteral("Label2"), QStringLiteral("Usuário"));
    Label3 = new ui::TLabel(this, QStringLiteral("Label3"), QStringLiteral("Senha"));
    Edit1 = new ui::TEdit(this, QStringLiteral("Edit1"));
    Edit2 = new ui::TEdit(this, QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);

    auto* campos = new QGridLayout;
    campos->setContentsMargins(12, 8, 12, 12);
    campos->addWidget(Label1, 0, 0, 1, 2);
    campos->addWidget(Label2, 1, 0);
    campos->addWidget(Edit1, 1, 1);
    campos->addWidget(Label3, 2, 0);
    campos->addWidget(Edit2, 2, 1);
    FormColumn(*this).addLayout(campos);

    Database_Login = new TDatabaseLogin(this, QStringLiteral("Database_Login"));
    Database_Login->DatabaseName = QStringLiteral("Database_Login");
    Database_Login->AliasName = QStringLiteral("Data_Base");
    Database_Login->SessionName = QStringLiteral("Default");

    Q_ServerName = new db::Dataset(this);
    Q_ServerName->setObjectName(QStringLiteral("Q_ServerName"));
    Q_ServerName->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_ServerName->SQL.SetText(QStringLiteral("select * from dual"));

    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Ok1 = PopupMenu1->addItem(QStringLiteral("Ok1"), QStringLiteral("&Ok"), Qt::Key_Return);
    Cancel1 = PopupMenu1->addItem(QStringLiteral("Cancel1"), QStringLiteral("&Cancel"), Qt::Key_Escape);
    PopupMenu1->attachTo(this);
}

} // namespace zorva
