// The technical-note look-ups of the manager screen for an MDF-e, over the host database.
#include "U_eDoc.h"

#include "edoc/layouts/VigenciaNotaTecnica.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

bool TF_eDoc::buscarEmpresaModeloMDFe(double idMdfe, double& empresa, QString& modelo)
{
    db::Connection& conexao = BaseDados();
    db::Query q(conexao, QStringLiteral("SELECT codigo_empresa, NVL(modelo_codigo_documento, '58') modelo\n"
                                         "  FROM ZORVA_FIS.MDFE WHERE id_mdfe = :id"));
    q.bind(QStringLiteral("id"), idMdfe);
    q.exec();
    const bool achou = q.next();
    empresa = achou ? q.value(0).toDouble() : 0;
    modelo = achou ? q.value(1).toString() : QString();
    return achou;
}

QDateTime TF_eDoc::buscarVigenciaNotaTecnicaMDFe(const QString& nota, double versao, double idMdfe)
{
    double empresa = 0;
    QString modelo;
    if (!buscarEmpresaModeloMDFe(idMdfe, empresa, modelo))
        return dataReferenciaNotaTecnica();
    db::Connection& conexao = BaseDados();
    return buscarVigenciaNotaTecnica(conexao, nota, empresa, modelo, versao, letraAmbienteEDoc());
}

bool TF_eDoc::notaTecnicaVigenteMDFe(const QString& nota, double versao, double idMdfe)
{
    return notaTecnicaVigente(buscarVigenciaNotaTecnicaMDFe(nota, versao, idMdfe), DataHoraServidor());
}

bool TF_eDoc::notaTecnica2021001VigenteMDFe(double idMdfe)
{
    return notaTecnicaVigenteMDFe(QStringLiteral("2021.001"), 1.01, idMdfe);
}

} // namespace zorva
