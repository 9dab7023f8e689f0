#include "U_Login.h"

#include "U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"

namespace zorva {

TF_Login* F_Login = nullptr;

namespace {

const QString kBaseDados = QStringLiteral("Data_Base");

db::Connection* ConexaoCompartilhada()
{
    return db::Connection::byName(kBaseDados);
}

bool FlagFuncionario(const QString& coluna)
{
    db::Connection* conexao = ConexaoCompartilhada();
    if (!conexao || !F_Login)
        return false;
    const QVariant valor = db::Query::scalar(*conexao,
        "SELECT " + coluna + " FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = :usuario",
        {{QStringLiteral("usuario"), F_Login->Edit1->text()}});
    return valor.toLongLong() == 1;
}

} // namespace

TF_Login::TF_Login(QWidget* owner) : TCF_Login(owner, QStringLiteral("F_Login"))
{
    setCaption(QStringLiteral("Login"));
    OnShow = ui::handler(this, &TF_Login::FormShow);
    OnActivate = ui::handler(this, &TF_Login::FormActivate);
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(sender, key, shift); };
    SpeedButton2->OnClick = ui::handler(this, &TF_Login::B_OkClick);
    SpeedButton1->OnClick = ui::handler(this, &TF_Login::B_CancelClick);
    Ok1->OnClick = ui::handler(this, &TF_Login::B_OkClick);
    Cancel1->OnClick = ui::handler(this, &TF_Login::B_CancelClick);
}

void TF_Login::FormShow(QObject*)
{
    MrResult = 0;
}

void TF_Login::FormActivate(QObject*)
{
    Edit1->setText(UsuarioBanco());
    setActiveControl(Edit2);
}

void TF_Login::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        B_OkClick(this);
    } else if (Key == Qt::Key_Escape) {
        Key = 0;
        B_CancelClick(this);
    }
}

// Every failure on the way, whatever its cause, ends as a refused login: the user learns only
// that the pair was not accepted.
void TF_Login::Conecta()
{
    try {
        Q_ServerName->Close();
        Q_ServerName->Open();
        Database_Login->Close();
        db::Connection* compartilhada = ConexaoCompartilhada();
        Database_Login->Params = compartilhada ? compartilhada->params() : QStringList();
        Database_Login->SetParamValue(QStringLiteral("SERVER NAME"),
                                      compartilhada ? compartilhada->param(QStringLiteral("SERVER NAME")) : QString());
        Database_Login->SetParamValue(QStringLiteral("USER NAME"), Edit1->text());
        Database_Login->SetParamValue(QStringLiteral("PASSWORD"), Edit2->text());
        Database_Login->Open();
    } catch (...) {
    }
}

void TF_Login::B_OkClick(QObject*)
{
    Conecta();
    if (!Database_Login->Connected()) {
        MrResult = 7;
        conectou = false;
        current_user.clear();
        ui::MessageDlg(QStringLiteral("Senha e usuário não combinam !"), ui::mtError, ui::mbOK);
        setActiveControl(Edit2);
        return;
    }
    MrResult = 6;
    conectou = true;
    current_user = Edit1->text();
    codigo_user = int(db::Query::scalar(*ConexaoCompartilhada(),
                                        QStringLiteral("SELECT user_id id FROM all_users\nWHERE  username = :usuario "),
                                        {{QStringLiteral("usuario"), current_user}})
                          .toLongLong());
    Close();
}

void TF_Login::B_CancelClick(QObject*)
{
    MrResult = 2;
    Database_Login->Close();
    Close();
}

bool TF_Login::Usuario_Liberado()
{
    return FlagFuncionario(QStringLiteral("LIBERAR_EXPEDICAO"));
}

bool TF_Login::permiteClienteDevRomaneio()
{
    return FlagFuncionario(QStringLiteral("PERMITE_CLIENTE_DEV_ROMANEIO"));
}

} // namespace zorva
