#include "BaseDadosIntegracoes.h"

#include "platform/db/DbError.h"

namespace zorva {

db::Connection& BaseDadosIntegracoes()
{
    if (auto* conexao = db::Connection::byName(QStringLiteral("Data_Base")))
        return *conexao;
    throw db::DbError(QStringLiteral("A conexão \"Data_Base\" não está aberta."));
}

QString SemSegredo(const QString& mensagem, const QString& segredo)
{
    if (segredo.trimmed().isEmpty())
        return mensagem;
    QString limpa = mensagem;
    return limpa.replace(segredo, QStringLiteral("****"));
}

} // namespace zorva
