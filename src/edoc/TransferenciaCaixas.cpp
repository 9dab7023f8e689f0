#include "TransferenciaCaixas.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva::transferencia {

namespace {

using Parametros = std::vector<std::pair<QString, QVariant>>;

const char* const kComentario = "/*PRG #6174*/ ";

QString sql(const QString& texto, const QString& link)
{
    return QString::fromLatin1(kComentario) + (texto.contains(QLatin1String("%1")) ? texto.arg(sufixo(link)) : texto);
}

QVariant valor(const QString& texto, const QString& link, const Parametros& p)
{
    return db::Query::scalar(BaseDados(), sql(texto, link), p);
}

void executar(const QString& texto, const QString& link, const Parametros& p)
{
    db::Query::run(BaseDados(), sql(texto, link), p);
}

// The routines of the master take the link as their last argument.
QString argumentoLink(const QString& link)
{
    return link == kRemoto ? QStringLiteral(", 'MASTER'") : QString();
}

struct Caixa {
    QVariant id;
    QVariant numero;
    QVariant item;
    QVariant produto;
    QString descricao;
};

Caixa lerCaixa(const QVariant& id, const QString& link)
{
    db::Query q(BaseDados(), sql(QStringLiteral("SELECT l.id_item_pedido_lote, l.numero_caixa, l.sequencial_item_pedido,\n"
                                                "       l.sequencial_produto, SUBSTR(LPAD(pr.codigo_produto, 8, '0') || ' - ' || pr.descricao, 1, 250) produto\n"
                                                "  FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 l\n"
                                                "  LEFT JOIN ZORVA_VEN.PRODUTO%1 pr ON pr.sequencial_produto = l.sequencial_produto\n"
                                                " WHERE l.id_item_pedido_lote = :id"),
                                 link));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        throw std::runtime_error(QStringLiteral("A caixa %1 não está mais no pedido de origem!").arg(id.toString()).toStdString());
    return {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4).toString()};
}

// The target item of a box: an item of the target order with the box's product, or whose
// product's composition (or a component's composition) holds it; the first by item number.
QVariant itemDestino(const Caixa& caixa, const Pedido& p)
{
    return valor(QStringLiteral(
                     "SELECT MIN(i.sequencial_item_pedido) FROM ZORVA_VEN.ITEM_PEDIDO%1 i\n"
                     " WHERE i.numero_pedido = :pedido\n"
                     "   AND (:item = 0 OR i.sequencial_item_pedido = :item)\n"
                     "   AND (i.sequencial_produto = :produto\n"
                     "        OR EXISTS (SELECT 1 FROM ZORVA_VEN.COMPOSICAO%1 c WHERE c.sequencial_produto = i.sequencial_produto\n"
                     "                   AND c.sequencial_produto_filho = :produto)\n"
                     "        OR EXISTS (SELECT 1 FROM ZORVA_VEN.COMPOSICAO%1 c\n"
                     "                     JOIN ZORVA_VEN.COMPOSICAO%1 c2 ON c2.sequencial_produto = c.sequencial_produto_filho\n"
                     "                    WHERE c.sequencial_produto = i.sequencial_produto AND c2.sequencial_produto_filho = :produto))"),
                 p.linkDestino,
                 {{QStringLiteral("pedido"), p.destino}, {QStringLiteral("item"), p.itemDestino},
                  {QStringLiteral("produto"), caixa.produto}});
}

const char* const kColunasCopiadas =
    "id_lote, peso, numero_caixa, data_producao, sequencial_produto, quantidade, data_movimentacao, peso_embalagem, "
    "distribuido, id_lote_validade, id_item_prateleira, codigo_almoxarifado";

// Copies the box into the other database and deletes it where it was, under replication mode on
// both sides.
void copiarEntreBases(const Caixa& caixa, const QVariant& item, const Pedido& p)
{
    const bool paraMaster = p.linkDestino == kRemoto;
    // The master's sequence cannot be read over the link: its copies take the next key there.
    const QVariant chave = paraMaster ? valor(QStringLiteral("SELECT NVL(MAX(id_item_pedido_lote), 0) + 1 "
                                                             "FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1"),
                                              kRemoto, {})
                                      : QVariant(ProximoValorSequencia(QStringLiteral("zorva_ven.sq_item_pedido_lote")));
    const QString replicacao = QStringLiteral("BEGIN ZORVA.PKG_RPL.%1_REPLICATION_MODE; ZORVA.PKG_RPL.%1_REPLICATION_MODE('MASTER'); END;");
    db::Query::run(BaseDados(), replicacao.arg(QStringLiteral("ENABLE")));
    try {
        const QString colunas = QString::fromLatin1(kColunasCopiadas);
        executar(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO_LOTE%1 (id_item_pedido_lote, sequencial_item_pedido, liberado, "
                                "usuario_criacao, ")
                     + colunas + QStringLiteral(") SELECT :chave, :item, 1, USER, ") + colunas
                     + QStringLiteral(" FROM ZORVA_VEN.ITEM_PEDIDO_LOTE") + sufixo(p.linkOrigem)
                     + QStringLiteral(" WHERE id_item_pedido_lote = :id"),
                 p.linkDestino, {{QStringLiteral("chave"), chave}, {QStringLiteral("item"), item}, {QStringLiteral("id"), caixa.id}});
        executar(QStringLiteral("DELETE FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 WHERE id_item_pedido_lote = :id"), p.linkOrigem,
                 {{QStringLiteral("id"), caixa.id}});
    } catch (...) {
        db::Query::run(BaseDados(), replicacao.arg(QStringLiteral("DISABLE")));
        throw;
    }
    db::Query::run(BaseDados(), replicacao.arg(QStringLiteral("DISABLE")));
}

// Moves the box within one database (the master under replication mode).
void moverNaBase(const Caixa& caixa, const QVariant& item, const Pedido& p)
{
    const QString link = p.linkOrigem;
    const QString arg = argumentoLink(link);
    const bool master = link == kRemoto;
    if (master)
        db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA.PKG_RPL.ENABLE_REPLICATION_MODE('MASTER'); END;"));
    try {
        executar(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO_LOTE%1 SET sequencial_item_pedido = :item WHERE id_item_pedido_lote = :id"),
                 link, {{QStringLiteral("item"), item}, {QStringLiteral("id"), caixa.id}});
        db::Query::run(BaseDados(),
                       QStringLiteral("BEGIN zorva_ven.pkg_item_pedido_lote.atualiza_consist_item_recepcao(:id%1); END;").arg(arg),
                       {{QStringLiteral("id"), caixa.id}});
    } catch (...) {
        if (master)
            db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE('MASTER'); END;"));
        throw;
    }
    if (master)
        db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE('MASTER'); END;"));
}

// The box's control row: its latest row recording the same two orders (either way) goes, the box
// being back; otherwise a row records this move.
void controleEtiqueta(const QVariant& numeroCaixa, const Pedido& p)
{
    db::Query q(BaseDados(), QString::fromLatin1(kComentario)
                                 + QStringLiteral("SELECT id_controle_etiqueta, sequencial_pedido_origem, sequencial_pedido_destino "
                                                  "FROM ZORVA_VEN.CONTROLE_ETIQUETA WHERE numero_caixa = :caixa "
                                                  "ORDER BY id_controle_etiqueta DESC"));
    q.bind(QStringLiteral("caixa"), numeroCaixa);
    q.exec();
    if (q.next()) {
        const double o = q.value(1).toDouble();
        const double d = q.value(2).toDouble();
        if ((o == p.origem && d == p.destino) || (o == p.destino && d == p.origem)) {
            executar(QStringLiteral("DELETE FROM ZORVA_VEN.CONTROLE_ETIQUETA WHERE id_controle_etiqueta = :id"), kLocal,
                     {{QStringLiteral("id"), q.value(0)}});
            return;
        }
    }
    executar(QStringLiteral("INSERT INTO ZORVA_VEN.CONTROLE_ETIQUETA (id_controle_etiqueta, numero_caixa, sequencial_pedido_origem, "
                            "sequencial_pedido_destino, data_transferencia, usuario_transferencia) "
                            "VALUES (:id, :caixa, :origem, :destino, :data, USER)"),
             kLocal,
             {{QStringLiteral("id"), ProximoValorSequencia(QStringLiteral("zorva_ven.sq_controle_etiqueta"))},
              {QStringLiteral("caixa"), numeroCaixa},
              {QStringLiteral("origem"), p.origem},
              {QStringLiteral("destino"), p.destino},
              {QStringLiteral("data"), ui::Now()}});
}

} // namespace

QString sufixo(const QString& link)
{
    return link == kRemoto ? QStringLiteral("@MASTER") : QString();
}

QString localizarPedido(double pedido, const QString& condicao, QString* cliente)
{
    for (const QString& link : {kLocal, kRemoto}) {
        if (link == kRemoto && !BaseDados().hasLink(QStringLiteral("MASTER")))
            break;
        db::Query q(BaseDados(), sql(QStringLiteral("SELECT p.numero_pedido, en.nome FROM ZORVA_VEN.PEDIDO%1 p\n"
                                                    "  LEFT JOIN ZORVA_FIN.CLIENTE%1 cl ON cl.codigo_cliente = p.codigo_cliente\n"
                                                    "  LEFT JOIN ZORVA_VEN.ENTIDADE%1 en ON en.id_entidade = cl.id_entidade\n"
                                                    " WHERE p.numero_pedido = :pedido AND ")
                                         + condicao,
                                     link));
        q.bind(QStringLiteral("pedido"), pedido);
        q.exec();
        if (q.next()) {
            if (cliente)
                *cliente = q.value(1).toString();
            return link;
        }
    }
    return {};
}

bool pedidoComposto(double pedido, const QString& link)
{
    db::Query q(BaseDados(), sql(QStringLiteral("SELECT NVL(pr.romaneio_composicao, 0), i.codigo_material FROM ZORVA_VEN.ITEM_PEDIDO%1 i\n"
                                                "  JOIN ZORVA_VEN.PRODUTO%1 pr ON pr.sequencial_produto = i.sequencial_produto\n"
                                                " WHERE i.numero_pedido = :pedido ORDER BY i.sequencial_item_pedido"),
                                 link));
    q.bind(QStringLiteral("pedido"), pedido);
    q.exec();
    if (!q.next())
        return false;
    return q.value(0).toInt() == 1
           || db::Query::scalar(BaseDados(), QStringLiteral("SELECT ZORVA_MAT.COMPOSICAO_VIRTUAL(:m) FROM DUAL"),
                                {{QStringLiteral("m"), q.value(1)}})
                      .toInt()
                  == 1;
}

bool pedidoSimilar(double pedido, const QString& link)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO%1 i WHERE i.numero_pedido = :pedido AND EXISTS "
                                "(SELECT 1 FROM ZORVA_VEN.GRUPO_PRODUTO%1 g WHERE g.sequencial_produto = i.sequencial_produto "
                                "OR g.produto_substituido = i.sequencial_produto)"),
                 link, {{QStringLiteral("pedido"), pedido}})
               .toInt()
           > 0;
}

Resultado transferirCaixas(const QVariantList& caixas, const Pedido& p)
{
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    // The target order may have gone since it was chosen.
    if (localizarPedido(p.destino, p.destinoFaturado ? QStringLiteral("1 = 1") : QStringLiteral("NVL(p.situacao, 'A') NOT IN ('F', 'C')"))
        != p.linkDestino)
        throw std::runtime_error(
            QStringLiteral("O Pedido %1 não existe mais, foi cancelado ou faturado!").arg(qint64(p.destino)).toStdString());
    Resultado r;
    QString ultimoNaoTransferido;
    QVariantList itensOrigem;
    QVariantList itensDestino;
    db::TransactionGuard transacao(BaseDados());
    const bool consistencia =
        valor(QStringLiteral("SELECT NVL(MAX(c.gera_consistencia_entrada), 0) FROM ZORVA_VEN.PEDIDO%1 p\n"
                             "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO%1 c ON c.sequencial_categoria_pedido = p.sequencial_categoria_pedido\n"
                             " WHERE p.numero_pedido = :pedido"),
              p.linkOrigem, {{QStringLiteral("pedido"), p.origem}})
            .toInt()
        == 1;
    for (const QVariant& id : caixas) {
        const Caixa caixa = lerCaixa(id, p.linkOrigem);
        const QVariant item = itemDestino(caixa, p);
        if (item.isNull()) {
            if (r.naoTransferidos.isEmpty())
                r.naoTransferidos = QStringLiteral("Os seguintes produtos não estão cadastrados no pedido destino e não puderam "
                                                   "ser transferidos.\n")
                                    + caixa.descricao;
            else if (caixa.descricao != ultimoNaoTransferido)
                r.naoTransferidos += QLatin1Char('\n') + caixa.descricao;
            ultimoNaoTransferido = caixa.descricao;
            continue;
        }
        if (p.linkOrigem == p.linkDestino)
            moverNaBase(caixa, item, p);
        else
            copiarEntreBases(caixa, item, p);
        itensOrigem << caixa.item;
        itensDestino << item;
        GravaClausulaIn(1, caixa.item);
        GravaClausulaIn(2, item);
        if (consistencia)
            executar(QStringLiteral("DELETE FROM ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO%1 WHERE numero_caixa = :caixa "
                                    "AND sequencial_pedido = :pedido"),
                     p.linkOrigem, {{QStringLiteral("caixa"), caixa.numero}, {QStringLiteral("pedido"), p.origem}});
        controleEtiqueta(caixa.numero, p);
        ++r.movidas;
    }
    if (r.movidas > 0) {
        if (p.linkOrigem == kLocal && p.recalculaOrigem)
            for (const QVariant& item : itensOrigem)
                db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_ven.pkg_item_pedido_lote.atualiza_item_pedido(:item); END;"),
                               {{QStringLiteral("item"), item}});
        for (const QVariant& item : itensDestino) {
            executar(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO%1 SET expedido = 1 WHERE sequencial_item_pedido = :item"),
                     p.linkDestino, {{QStringLiteral("item"), item}});
            db::Query::run(BaseDados(),
                           QStringLiteral("BEGIN zorva_ven.pkg_item_pedido_lote.atualiza_item_pedido(:item%1); END;")
                               .arg(argumentoLink(p.linkDestino)),
                           {{QStringLiteral("item"), item}});
        }
    }
    transacao.commit();
    return r;
}

} // namespace zorva::transferencia
