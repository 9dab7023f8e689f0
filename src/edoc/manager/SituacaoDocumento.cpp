#include "SituacaoDocumento.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QDateTime>
#include <stdexcept>

namespace zorva {

void gravarSituacao(const QString& prefixo, const std::function<void(db::Connection&)>& escrever)
{
    try {
        db::Connection& c = BaseDados();
        db::TransactionGuard transacao(c);
        escrever(c);
        transacao.commit();
    } catch (const std::exception& e) {
        if (prefixo.isEmpty())
            throw;
        throw std::runtime_error((prefixo + QLatin1Char('\n') + QString::fromUtf8(e.what())).toStdString());
    }
}

void executar(db::Connection& c, const char* sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    db::Query::run(c, QString::fromUtf8(sql), parametros);
}

QVariant dataManager(const QString& texto)
{
    const QDateTime d = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace zorva
