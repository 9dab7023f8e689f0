// ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of a failed accounting posting.
// The posting leaves what it found in the session's ZORVA_FIS.INCONSISTENCIA_CONTABIL_TMP.
#include "StandIns.h"

#include "platform/db/Query.h"

namespace zorva::dbside {

void registerPkgInconsistenciaContabil(db::RoutineRegistry& r)
{
    // Records the session's pending inconsistencies in INCONSISTENCIA_CONTABILIZACAO.
    r.add("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", db::RoutineAccess::Writes, [](db::Connection& c, db::RoutineArgs&) {
        db::Query::run(c, QStringLiteral(
            "INSERT INTO ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
            "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
            "FROM ZORVA_FIS.INCONSISTENCIA_CONTABIL_TMP"));
        db::Query::run(c, QStringLiteral("DELETE ZORVA_FIS.INCONSISTENCIA_CONTABIL_TMP"));
        return QVariant();
    });
    // Resets the package: the session's pending inconsistencies are dropped.
    r.add("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", db::RoutineAccess::Writes, [](db::Connection& c, db::RoutineArgs&) {
        db::Query::run(c, QStringLiteral("DELETE ZORVA_FIS.INCONSISTENCIA_CONTABIL_TMP"));
        return QVariant();
    });
}

} // namespace zorva::dbside
