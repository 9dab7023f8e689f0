#include "WebhooksAPIReclassificacao.h"

#include "BaseDadosIntegracoes.h"
#include "WebhooksAPIConn.h"

#include "cte/ServicoTela.h"
#include "edoc/ServicosIntegracao.h"
#include "platform/db/Query.h"

namespace zorva {

namespace {

const QString kApi = QStringLiteral("TramondeWebhooks");
const QString kRecurso = QStringLiteral("Reclassificacao");

// The orders of the loading list that ship, in lots, items drawn from an entry stock account whose
// product's material has an item type of the tax books; the earliest is the header.
const char* const kSqlCabecalho =
    "SELECT p.codigo_empresa, p.data_emissao data, 'ROM' || TO_CHAR(p.sequencial_romaneio) documento\n"
    "  FROM ZORVA_VEN.PEDIDO p\n"
    " WHERE :tipo = 'FAT' AND p.sequencial_romaneio = :id_reclassificacao\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO ip\n"
    "                 JOIN ZORVA_VEN.CONTA_CORRENTE_PRODUTO cc ON cc.seq_conta_corrente = ip.seq_conta_corrente_entrada\n"
    "                 JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = cc.sequencial_produto\n"
    "                 JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = pr.codigo_material\n"
    "                 JOIN ZORVA_FIS.TIPO_ITEM_EFD t ON t.id_tipo_item_efd = m.id_tipo_item_efd\n"
    "                 JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE l ON l.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "                WHERE ip.numero_pedido = p.numero_pedido)\n"
    " ORDER BY 2, 3";

// Lot product (origin) to entry stock-account product (destination), per warehouse.
const char* const kSqlItens =
    "SELECT codigo_produto_origem, codigo_almoxarifado_origem, id_endereco_origem, codigo_produto_destino,\n"
    "       codigo_almoxarifado_destino, id_endereco_destino, quantidade, peso\n"
    "  FROM (SELECT po.codigo_produto codigo_produto_origem, l.codigo_almoxarifado codigo_almoxarifado_origem,\n"
    "               ' ' id_endereco_origem, pr.codigo_produto codigo_produto_destino,\n"
    "               l.codigo_almoxarifado codigo_almoxarifado_destino, ' ' id_endereco_destino,\n"
    "               COUNT(*) quantidade, SUM(l.peso) peso\n"
    "          FROM ZORVA_VEN.PEDIDO p\n"
    "          JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = p.numero_pedido\n"
    "          JOIN ZORVA_VEN.CONTA_CORRENTE_PRODUTO cc ON cc.seq_conta_corrente = ip.seq_conta_corrente_entrada\n"
    "          JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = cc.sequencial_produto\n"
    "          JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = pr.codigo_material\n"
    "          JOIN ZORVA_FIS.TIPO_ITEM_EFD t ON t.id_tipo_item_efd = m.id_tipo_item_efd\n"
    "          JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE l ON l.sequencial_item_pedido = ip.sequencial_item_pedido\n"
    "          JOIN ZORVA_VEN.PRODUTO po ON po.sequencial_produto = l.sequencial_produto\n"
    "         WHERE :tipo = 'FAT' AND p.sequencial_romaneio = :id_reclassificacao\n"
    "         GROUP BY po.codigo_produto, pr.codigo_produto, l.codigo_almoxarifado)\n"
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
