#include "StandIns.h"

#include "platform/db/Connection.h"

namespace zorva::dbside {

void registerFuncoesNfe(db::RoutineRegistry& r)
{
    // The description of an electronic document's state letter; NULL for a letter it does not
    // know (a server word the module keeps as it came).
    r.add("ZORVA_NFE.DESCRICAO_SITUACAO", [](db::Connection&, db::RoutineArgs& a) {
        static const QHash<QString, QString> descricoes{
            {QStringLiteral("A"), QStringLiteral("Autorizada")},   {QStringLiteral("C"), QStringLiteral("Cancelada")},
            {QStringLiteral("D"), QStringLiteral("Digitação")},    {QStringLiteral("E"), QStringLiteral("Encerrada")},
            {QStringLiteral("G"), QStringLiteral("Denegada")},     {QStringLiteral("P"), QStringLiteral("Processamento")},
            {QStringLiteral("I"), QStringLiteral("Inutilizada")}};
        const QString letra = db::argument(a, 0).toString();
        return descricoes.contains(letra) ? QVariant(descricoes.value(letra)) : QVariant();
    });
}

} // namespace zorva::dbside
