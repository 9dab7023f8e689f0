#pragma once
// What the goods-return screens share to read the database: the shared connection, one value of
// a statement, whether it finds a row, and a refusal told to the user.
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva::devolucao {

using Parametros = std::vector<std::pair<QString, QVariant>>;

inline db::Connection& base()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

// The first column of the first row; null when there is none.
inline QVariant valor(const QString& sql, const Parametros& parametros = {})
{
    return db::Query::scalar(base(), sql, parametros);
}

inline bool existe(const QString& sql, const Parametros& parametros = {})
{
    return !valor(sql, parametros).isNull();
}

// The message with an OK button, then the silent abort.
[[noreturn]] inline void recusa(const QString& mensagem, ui::TMsgDlgType tipo)
{
    ui::MessageDlg(mensagem, tipo, ui::mbOK);
    throw ui::Abort();
}

inline bool nuloOuZero(const db::Field& f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty() || f.AsFloat() == 0;
}

} // namespace zorva::devolucao
