#include "TransferenciaCaixas.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QFileInfo>

#include <algorithm>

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

const QString kReplicacao = QStringLiteral("BEGIN ZORVA.PKG_RPL.%1_REPLICATION_MODE; ZORVA.PKG_RPL.%1_REPLICATION_MODE('MASTER'); END;");

// Runs the work under replication mode on both sides, switched off again whatever happens.
template <class F>
void comReplicacao(F&& trabalho)
{
    db::Query::run(BaseDados(), kReplicacao.arg(QStringLiteral("ENABLE")));
    try {
        trabalho();
    } catch (...) {
        db::Query::run(BaseDados(), kReplicacao.arg(QStringLiteral("DISABLE")));
        throw;
    }
    db::Query::run(BaseDados(), kReplicacao.arg(QStringLiteral("DISABLE")));
}

// Copies the box from the database `de` into the other one, under the key `chave` and on the item.
void copiarCaixa(const QVariant& original, const QString& de, const QVariant& chave, const QVariant& item)
{
    const QString colunas = QString::fromLatin1(kColunasCopiadas);
    executar(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO_LOTE%1 (id_item_pedido_lote, sequencial_item_pedido, liberado, "
                            "usuario_criacao, ")
                 + colunas + QStringLiteral(") SELECT :chave, :item, 1, USER, ") + colunas + QStringLiteral(" FROM ZORVA_VEN.ITEM_PEDIDO_LOTE")
                 + sufixo(de) + QStringLiteral(" WHERE id_item_pedido_lote = :id"),
             de == kRemoto ? kLocal : kRemoto, {{QStringLiteral("chave"), chave}, {QStringLiteral("item"), item}, {QStringLiteral("id"), original}});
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

// ---- Transfers between the local and the master database ----
//
// SQLite commits two database files one after the other, so no single transaction spans both
// safely. A box crossing between them moves in steps that each write one database only, with a
// row of the local TRANSFERENCIA_CAIXA_PENDENTE standing for the box on its way:
//   to the master: (1) local: the rows; (2) master: the copies and their items; (3) local: the
//   originals and what goes with them, and the rows — or, for a copy that never came, only the row;
//   from the master: (1) local: the copies, their items, the control rows and the rows; (2) master:
//   the originals; (3) local: the rows.
// Whatever step a dying process reaches, each database is whole, and the next transfer (or the
// load) completes or undoes the rest; every box stands in exactly one database.

std::function<void(int)>& aposConfirmar()
{
    static std::function<void(int)> gancho;
    return gancho;
}

void confirmar(db::TransactionGuard& transacao, int passo)
{
    transacao.commit();
    if (aposConfirmar())
        aposConfirmar()(passo);
}

struct Pendente {
    QVariant copia;
    QVariant original;
    QVariant numero;
    QVariant itemOrigem;
    QVariant itemDestino;
    double origem = 0;
    double destino = 0;
    bool consistencia = false;
    bool recalcula = false;
};

QList<Pendente> pendentes(const QString& linkCopia)
{
    QList<Pendente> r;
    db::Query q(BaseDados(), QString::fromLatin1(kComentario)
                                 + QStringLiteral("SELECT id_item_pedido_lote, id_item_pedido_lote_origem, numero_caixa, sequencial_item_origem, "
                                                  "sequencial_item_destino, sequencial_pedido_origem, sequencial_pedido_destino, "
                                                  "apaga_consistencia, recalcula_origem FROM ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE "
                                                  "WHERE link_copia = :link ORDER BY id_item_pedido_lote"));
    q.bind(QStringLiteral("link"), linkCopia);
    q.exec();
    while (q.next())
        r << Pendente{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5).toDouble(), q.value(6).toDouble(),
                      q.value(7).toInt() == 1, q.value(8).toInt() == 1};
    return r;
}

void anotarPendente(const Pendente& c, const QString& linkCopia)
{
    executar(QStringLiteral("INSERT INTO ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE (id_item_pedido_lote, link_copia, id_item_pedido_lote_origem, "
                            "numero_caixa, sequencial_item_origem, sequencial_item_destino, sequencial_pedido_origem, "
                            "sequencial_pedido_destino, apaga_consistencia, recalcula_origem) "
                            "VALUES (:copia, :link, :original, :caixa, :item_origem, :item_destino, :origem, :destino, :consistencia, :recalcula)"),
             kLocal,
             {{QStringLiteral("copia"), c.copia},
              {QStringLiteral("link"), linkCopia},
              {QStringLiteral("original"), c.original},
              {QStringLiteral("caixa"), c.numero},
              {QStringLiteral("item_origem"), c.itemOrigem},
              {QStringLiteral("item_destino"), c.itemDestino},
              {QStringLiteral("origem"), c.origem},
              {QStringLiteral("destino"), c.destino},
              {QStringLiteral("consistencia"), c.consistencia ? 1 : 0},
              {QStringLiteral("recalcula"), c.recalcula ? 1 : 0}});
}

void esquecerPendente(const Pendente& c, const QString& linkCopia)
{
    executar(QStringLiteral("DELETE FROM ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE WHERE id_item_pedido_lote = :copia AND link_copia = :link"),
             kLocal, {{QStringLiteral("copia"), c.copia}, {QStringLiteral("link"), linkCopia}});
}

// The box `id` with that label stands in the database.
bool caixaPresente(const QVariant& id, const QVariant& numero, const QString& link)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 WHERE id_item_pedido_lote = :id AND numero_caixa = :caixa"),
                 link, {{QStringLiteral("id"), id}, {QStringLiteral("caixa"), numero}})
               .toInt()
           > 0;
}

void apagarOriginal(const Pendente& c, const QString& link)
{
    executar(QStringLiteral("DELETE FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 WHERE id_item_pedido_lote = :id"), link, {{QStringLiteral("id"), c.original}});
    if (c.consistencia)
        executar(QStringLiteral("DELETE FROM ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO%1 WHERE numero_caixa = :caixa AND sequencial_pedido = :pedido"),
                 link, {{QStringLiteral("caixa"), c.numero}, {QStringLiteral("pedido"), c.origem}});
}

void controleDoPendente(const Pendente& c)
{
    Pedido p;
    p.origem = c.origem;
    p.destino = c.destino;
    controleEtiqueta(c.numero, p);
}

// The shipped state and the quantities of the target items, in their database.
void atualizarItensDestino(const QVariantList& itens, const QString& link)
{
    for (const QVariant& item : itens) {
        executar(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO%1 SET expedido = 1 WHERE sequencial_item_pedido = :item"), link,
                 {{QStringLiteral("item"), item}});
        db::Query::run(BaseDados(),
                       QStringLiteral("BEGIN zorva_ven.pkg_item_pedido_lote.atualiza_item_pedido(:item%1); END;").arg(argumentoLink(link)),
                       {{QStringLiteral("item"), item}});
    }
}

// Last step of boxes going to the master (local only): a box whose copy stands in the master
// leaves the local database with its consistency and control rows; a box whose copy never came
// stays where it was.
void concluirIdasAoMaster()
{
    const QList<Pendente> lista = pendentes(kRemoto);
    if (lista.isEmpty())
        return;
    db::TransactionGuard transacao(BaseDados());
    QVariantList recalcular;
    for (const Pendente& c : lista) {
        if (caixaPresente(c.copia, c.numero, kRemoto) && caixaPresente(c.original, c.numero, kLocal)) {
            apagarOriginal(c, kLocal);
            controleDoPendente(c);
            if (c.recalcula && !recalcular.contains(c.itemOrigem))
                recalcular << c.itemOrigem;
        }
        esquecerPendente(c, kRemoto);
    }
    for (const QVariant& item : recalcular)
        db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_ven.pkg_item_pedido_lote.atualiza_item_pedido(:item); END;"),
                       {{QStringLiteral("item"), item}});
    confirmar(transacao, 3);
}

// Last two steps of boxes coming from the master: the originals leave the master, then the rows go.
void concluirVindasDoMaster()
{
    const QList<Pendente> lista = pendentes(kLocal);
    if (lista.isEmpty())
        return;
    {
        db::TransactionGuard transacao(BaseDados());
        db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA.PKG_RPL.ENABLE_REPLICATION_MODE('MASTER'); END;"));
        try {
            for (const Pendente& c : lista)
                if (caixaPresente(c.original, c.numero, kRemoto))
                    apagarOriginal(c, kRemoto);
        } catch (...) {
            db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE('MASTER'); END;"));
            throw;
        }
        db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE('MASTER'); END;"));
        confirmar(transacao, 2);
    }
    db::TransactionGuard transacao(BaseDados());
    for (const Pendente& c : lista)
        esquecerPendente(c, kLocal);
    confirmar(transacao, 3);
}

void concluirPendentes()
{
    concluirVindasDoMaster();
    concluirIdasAoMaster();
}

} // namespace

void definirAposConfirmar(std::function<void(int)> gancho)
{
    aposConfirmar() = std::move(gancho);
}

void anexarBaseMaster()
{
    const QString arquivo = qEnvironmentVariable("ZORVA_BASE_MASTER").trimmed();
    db::Connection& base = BaseDados();
    if (arquivo.isEmpty() || base.hasLink(QStringLiteral("MASTER")))
        return;
    try {
        if (!QFileInfo(arquivo).isFile())
            throw std::runtime_error("o arquivo não existe");
        base.attachLink(QStringLiteral("MASTER"), arquivo);
        try {
            // A file that is not the master's database is refused here, not at the first order.
            valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 WHERE 1 = 0"), kRemoto, {});
            concluirTransferenciasInterrompidas();
        } catch (...) {
            base.detachLink(QStringLiteral("MASTER"));
            throw;
        }
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Não foi possível abrir a base master \"%1\": %2").arg(arquivo, QString::fromUtf8(e.what())),
                       ui::mtError, ui::mbOK);
    }
}

void concluirTransferenciasInterrompidas()
{
    if (BaseDados().hasLink(QStringLiteral("MASTER")))
        concluirPendentes();
}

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

namespace {

// The boxes to move and where each goes: the boxes whose product the target order lacks are
// listed in the result and stay.
struct Movimento {
    Caixa caixa;
    QVariant item;
};

QList<Movimento> planejar(const QVariantList& caixas, const Pedido& p, Resultado& r)
{
    QList<Movimento> plano;
    QString ultimoNaoTransferido;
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
        plano << Movimento{caixa, item};
    }
    return plano;
}

bool geraConsistencia(const Pedido& p)
{
    return valor(QStringLiteral("SELECT NVL(MAX(c.gera_consistencia_entrada), 0) FROM ZORVA_VEN.PEDIDO%1 p\n"
                                "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO%1 c ON c.sequencial_categoria_pedido = p.sequencial_categoria_pedido\n"
                                " WHERE p.numero_pedido = :pedido"),
                 p.linkOrigem, {{QStringLiteral("pedido"), p.origem}})
               .toInt()
           == 1;
}

QVariantList itensDistintos(const QList<Movimento>& plano, bool origem)
{
    QVariantList itens;
    for (const Movimento& m : plano) {
        const QVariant item = origem ? m.caixa.item : m.item;
        if (!itens.contains(item))
            itens << item;
    }
    return itens;
}

void gravarListas(const QList<Movimento>& plano)
{
    for (const Movimento& m : plano) {
        GravaClausulaIn(1, m.caixa.item);
        GravaClausulaIn(2, m.item);
    }
}

Pendente pendenteDe(const Movimento& m, const QVariant& copia, const Pedido& p, bool consistencia)
{
    return Pendente{copia, m.caixa.id, m.caixa.numero, m.caixa.item, m.item, p.origem, p.destino, consistencia, p.recalculaOrigem};
}

// Both orders in one database: one unit of work.
void moverNaMesmaBase(const QList<Movimento>& plano, const Pedido& p, bool consistencia)
{
    db::TransactionGuard transacao(BaseDados());
    for (const Movimento& m : plano) {
        moverNaBase(m.caixa, m.item, p);
        if (consistencia)
            executar(QStringLiteral("DELETE FROM ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO%1 WHERE numero_caixa = :caixa "
                                    "AND sequencial_pedido = :pedido"),
                     p.linkOrigem, {{QStringLiteral("caixa"), m.caixa.numero}, {QStringLiteral("pedido"), p.origem}});
        controleEtiqueta(m.caixa.numero, p);
    }
    if (p.linkOrigem == kLocal && p.recalculaOrigem)
        for (const QVariant& item : itensDistintos(plano, true))
            db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_ven.pkg_item_pedido_lote.atualiza_item_pedido(:item); END;"),
                           {{QStringLiteral("item"), item}});
    atualizarItensDestino(itensDistintos(plano, false), p.linkDestino);
    gravarListas(plano);
    confirmar(transacao, 1);
}

void moverParaOMaster(const QList<Movimento>& plano, const Pedido& p, bool consistencia)
{
    QList<Pendente> lista;
    {
        db::TransactionGuard transacao(BaseDados());
        // The master's sequence cannot be read over the link: its copies take the next keys there.
        const qint64 primeira = valor(QStringLiteral("SELECT NVL(MAX(id_item_pedido_lote), 0) + 1 FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1"), kRemoto, {})
                                    .toLongLong();
        for (const Movimento& m : plano) {
            lista << pendenteDe(m, primeira + lista.size(), p, consistencia);
            anotarPendente(lista.last(), kRemoto);
        }
        gravarListas(plano);
        confirmar(transacao, 1);
    }
    {
        db::TransactionGuard transacao(BaseDados());
        comReplicacao([&] {
            for (const Pendente& c : lista)
                copiarCaixa(c.original, kLocal, c.copia, c.itemDestino);
        });
        atualizarItensDestino(itensDistintos(plano, false), kRemoto);
        confirmar(transacao, 2);
    }
    concluirIdasAoMaster();
}

void moverDoMaster(const QList<Movimento>& plano, const Pedido& p, bool consistencia)
{
    {
        db::TransactionGuard transacao(BaseDados());
        comReplicacao([&] {
            for (const Movimento& m : plano) {
                const Pendente c = pendenteDe(m, ProximoValorSequencia(QStringLiteral("zorva_ven.sq_item_pedido_lote")), p, consistencia);
                copiarCaixa(c.original, kRemoto, c.copia, c.itemDestino);
                anotarPendente(c, kLocal);
                controleEtiqueta(m.caixa.numero, p);
            }
        });
        atualizarItensDestino(itensDistintos(plano, false), kLocal);
        gravarListas(plano);
        confirmar(transacao, 1);
    }
    concluirVindasDoMaster();
}

} // namespace

Resultado transferirCaixas(const QVariantList& caixas, const Pedido& p)
{
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    // The target order may have gone since it was chosen.
    if (localizarPedido(p.destino, p.destinoFaturado ? QStringLiteral("1 = 1") : QStringLiteral("NVL(p.situacao, 'A') NOT IN ('F', 'C')"))
        != p.linkDestino)
        throw std::runtime_error(
            QStringLiteral("O Pedido %1 não existe mais, foi cancelado ou faturado!").arg(qint64(p.destino)).toStdString());
    // A transfer that a dying process left half done is finished first.
    concluirTransferenciasInterrompidas();
    Resultado r;
    const QList<Movimento> plano = planejar(caixas, p, r);
    if (plano.isEmpty())
        return r;
    const bool consistencia = geraConsistencia(p);
    if (p.linkOrigem == p.linkDestino) {
        moverNaMesmaBase(plano, p, consistencia);
    } else {
        try {
            if (p.linkDestino == kRemoto)
                moverParaOMaster(plano, p, consistencia);
            else
                moverDoMaster(plano, p, consistencia);
        } catch (...) {
            // What committed stays decided: the boxes whose copies stand are completed, the others
            // stay where they were; when that cannot be done now, the next transfer does it. A
            // transfer completed that way has succeeded.
            bool concluida = false;
            try {
                concluirTransferenciasInterrompidas();
                concluida = std::none_of(plano.begin(), plano.end(), [&p](const Movimento& m) {
                    return caixaPresente(m.caixa.id, m.caixa.numero, p.linkOrigem);
                });
            } catch (...) {
            }
            if (!concluida)
                throw;
        }
    }
    r.movidas = int(plano.size());
    return r;
}

} // namespace zorva::transferencia
