#include "WebhooksAPIReclassificacao.h"

#include "BaseDadosIntegracoes.h"
#include "WebhooksAPIConn.h"

#include "cte/ServicoTela.h"
#include "edoc/services/ServicosIntegracao.h"
#include "platform/db/Query.h"

namespace zorva {

namespace {

const QString kApi = QStringLiteral("TramondeWebhooks");
const QString kRecurso = QStringLiteral("Reclassificacao");

// The header of each kind; the earliest row is the document's.
//   OP: a reclassification production table with an order whose product's material has an item
//       type of the tax books, and an item whose product has an entry lot of the table;
//   NF: an inbound invoice whose reception holds a product that takes part in a composition
//       whose parent's material the invoice brings in;
//   FAT: the orders of the loading list that ship, in lots, items drawn from an entry stock
//       account whose product's material has an item type of the tax books;
//   EP: a production table with a deboning weighing of an order whose product has children.
const char* const kSqlCabecalho =
    "SELECT codigo_empresa, data, documento FROM (\n"
    "SELECT t.codigo_empresa, t.data_criacao data, 'OP' || TO_CHAR(t.id_tabela_pcp) documento\n"
    "  FROM ZORVA_PCP.TABELA_PCP t\n"
    " WHERE :tipo = 'OP' AND t.id_tabela_pcp = :id_reclassificacao AND t.operacao = 'C'\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_PCP.ORDEM_PRODUCAO o\n"
    "                 JOIN ZORVA_VEN.PRODUTO po ON po.sequencial_produto = o.sequencial_produto\n"
    "                 JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = po.codigo_material\n"
    "                 JOIN ZORVA_FIS.TIPO_ITEM_EFD te ON te.id_tipo_item_efd = m.id_tipo_item_efd\n"
    "                WHERE o.id_tabela_pcp = t.id_tabela_pcp)\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_PCP.ITEM_TABELA_PCP it\n"
    "                 JOIN ZORVA_PCP.LOTE_ENTRADA le ON le.id_tabela_pcp = it.id_tabela_pcp\n"
    "                                              AND le.sequencial_produto = it.sequencial_produto\n"
    "                WHERE it.id_tabela_pcp = t.id_tabela_pcp)\n"
    "UNION ALL\n"
    "SELECT ne.codigo_empresa, ne.data_entrada, 'NE' || TO_CHAR(ne.sequencial_nota_entrada)\n"
    "  FROM ZORVA_MAT.NOTA_ENTRADA ne\n"
    " WHERE :tipo = 'NF' AND ne.sequencial_nota_entrada = :id_reclassificacao\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.RECEPCAO_PRODUTO r\n"
    "                 JOIN ZORVA_VEN.ITEM_RECEPCAO_PRODUTO ir ON ir.id_recepcao_produto = r.id_recepcao_produto\n"
    "                 JOIN ZORVA_VEN.COMPOSICAO cp ON ir.sequencial_produto IN (cp.sequencial_produto, cp.sequencial_produto_filho)\n"
    "                 JOIN ZORVA_VEN.PRODUTO pp ON pp.sequencial_produto = cp.sequencial_produto\n"
    "                 JOIN ZORVA_MAT.ITEM_NOTA_ENTRADA ine ON ine.codigo_material = pp.codigo_material\n"
    "                WHERE r.nota_entrada = ne.nota_entrada AND r.serie_nota_entrada = ne.serie\n"
    "                  AND r.codigo_fornecedor = ne.codigo_fornecedor\n"
    "                  AND ine.sequencial_nota_entrada = ne.sequencial_nota_entrada)\n"
    "UNION ALL\n"
    "SELECT p.codigo_empresa, p.data_emissao, 'ROM' || TO_CHAR(p.sequencial_romaneio)\n"
    "  FROM ZORVA_VEN.PEDIDO p\n"
    " WHERE :tipo = 'FAT' AND p.sequencial_romaneio = :id_reclassificacao\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO ip\n"
    "                 JOIN ZORVA_VEN.CONTA_CORRENTE_PRODUTO cc ON cc.seq_conta_corrente = ip.seq_conta_corrente_entrada\n"
    "                 JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = cc.sequencial_produto\n"
    "                 JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = pr.codigo_material\n"
    "                 JOIN ZORVA_FIS.TIPO_ITEM_EFD t ON t.id_tipo_item_efd = m.id_tipo_item_efd\n"
    "                 JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE l ON l.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "                WHERE ip.numero_pedido = p.numero_pedido)\n"
    "UNION ALL\n"
    "SELECT t.codigo_empresa, t.data_criacao, 'EP' || TO_CHAR(t.id_tabela_pcp)\n"
    "  FROM ZORVA_PCP.TABELA_PCP t\n"
    " WHERE :tipo = 'EP' AND t.id_tabela_pcp = :id_reclassificacao\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_PCP.ORDEM_PRODUCAO o\n"
    "                 JOIN ZORVA_PEC.PESAGEM_DESOSSA pd ON pd.id_ordem_producao = o.id_ordem_producao\n"
    "                 JOIN ZORVA_VEN.COMPOSICAO cp ON cp.sequencial_produto = o.sequencial_produto\n"
    "                WHERE o.id_tabela_pcp = t.id_tabela_pcp))\n"
    " ORDER BY data, documento";

// Origin to destination per warehouse, for each kind:
//   OP: the order's product to the table item's product, counted and weighed by entry lots;
//   NF: the highest composition parent's material the invoice brings in to the received
//       product's material, counted by the product's way of counting shipped units;
//   FAT: the lot's product to the entry stock account's product, counted and weighed by lots;
//   EP: the composition child's material to the order's product, by reclassification outputs
//       of the child from the same deboning weighing.
const char* const kSqlItens =
    "SELECT codigo_produto_origem, codigo_almoxarifado_origem, id_endereco_origem, codigo_produto_destino,\n"
    "       codigo_almoxarifado_destino, id_endereco_destino, quantidade, peso\n"
    "  FROM (SELECT po.codigo_produto codigo_produto_origem, le.codigo_almoxarifado codigo_almoxarifado_origem,\n"
    "               ' ' id_endereco_origem, pd.codigo_produto codigo_produto_destino,\n"
    "               le.codigo_almoxarifado codigo_almoxarifado_destino, ' ' id_endereco_destino,\n"
    "               COUNT(*) quantidade, SUM(le.peso) peso\n"
    "          FROM ZORVA_PCP.TABELA_PCP t\n"
    "          JOIN ZORVA_PCP.ORDEM_PRODUCAO o ON o.id_tabela_pcp = t.id_tabela_pcp\n"
    "          JOIN ZORVA_VEN.PRODUTO po ON po.sequencial_produto = o.sequencial_produto\n"
    "          JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = po.codigo_material\n"
    "          JOIN ZORVA_FIS.TIPO_ITEM_EFD te ON te.id_tipo_item_efd = m.id_tipo_item_efd\n"
    "          JOIN ZORVA_PCP.ITEM_TABELA_PCP it ON it.id_tabela_pcp = t.id_tabela_pcp\n"
    "          JOIN ZORVA_VEN.PRODUTO pd ON pd.sequencial_produto = it.sequencial_produto\n"
    "          JOIN ZORVA_PCP.LOTE_ENTRADA le ON le.id_tabela_pcp = t.id_tabela_pcp\n"
    "                                       AND le.sequencial_produto = it.sequencial_produto\n"
    "         WHERE :tipo = 'OP' AND t.id_tabela_pcp = :id_reclassificacao AND t.operacao = 'C'\n"
    "         GROUP BY po.codigo_produto, pd.codigo_produto, le.codigo_almoxarifado\n"
    "        UNION ALL\n"
    "        SELECT origem, almoxarifado, ' ', destino, almoxarifado, ' ', SUM(quantidade), SUM(peso)\n"
    "          FROM (SELECT (SELECT TO_CHAR(MAX(pp.codigo_material)) FROM ZORVA_VEN.COMPOSICAO cp\n"
    "                          JOIN ZORVA_VEN.PRODUTO pp ON pp.sequencial_produto = cp.sequencial_produto\n"
    "                          JOIN ZORVA_MAT.ITEM_NOTA_ENTRADA ine ON ine.codigo_material = pp.codigo_material\n"
    "                         WHERE ine.sequencial_nota_entrada = ne.sequencial_nota_entrada\n"
    "                           AND ir.sequencial_produto IN (cp.sequencial_produto, cp.sequencial_produto_filho)) origem,\n"
    "                       ir.codigo_almoxarifado almoxarifado, TO_CHAR(pr.codigo_material) destino,\n"
    "                       CASE WHEN pr.romaneio_composicao = 1\n"
    "                            THEN (SELECT SUM(c2.quantidade) FROM ZORVA_VEN.COMPOSICAO c2\n"
    "                                   WHERE c2.sequencial_produto = pr.sequencial_produto)\n"
    "                            WHEN NVL(pr.apuracao_quantidade_expedida, 0) = 0 THEN 1\n"
    "                            ELSE DECODE(NVL(ir.quantidade, 0), 0, 1, ir.quantidade) END quantidade,\n"
    "                       ir.peso peso\n"
    "                  FROM ZORVA_MAT.NOTA_ENTRADA ne\n"
    "                  JOIN ZORVA_VEN.RECEPCAO_PRODUTO r ON r.nota_entrada = ne.nota_entrada AND r.serie_nota_entrada = ne.serie\n"
    "                                                   AND r.codigo_fornecedor = ne.codigo_fornecedor\n"
    "                  JOIN ZORVA_VEN.ITEM_RECEPCAO_PRODUTO ir ON ir.id_recepcao_produto = r.id_recepcao_produto\n"
    "                  JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = ir.sequencial_produto\n"
    "                 WHERE :tipo = 'NF' AND ne.sequencial_nota_entrada = :id_reclassificacao)\n"
    "         GROUP BY origem, destino, almoxarifado\n"
    "        UNION ALL\n"
    "        SELECT po.codigo_produto, l.codigo_almoxarifado, ' ', pr.codigo_produto, l.codigo_almoxarifado, ' ',\n"
    "               COUNT(*), SUM(l.peso)\n"
    "          FROM ZORVA_VEN.PEDIDO p\n"
    "          JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = p.numero_pedido\n"
    "          JOIN ZORVA_VEN.CONTA_CORRENTE_PRODUTO cc ON cc.seq_conta_corrente = ip.seq_conta_corrente_entrada\n"
    "          JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = cc.sequencial_produto\n"
    "          JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = pr.codigo_material\n"
    "          JOIN ZORVA_FIS.TIPO_ITEM_EFD t ON t.id_tipo_item_efd = m.id_tipo_item_efd\n"
    "          JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE l ON l.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "          JOIN ZORVA_VEN.PRODUTO po ON po.sequencial_produto = l.sequencial_produto\n"
    "         WHERE :tipo = 'FAT' AND p.sequencial_romaneio = :id_reclassificacao\n"
    "         GROUP BY po.codigo_produto, pr.codigo_produto, l.codigo_almoxarifado\n"
    "        UNION ALL\n"
    "        SELECT TO_CHAR(pf.codigo_material), o.codigo_almoxarifado, ' ', po.codigo_produto, o.codigo_almoxarifado, ' ',\n"
    "               COUNT(*), SUM(pd.peso)\n"
    "          FROM ZORVA_PCP.ORDEM_PRODUCAO o\n"
    "          JOIN ZORVA_PEC.PESAGEM_DESOSSA pd ON pd.id_ordem_producao = o.id_ordem_producao\n"
    "          JOIN ZORVA_VEN.PRODUTO po ON po.sequencial_produto = o.sequencial_produto\n"
    "          JOIN ZORVA_VEN.COMPOSICAO cp ON cp.sequencial_produto = o.sequencial_produto\n"
    "          JOIN ZORVA_VEN.PRODUTO pf ON pf.sequencial_produto = cp.sequencial_produto_filho\n"
    "          JOIN ZORVA_VEN.CONTA_CORRENTE_PRODUTO cc ON cc.sequencial_produto = cp.sequencial_produto_filho\n"
    "                                              AND cc.id_pesagem_desossa = pd.id_pesagem_desossa\n"
    "         WHERE :tipo = 'EP' AND o.id_tabela_pcp = :id_reclassificacao\n"
    "           AND cc.classificacao_movimento = 'R' AND cc.documento = o.id_tabela_pcp AND cc.operacao = 'S'\n"
    "           AND cc.quantidade > 0 AND cc.peso > 0\n"
    "         GROUP BY pf.codigo_material, cp.codigo_almoxarifado, po.codigo_produto, o.codigo_almoxarifado)\n"
    " WHERE codigo_produto_origem <> codigo_produto_destino\n"
    " ORDER BY codigo_produto_origem, codigo_produto_destino";

// A column as the row converter writes it: numbers as numbers, dates as "yyyy-mm-dd hh:nn:ss".
nlohmann::ordered_json valorJson(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return nullptr;
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return qint64(d);
        return d;
    }
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    default:
        return v.isNull() ? nlohmann::ordered_json() : nlohmann::ordered_json(v.toString().toStdString());
    }
}

nlohmann::ordered_json linhaJson(const db::Query& q)
{
    nlohmann::ordered_json linha = nlohmann::ordered_json::object();
    for (int i = 0; i < q.columnCount(); ++i)
        linha[q.columnName(i).toLower().toStdString()] = valorJson(q.value(i));
    return linha;
}

db::Query consulta(const char* sql, double id, const QString& tipo)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(sql));
    q.bind(QStringLiteral("id_reclassificacao"), id);
    q.bind(QStringLiteral("tipo"), tipo);
    q.exec();
    return q;
}

class ReclassificacaoIntegrada : public ServicoReclassificacao {
public:
    void Post_Reclassificacao(double romaneio, const QString& operacao, QString& resultado, const QString& retornoJson,
                              const QString& tipoReclassificacao) override
    {
        resultado = TReclassificacao().Post_Reclassificacao(QString::number(qint64(romaneio)), operacao, tipoReclassificacao,
                                                            retornoJson);
    }
};

} // namespace

nlohmann::ordered_json TReclassificacao::MontarDocumento(const QString& AId_Reclassificacao, const QString& operacao,
                                                         const QString& ATipoReclassificacao)
{
    bool numero = false;
    double id = AId_Reclassificacao.toDouble(&numero);
    if (!numero)
        id = 0;
    db::Query cabecalho = consulta(kSqlCabecalho, id, ATipoReclassificacao);
    if (!cabecalho.next())
        return {};
    db::Query itens = consulta(kSqlItens, id, ATipoReclassificacao);
    nlohmann::ordered_json linhas = nlohmann::ordered_json::array();
    while (itens.next())
        linhas.push_back(linhaJson(itens));
    if (linhas.empty())
        throw std::runtime_error(("Não foi encontrado o item para a Reclassificacao informada: " + AId_Reclassificacao).toStdString());
    nlohmann::ordered_json dados = linhaJson(cabecalho);
    dados["itens"] = linhas;
    nlohmann::ordered_json documento;
    documento["documento"] = "Reclassificacao";
    documento["operacao"] = operacao.toStdString();
    documento["id_integracao"] = valorJson(id);
    documento["dados"] = dados;
    return documento;
}

QString TReclassificacao::Post_Reclassificacao(const QString& AId_Reclassificacao, const QString& AOperacao,
                                               const QString& ATipoReclassificacao, const QString& AJsonRetorno)
{
    TConexao conexao;
    try {
        if (!conexao.RecursoHabilitado(kApi, kRecurso))
            return QStringLiteral("OK");
        const nlohmann::ordered_json documento =
            MontarDocumento(AId_Reclassificacao, conexao.RetornaOperacao(AOperacao), ATipoReclassificacao);
        if (documento.is_null())
            return QStringLiteral("OK");
        int status = 0;
        return conexao.RequestJson(kApi, QStringLiteral("I"), conexao.RetornaNomeServico(kApi, kRecurso), AId_Reclassificacao,
                                   documento, status, AOperacao, AJsonRetorno);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

void RegistraReclassificacao()
{
    ServicoTela<ServicoReclassificacao>::Registra([](QWidget*) { return std::make_unique<ReclassificacaoIntegrada>(); });
}

} // namespace zorva
