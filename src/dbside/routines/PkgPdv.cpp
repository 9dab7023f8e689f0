// ZORVA_PDV functions the electronic-document layouts ask.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

void registerPkgPdv(db::RoutineRegistry& r)
{
    // DATAVIGENCIANOTATECNICA(note code, company, model, version, environment letter): the date
    // from which that version of the note applies, read from ZORVA_PDV.VIGENCIA_NOTA_TECNICA (the
    // company's own row before the row of every company); NULL when the table names none. A
    // null model is "55".
    r.add("ZORVA_PDV.DATAVIGENCIANOTATECNICA", [](db::Connection& c, db::RoutineArgs& a) {
        return db::Query::scalar(
            c,
            QStringLiteral("SELECT DATA_VIGENCIA FROM ZORVA_PDV.VIGENCIA_NOTA_TECNICA\n"
                           " WHERE CODIGO_TECNICO = :CODIGO AND MODELO_DOCUMENTO = NVL(:MODELO, '55')\n"
                           "   AND VERSAO = :VERSAO AND AMBIENTE = :AMBIENTE\n"
                           "   AND (CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IS NULL)\n"
                           " ORDER BY CODIGO_EMPRESA NULLS LAST"),
            {{QStringLiteral("CODIGO"), db::argument(a, 0)},
             {QStringLiteral("EMPRESA"), db::argument(a, 1)},
             {QStringLiteral("MODELO"), db::argument(a, 2)},
             {QStringLiteral("VERSAO"), db::argument(a, 3)},
             {QStringLiteral("AMBIENTE"), db::argument(a, 4)}});
    });
}

} // namespace zorva::dbside
