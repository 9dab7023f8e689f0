#pragma once
// Short look-ups of the payables screens on the connection "Data_Base": one value of a select
// whose values are all bound, and the settings and rights the screens read often.
#include "platform/db/Dataset.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace zorva::titulo_pagar {

using Parametros = std::vector<std::pair<QString, QVariant>>;

// A field of a dataset by its name as the code writes it.
inline db::Field& campo(db::Dataset& ds, const char* nome)
{
    return ds.FieldByName(QLatin1String(nome));
}

QVariant Valor(const QString& sql, const Parametros& parametros = {});
int Inteiro(const QString& sql, const Parametros& parametros = {});
// A setting of ZORVA.CONFIG_ZORVA as a whole number (0 when null).
int Configuracao(const QString& coluna);
// The company may be seen by the session user (ZORVA.EMPRESAS_PERMITIDAS).
bool EmpresaPermitida(const QVariant& empresa);

} // namespace zorva::titulo_pagar
