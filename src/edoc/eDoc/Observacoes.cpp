// The observations of the current document, edited by TF_eDocObservacao.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "edoc/dialogs/Inutilizacao.h"
#include "edoc/dialogs/U_eDocObservacao.h"
#include "platform/db/DataSource.h"

#include <memory>

namespace zorva {

namespace {

const char* const kSqlObservacoes =
    "/*30823*/ SELECT 'ne' tipo, ne.observacoes_adicionais observacoes, ne.id_nota_fiscal id\n"
    "  FROM ZORVA_MAT.NOTA_ENTRADA ne WHERE ne.id_nota_fiscal = :id_nota_fiscal\n"
    "UNION ALL\n"
    "SELECT 'ns' tipo, ns.observacoes_corpo observacoes, ns.id_nota_fiscal id\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA ns WHERE ns.id_nota_fiscal = :id_nota_fiscal\n"
    "UNION ALL\n"
    "SELECT 'ct' tipo, c.observacoes_gerais observacoes, c.id_cte id\n"
    "  FROM ZORVA_FIS.CTE c WHERE c.id_cte = :id_cte\n"
    "UNION ALL\n"
    "SELECT 'mdf' tipo, m.informacao_complementar observacoes, m.id_mdfe id\n"
    "  FROM ZORVA_FIS.MDFE m WHERE m.id_mdfe = :id_mdfe";

} // namespace

void TF_eDoc::CriaObservacoes()
{
    Q_Observacoes = CriaConsultaTela(this, QStringLiteral("Q_Observacoes"), QString::fromUtf8(kSqlObservacoes));
    Q_Observacoes->SetCachedUpdates(true);
    DS_Observacoes = new db::DataSource(this);
    DS_Observacoes->setObjectName(QStringLiteral("DS_Observacoes"));
    DS_Observacoes->SetDataSet(Q_Observacoes);
}

void TF_eDoc::abrirObservacoes(const QVariant& idNotaFiscal, const QVariant& idCte, const QVariant& idMdfe)
{
    Q_Observacoes->Close();
    Q_Observacoes->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(idNotaFiscal);
    Q_Observacoes->ParamByName(QStringLiteral("id_cte")).SetValue(idCte);
    Q_Observacoes->ParamByName(QStringLiteral("id_mdfe")).SetValue(idMdfe);
    Q_Observacoes->Open();
}

void TF_eDoc::exibirObservacoes()
{
    mostrarDialogo(F_eDocObservacao, std::make_unique<TF_eDocObservacao>(this));
}

} // namespace zorva
