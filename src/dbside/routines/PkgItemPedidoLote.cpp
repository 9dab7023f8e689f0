// ZORVA_VEN.PKG_ITEM_PEDIDO_LOTE, ZORVA.PKG_RPL and ZORVA_MAT.COMPOSICAO_VIRTUAL: what the
// shipped-box transfer relies on.
//
// Routines cannot be called over a database link here: the routines that the transfer runs on
// the master database take the link name ('MASTER') as an extra last argument, and read and
// write that database's tables through it.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

// "@MASTER" for the master's tables, nothing for the local ones.
QString sufixoLink(const db::RoutineArgs& a, size_t i)
{
    const QString link = db::argument(a, i).toString().trimmed().toUpper();
    if (link.isEmpty())
        return {};
    if (link != QLatin1String("MASTER"))
        throw db::DbError(QStringLiteral("ORA-02019: connection description for remote database not found"));
    return QStringLiteral("@MASTER");
}

} // namespace

void registerPkgItemPedidoLote(db::RoutineRegistry& r)
{
    // ENABLE_REPLICATION_MODE / DISABLE_REPLICATION_MODE([link]): the session value
    // REPLICATION_MODE (REPLICATION_MODE_MASTER for the master) is 1 between the two.
    for (const auto& [nome, valor] : {std::pair{"ZORVA.PKG_RPL.ENABLE_REPLICATION_MODE", 1},
                                      {"ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE", 0}}) {
        const int v = valor;
        r.add(QString::fromLatin1(nome), db::RoutineAccess::Writes, [v](db::Connection& c, db::RoutineArgs& a) {
            c.setSessionValue(sufixoLink(a, 0).isEmpty() ? QStringLiteral("REPLICATION_MODE")
                                                         : QStringLiteral("REPLICATION_MODE_MASTER"),
                              v);
            return QVariant();
        });
    }
    // ATUALIZA_ITEM_PEDIDO(item [, link]): the item's shipped quantity and weight become what its
    // boxes add up to.
    r.add("ZORVA_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO", db::RoutineAccess::Writes,
          [](db::Connection& c, db::RoutineArgs& a) {
              const QString link = sufixoLink(a, 1);
              db::Query soma(c, QStringLiteral("SELECT NVL(SUM(quantidade), 0), NVL(SUM(peso), 0) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 "
                                               "WHERE sequencial_item_pedido = :item")
                                    .arg(link));
              soma.bind(QStringLiteral("item"), db::argument(a, 0));
              soma.exec();
              soma.next();
              db::Query::run(c,
                             QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO%1 SET quantidade_expedida = :quantidade, "
                                            "peso_expedido = :peso WHERE sequencial_item_pedido = :item")
                                 .arg(link),
                             {{QStringLiteral("quantidade"), soma.value(0)},
                              {QStringLiteral("peso"), soma.value(1)},
                              {QStringLiteral("item"), db::argument(a, 0)}});
              return QVariant();
          });
    // ATUALIZA_CONSIST_ITEM_RECEPCAO(box [, link]): the reception consistency of the box is kept
    // by the reception's own screens; nothing the transfer reads changes.
    r.add("ZORVA_VEN.PKG_ITEM_PEDIDO_LOTE.ATUALIZA_CONSIST_ITEM_RECEPCAO", db::RoutineAccess::Writes,
          [](db::Connection&, db::RoutineArgs& a) {
              sufixoLink(a, 1);
              return QVariant();
          });
    // COMPOSICAO_VIRTUAL(material): 1 when the material is a virtual composition.
    r.add("ZORVA_MAT.COMPOSICAO_VIRTUAL", [](db::Connection& c, db::RoutineArgs& a) {
        return QVariant(db::Query::scalar(c, QStringLiteral("SELECT NVL(MAX(COMPOSICAO_VIRTUAL), 0) FROM ZORVA_MAT.MATERIAL "
                                                            "WHERE CODIGO_MATERIAL = :m"),
                                          {{QStringLiteral("m"), db::argument(a, 0)}})
                            .toInt());
    });
}

} // namespace zorva::dbside
