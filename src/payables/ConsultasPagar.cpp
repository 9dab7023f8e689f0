#include "ConsultasPagar.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::titulo_pagar {

QVariant Valor(const QString& sql, const Parametros& parametros)
{
    db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
    if (!conexao)
        throw db::DbError("A conexão \"Data_Base\" não está aberta.");
    return db::Query::scalar(*conexao, sql, parametros);
}

int Inteiro(const QString& sql, const Parametros& parametros)
{
    return Valor(sql, parametros).toInt();
}

int Configuracao(const QString& coluna)
{
    return ValorConfiguracao(coluna).toInt();
}

bool EmpresaPermitida(const QVariant& empresa)
{
    return !Valor(QStringLiteral("SELECT 1 FROM ZORVA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :empresa"),
                  {{QStringLiteral("empresa"), empresa}})
                .isNull();
}

} // namespace zorva::titulo_pagar
