#include "BaseDadosIntegracoes.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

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

QDateTime DataDaConsulta(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    bool numero = false;
    const double dia = valor.toDouble(&numero);
    return numero ? db::fromJulianDay(dia) : QDateTime();
}

} // namespace zorva
