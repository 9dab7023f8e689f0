#include "VigenciaNotaTecnica.h"

#include "platform/db/Connection.h"
#include "platform/db/FieldConvert.h"
#include "platform/db/Query.h"

namespace zorva {

QDateTime dataReferenciaNotaTecnica()
{
    return QDateTime(QDate(2021, 1, 1), QTime(0, 0));
}

QString letraAmbiente(const QString& rotulo)
{
    const QString texto = rotulo.trimmed();
    return texto.isEmpty() ? QStringLiteral("P") : texto.left(1).toUpper();
}

QDateTime buscarVigenciaNotaTecnica(db::Connection& conexao, const QString& nota, const QVariant& empresa,
                                    const QString& modelo, double versao, const QString& ambiente)
{
    const QVariant data = db::Query::scalar(
        conexao,
        QStringLiteral("SELECT ZORVA_PDV.DATAVIGENCIANOTATECNICA(:CODTECNICO, :EMPRESA, :MODELO_DOCUMENTO, :VERSAO, :AMBIENTE)"
                       " DATA_VIGENCIA FROM DUAL"),
        {{QStringLiteral("CODTECNICO"), nota},
         {QStringLiteral("EMPRESA"), empresa},
         {QStringLiteral("MODELO_DOCUMENTO"), modelo.trimmed().isEmpty() ? QStringLiteral("55") : modelo},
         {QStringLiteral("VERSAO"), versao},
         {QStringLiteral("AMBIENTE"), ambiente}});
    if (db::convert::isNull(data))
        return QDateTime();
    return db::convert::toDateTime(data);
}

bool notaTecnicaVigente(const QDateTime& vigencia, const QDateTime& agoraServidor)
{
    return vigencia.isValid() && vigencia > dataReferenciaNotaTecnica() && vigencia <= agoraServidor;
}

} // namespace zorva
