// The user's printer preference for manager printing: read when the screen shows, stored when it
// closes (one row per user entity in ZORVA.USUARIO_PREFERENCIAS).
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

qint64 vIdEntidadeUsuario = 0;

void TF_eDoc::carregarPreferenciasUsuario()
{
    ComboBoxImpressoras->clear();
    vIdEntidadeUsuario = db::Query::scalar(BaseDados(),
                                           QStringLiteral("SELECT NVL(MAX(id_entidade), 0) FROM ZORVA_RH.FUNCIONARIO "
                                                          "WHERE UPPER(username) = TRIM(USER)"))
                             .toLongLong();
    db::Query q(BaseDados(), QStringLiteral("SELECT id_usuario_preferencias, NVL(utiliza_impressao_edoc, 0), impressora "
                                            "FROM ZORVA.USUARIO_PREFERENCIAS WHERE id_entidade = :id_entidade"));
    q.bind(QStringLiteral("id_entidade"), vIdEntidadeUsuario);
    q.exec();
    const bool temLinha = q.next();
    vIdUsuarioPreferencias = temLinha ? q.value(0) : QVariant();
    vImpressoraGuardada = temLinha ? q.value(2).toString() : QString();
    const bool utiliza = temLinha && q.value(1).toInt() != 0;
    if (CheckUtilizaImpressaoEdoc->isChecked() == utiliza)
        CheckUtilizaImpressaoEdocClick(CheckUtilizaImpressaoEdoc);
    else
        CheckUtilizaImpressaoEdoc->setChecked(utiliza); // runs the click handler
}

void TF_eDoc::CheckUtilizaImpressaoEdocClick(QObject*)
{
    const bool utiliza = CheckUtilizaImpressaoEdoc->isChecked();
    ComboBoxImpressoras->setVisible(utiliza);
    if (utiliza)
        carregarImpressoras();
    else
        ComboBoxImpressoras->clear();
}

void TF_eDoc::carregarImpressoras()
{
    QStringList impressoras;
    if (Q_Parametros->Active())
        for (const QString& nome : Q_Parametros->FieldByName(QStringLiteral("impressoras_edoc")).AsString().split(QLatin1Char(';')))
            if (!nome.trimmed().isEmpty())
                impressoras << nome.trimmed();
    ComboBoxImpressoras->setItems(impressoras);
    const qsizetype guardada = impressoras.indexOf(vImpressoraGuardada);
    ComboBoxImpressoras->setItemIndex(impressoras.isEmpty() ? -1 : int(std::max<qsizetype>(guardada, 0)));
}

void TF_eDoc::gravarPreferenciasUsuario()
{
    const bool utiliza = CheckUtilizaImpressaoEdoc->isChecked();
    QVariant impressora;
    if (utiliza)
        impressora = ComboBoxImpressoras->Text().isEmpty() ? QVariant(vImpressoraGuardada) : QVariant(ComboBoxImpressoras->Text());
    db::Connection& c = BaseDados();
    db::TransactionGuard transacao(c);
    QVariant id = vIdUsuarioPreferencias;
    if (id.isNull()) {
        id = ProximoValorSequencia(QStringLiteral("ZORVA.SQ_USUARIO_PREFERENCIAS"));
        db::Query::run(c,
                       QStringLiteral("INSERT INTO ZORVA.USUARIO_PREFERENCIAS (id_usuario_preferencias, utiliza_impressao_edoc, "
                                      "impressora, id_entidade) VALUES (:id, :utiliza, :impressora, :id_entidade)"),
                       {{QStringLiteral("id"), id}, {QStringLiteral("utiliza"), utiliza ? 1 : 0},
                        {QStringLiteral("impressora"), impressora}, {QStringLiteral("id_entidade"), vIdEntidadeUsuario}});
    } else {
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA.USUARIO_PREFERENCIAS SET utiliza_impressao_edoc = :utiliza, "
                                      "impressora = :impressora, id_entidade = :id_entidade "
                                      "WHERE id_usuario_preferencias = :id"),
                       {{QStringLiteral("id"), id}, {QStringLiteral("utiliza"), utiliza ? 1 : 0},
                        {QStringLiteral("impressora"), impressora}, {QStringLiteral("id_entidade"), vIdEntidadeUsuario}});
    }
    transacao.commit();
    vIdUsuarioPreferencias = id;
}

} // namespace zorva
