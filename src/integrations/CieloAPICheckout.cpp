#include "CieloAPICheckout.h"

#include "BaseDadosIntegracoes.h"
#include "RegistroIntegracoes.h"
#include "TramondeCheckoutAPIConn.h"

#include "cte/ServicoTela.h"
#include "edoc/services/ServicosIntegracao.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"

#include <QUrl>
#include <climits>
#include <cmath>
#include <functional>

namespace zorva {

namespace {

using Json = nlohmann::ordered_json;

const QString kRetornoVazio = QStringLiteral("Retorno da API vazio. Por favor verifique.");
const QString kLinkNaoLocalizado = QStringLiteral("ID Link Checkout Cielo não localizado, Verifique.");
constexpr qint64 kHorasValidade = 360;

class FalhaOperacao : public std::runtime_error {
public:
    explicit FalhaOperacao(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

[[noreturn]] void falha(const QString& texto)
{
    throw FalhaOperacao(texto);
}

// The order's checkout data (TPedido). Amounts are in cents, the weight in thousandths.
struct Pedido {
    QString numero, idLink, orderNumberLink, cartaoSituacao, tipoIntegracaoApi, idIntegracaoApi, descricaoProdutos;
    qint64 valorTotal = 0, peso = 0, valorEnviado = 0, valorTotalNota = 0;
};

qint64 centesimos(const QVariant& valor, int casas = 2)
{
    return qint64(std::llround(valor.toDouble() * std::pow(10.0, casas)));
}

// An order item's weight: shipped items (only those packed in boxes, for the description) weigh
// what was shipped, unit items their units' weight, the others their quantity.
QString pesoItem(const char* expedidoConta)
{
    return QStringLiteral("CASE WHEN %1 THEN DECODE(NVL(i.quantidade_peso, 0), 0, i.quantidade, i.quantidade_peso)\n"
                          "     WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade * NVL(i.peso_medio_estoque, NVL(pr.peso_liquido, 0))\n"
                          "     ELSE NVL(i.quantidade, 0) END")
        .arg(QLatin1String(expedidoConta));
}

const char* const kValorItem =
    "i.valor_unitario * CASE\n"
    "  WHEN i.expedido = 1 AND i.tipo_unidade_medida = 'U' AND NVL(pr.codigo_unidade_peso, TO_CHAR(pr.codigo_unidade_medida)) = 'KG'\n"
    "    THEN DECODE(NVL(i.quantidade_peso, 0), 0, i.quantidade * NVL(i.peso_medio_estoque, NVL(pr.peso_liquido, 0)), i.quantidade_peso)\n"
    "  WHEN i.expedido = 1 AND i.tipo_unidade_medida = 'U' THEN DECODE(NVL(i.quantidade_expedida, 0), 0, i.quantidade, i.quantidade_expedida)\n"
    "  WHEN i.expedido = 1 THEN DECODE(NVL(i.quantidade_peso, 0), 0, i.quantidade, i.quantidade_peso)\n"
    "  WHEN i.tipo_unidade_medida = 'U' AND NVL(pr.codigo_unidade_peso, TO_CHAR(pr.codigo_unidade_medida)) = 'KG'\n"
    "    THEN i.quantidade * NVL(i.peso_medio_estoque, NVL(pr.peso_liquido, 0))\n"
    "  WHEN i.tipo_unidade_medida = 'U' THEN i.quantidade\n"
    "  ELSE NVL(i.quantidade, 0) END";

std::optional<Pedido> lerPedido(db::Connection& c, qint64 numero)
{
    db::Query q(c, QStringLiteral(
                       "SELECT p.numero_pedido, p.id_link, p.order_number_link, p.cartao_situacao, ec.tipo_integracao_api,\n"
                       "       ec.id_integracao_api, NVL(ZORVA_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(p.numero_pedido), 0),\n"
                       "       NVL((SELECT h.valor FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO h\n"
                       "             WHERE h.numero_pedido = p.numero_pedido\n"
                       "               AND h.id_historico_transacao_cartao = (SELECT MAX(h2.id_historico_transacao_cartao)\n"
                       "                     FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO h2 WHERE h2.numero_pedido = p.numero_pedido)), 0),\n"
                       "       (SELECT SUM(t.valor) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r\n"
                       "          JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
                       "         WHERE r.numero_pedido = p.numero_pedido)\n"
                       "  FROM ZORVA_VEN.PEDIDO p\n"
                       "  JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = p.especie_cobranca\n"
                       " WHERE p.numero_pedido = :pedido"));
    q.bind(QStringLiteral("pedido"), numero);
    q.exec();
    if (!q.next())
        return std::nullopt;
    Pedido p;
    p.numero = q.value(0).toString();
    p.idLink = q.value(1).toString();
    p.orderNumberLink = q.value(2).toString();
    p.cartaoSituacao = q.value(3).toString();
    p.tipoIntegracaoApi = q.value(4).toString().trimmed();
    p.idIntegracaoApi = q.value(5).isNull() ? QString() : QString::number(q.value(5).toLongLong());
    p.valorTotal = centesimos(q.value(6));
    p.valorEnviado = centesimos(q.value(7));
    p.valorTotalNota = q.value(8).isNull() ? p.valorEnviado : centesimos(q.value(8));

    db::Query itens(c, QStringLiteral("SELECT %1,\n"
                                      "       RPAD(SUBSTR(NVL(pr.descricao, ' '), 1, 20), 20) || ' - ' || TO_CHAR(%2, '9G999D000')\n"
                                      "       || '(KG) - ' || TO_CHAR(ROUND(%3, 2), 'L999G999D00') || '|'\n"
                                      "  FROM ZORVA_VEN.ITEM_PEDIDO i\n"
                                      "  LEFT JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = i.sequencial_produto\n"
                                      " WHERE i.numero_pedido = :pedido\n"
                                      " ORDER BY i.sequencial_item_pedido")
                                   .arg(pesoItem("i.expedido = 1"), pesoItem("i.expedido = 1 AND i.embalagem = 'L'"),
                                        QLatin1String(kValorItem)));
    itens.bind(QStringLiteral("pedido"), numero);
    itens.exec();
    double peso = 0;
    while (itens.next()) {
        peso += itens.value(0).toDouble();
        p.descricaoProdutos += itens.value(1).toString();
    }
    p.peso = centesimos(peso, 3);
    p.descricaoProdutos = p.descricaoProdutos.left(512);
    return p;
}

// ---- Reading the answers ----

Json lerObjeto(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        throw ErroIntegracao(kRetornoVazio.toStdString());
    try {
        Json json = Json::parse(texto.toStdString());
        if (!json.is_object())
            throw ErroIntegracao("Retorno da API não é um objeto JSON.");
        return json;
    } catch (const Json::exception& e) {
        throw ErroIntegracao(e.what());
    }
}

const Json& membro(const Json& objeto, const char* nome)
{
    if (!objeto.is_object() || !objeto.contains(nome))
        throw ErroIntegracao(std::string("Membro \"") + nome + "\" ausente no retorno da API.");
    return objeto.at(nome);
}

QString texto(const Json& valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_number_integer())
        return QString::number(valor.get<qint64>());
    if (valor.is_number())
        return QString::number(valor.get<double>(), 'g', 17);
    if (valor.is_boolean())
        return valor.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (valor.is_null())
        return {};
    throw ErroIntegracao("Valor não escalar no retorno da API.");
}

// A number the provider may send as a JSON number or as a text of digits.
qint64 inteiro(const Json& valor)
{
    if (valor.is_number_integer())
        return valor.get<qint64>();
    bool ok = false;
    const qint64 n = texto(valor).trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroIntegracao(("'" + texto(valor) + "' is not a valid integer value").toStdString());
    return n;
}

QString textoOpcional(const Json& objeto, const char* nome)
{
    return objeto.is_object() && objeto.contains(nome) ? texto(objeto.at(nome)) : QString();
}

} // namespace

QDateTime LerDataIso(const QString& texto)
{
    QDateTime lido = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!lido.isValid())
        lido = QDateTime::fromString(texto.trimmed(), Qt::ISODate);
    if (!lido.isValid())
        throw ErroIntegracao(("'" + texto + "' is not a valid date and time").toStdString());
    return lido.toLocalTime();
}

int RetornaStatusPagamento(const QString& status)
{
    QString chave;
    for (const QChar c : status)
        chave += c.unicode() < 128 ? c.toUpper() : c;
    static const std::pair<const char*, int> kStatus[] = {
        {"PENDENTE", 1}, {"PENDING", 1}, {"PAGO", 2}, {"PAID", 2}, {"NEGADO", 3}, {"DENIED", 3},
        {"EXPIRADO", 4}, {"EXPIRED", 4}, {"CANCELADO", 5}, {"CANCELED", 5}, {"ANULADO", 5}, {"VOIDED", 5},
        {"NÃO FINALIZADO", 6}, {"NOT FINISHED", 6}, {"AUTORIZADO", 7}, {"AUTHORIZED", 7}, {"CHARGEBACK", 8}};
    for (const auto& [textoStatus, codigo] : kStatus)
        if (chave == QString::fromUtf8(textoStatus))
            return codigo;
    return 0;
}

QString MensagemStatusPagamento(int codigo)
{
    switch (codigo) {
    case 1:
    case 6:
        return QStringLiteral("Transação em processamento");
    case 3:
        return QStringLiteral("Transação não autorizada");
    case 4:
        return QStringLiteral("Transação expirada");
    case 5:
        return QStringLiteral("Transação cancelada pelo logista");
    case 8:
        return QStringLiteral("Transação cancelada pelo cliente");
    default:
        return {};
    }
}

RetornoToken LerRetornoToken(const QString& json)
{
    const Json objeto = lerObjeto(json);
    RetornoToken r;
    r.accessToken = texto(membro(objeto, "access_token"));
    texto(membro(objeto, "token_type"));
    r.expiraEm = inteiro(membro(objeto, "expires_in"));
    if (r.expiraEm < 0 || r.expiraEm > 10LL * 365 * 24 * 3600)
        throw ErroIntegracao("expires_in fora do intervalo.");
    return r;
}

int LerStatusTransacao(const QString& json)
{
    const qint64 status = inteiro(membro(lerObjeto(json), "status"));
    if (status < INT_MIN || status > INT_MAX)
        throw ErroIntegracao("status fora do intervalo.");
    return int(status);
}

RetornoLink LerRetornoLink(const QString& json)
{
    const Json objeto = lerObjeto(json);
    RetornoLink r;
    r.id = texto(membro(objeto, "id"));
    r.shortUrl = texto(membro(objeto, "shortUrl"));
    r.preco = inteiro(membro(objeto, "price"));
    if (objeto.contains("expirationDate"))
        r.validade = LerDataIso(texto(objeto.at("expirationDate")));
    return r;
}

RetornoPagamento LerPagamentoOrderNumber(const QString& json)
{
    const Json objeto = lerObjeto(json);
    RetornoPagamento r;
    QString preco;
    const Json& itens = membro(membro(objeto, "cart"), "items");
    if (itens.is_array() && !itens.empty())
        preco = itens.front().is_object() && itens.front().contains("unitPrice") ? texto(itens.front().at("unitPrice"))
                                                                                   : QStringLiteral("0");
    const Json& pagamento = membro(objeto, "payment");
    r.evento = LerDataIso(texto(membro(pagamento, "createdDate")));
    r.finalizado = LerDataIso(texto(membro(pagamento, "finishedDate"))).addSecs(kHorasValidade * 3600);
    r.status = RetornaStatusPagamento(texto(membro(pagamento, "status")));
    r.codigoAutorizacao = textoOpcional(pagamento, "authorizationCode");
    r.bandeira = textoOpcional(pagamento, "brand");
    if (r.status != 0 && r.status != 1 && r.status != 6)
        r.preco = inteiro(Json(preco.toStdString()));
    return r;
}

RetornoPagamento LerPagamentoIDLink(const QString& json)
{
    const Json objeto = lerObjeto(json);
    RetornoPagamento r;
    const Json& pedidos = membro(objeto, "orders");
    if (!pedidos.is_array() || pedidos.empty())
        return r;
    const Json& pedido = pedidos.front();
    r.orderNumber = texto(membro(pedido, "orderNumber"));
    const Json& pagamento = membro(pedido, "payment");
    r.evento = LerDataIso(texto(membro(pagamento, "createdDate")));
    r.status = RetornaStatusPagamento(texto(membro(pagamento, "status")));
    r.preco = inteiro(membro(pagamento, "price"));
    return r;
}

namespace {

// ---- Recording ----

struct Historico {
    QString operacao;
    QVariant dataEvento, vigencia, valor, status, bandeira, codigoAutorizacao, link;
};

void insereHistorico(db::Connection& c, const QString& pedido, const Historico& h)
{
    db::Query::run(c,
                   QStringLiteral("INSERT INTO ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO (id_historico_transacao_cartao, numero_pedido,"
                                  " operacao, data, data_evento, vigencia_autorizacao, valor, status, bandeira, codigo_autorizacao,"
                                  " link_preautorizacao)\n"
                                  "VALUES (ZORVA_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :pedido, :operacao, :data, :evento,"
                                  " :vigencia, :valor, :status, :bandeira, :autorizacao, :link)"),
                   {{QStringLiteral("pedido"), pedido.toLongLong()},
                    {QStringLiteral("operacao"), h.operacao},
                    {QStringLiteral("data"), ui::Now()},
                    {QStringLiteral("evento"), h.dataEvento},
                    {QStringLiteral("vigencia"), h.vigencia},
                    {QStringLiteral("valor"), h.valor},
                    {QStringLiteral("status"), h.status},
                    {QStringLiteral("bandeira"), h.bandeira},
                    {QStringLiteral("autorizacao"), h.codigoAutorizacao},
                    {QStringLiteral("link"), h.link}});
}

void situacaoCartao(db::Connection& c, const QString& pedido, const QString& situacao)
{
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET cartao_situacao = :situacao WHERE numero_pedido = :pedido"),
                   {{QStringLiteral("situacao"), situacao}, {QStringLiteral("pedido"), pedido.toLongLong()}});
}

QVariant valorReais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

// Capture ("U") or void ("D") of the card transaction. A capture whose status is not a success
// the provider names is refused, unknown ones included: the order never claims a capture that
// the answer does not prove.
void GravaTransacao(db::Connection& c, const Pedido& pedido, const QString& resposta, qint64 valorTotalNota,
                    const QString& codigo)
{
    const int status = LerStatusTransacao(resposta);
    const bool captura = codigo == QLatin1String("U");
    if (captura && status != 2 && status != 7) {
        const QString mensagem = MensagemStatusPagamento(status);
        falha(QStringLiteral("Erro ao capturar a transação: ")
              + (mensagem.isEmpty() ? QStringLiteral("Status desconhecido (%1)").arg(status) : mensagem));
    }
    if (status < 1 || status > 8)
        return;
    db::TransactionGuard guarda(c);
    situacaoCartao(c, pedido.numero, captura ? QStringLiteral("A") : QStringLiteral("C"));
    const QDateTime agora = ui::Now();
    insereHistorico(c, pedido.numero,
                    {captura ? QStringLiteral("V") : QStringLiteral("C"), agora, {}, valorReais(valorTotalNota), status, {}, {}, {}});
    guarda.commit();
}

void GravaPagamentoOrderNumber(db::Connection& c, const Pedido& pedido, const QString& resposta)
{
    const RetornoPagamento lido = LerPagamentoOrderNumber(resposta);
    QString cartao, operacao;
    switch (lido.status) {
    case 3:
        cartao = QStringLiteral("R"), operacao = QStringLiteral("C");
        break;
    case 4:
    case 5:
    case 8:
        cartao = QStringLiteral("C"), operacao = QStringLiteral("C");
        break;
    case 2:
    case 7:
        cartao = QStringLiteral("A"), operacao = QStringLiteral("F");
        break;
    default:
        return;
    }
    db::TransactionGuard guarda(c);
    if (pedido.cartaoSituacao != cartao)
        situacaoCartao(c, pedido.numero, cartao);
    insereHistorico(c, pedido.numero,
                    {operacao, lido.evento, lido.finalizado ? QVariant(*lido.finalizado) : QVariant(), valorReais(lido.preco),
                     lido.status, lido.bandeira, lido.codigoAutorizacao, {}});
    guarda.commit();
}

void GravaPagamentoIDLink(db::Connection& c, const Pedido& pedido, const QString& resposta)
{
    const RetornoPagamento lido = LerPagamentoIDLink(resposta);
    QString situacao, cartao, operacao;
    switch (lido.status) {
    case 3:
        situacao = QStringLiteral("C"), cartao = QStringLiteral("R"), operacao = QStringLiteral("C");
        break;
    case 4:
    case 5:
    case 8:
        situacao = cartao = operacao = QStringLiteral("C");
        break;
    case 2:
    case 7:
        situacao = cartao = QStringLiteral("A"), operacao = QStringLiteral("P");
        break;
    default:
        return;
    }
    db::TransactionGuard guarda(c);
    db::Query::run(c, QStringLiteral("BEGIN ZORVA.PKG_RPL.ENABLE_REPLICATION_MODE; END;"));
    db::Query::run(c,
                   QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET order_number_link = NVL(:order_number, order_number_link),"
                                  " situacao = :situacao, cartao_situacao = :cartao, data_alteracao = :agora"
                                  " WHERE numero_pedido = :pedido"),
                   {{QStringLiteral("order_number"), lido.orderNumber},
                    {QStringLiteral("situacao"), situacao},
                    {QStringLiteral("cartao"), cartao},
                    {QStringLiteral("agora"), ui::Now()},
                    {QStringLiteral("pedido"), pedido.numero.toLongLong()}});
    insereHistorico(c, pedido.numero,
                    {operacao, lido.evento, ui::Now().addSecs(kHorasValidade * 3600), valorReais(lido.preco), lido.status, {}, {}, {}});
    db::Query::run(c, QStringLiteral("BEGIN ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE; END;"));
    guarda.commit();
}

void GravaLinkPagamento(db::Connection& c, const Pedido& pedido, const QString& resposta, const QString& codigo)
{
    if (codigo == QLatin1String("D")) {
        db::TransactionGuard guarda(c);
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET id_link = NULL, url_link = NULL, cartao_situacao = 'C'"
                                      " WHERE numero_pedido = :pedido"),
                       {{QStringLiteral("pedido"), pedido.numero.toLongLong()}});
        insereHistorico(c, pedido.numero, {QStringLiteral("C"), ui::Now(), {}, {}, 5, {}, {}, {}});
        guarda.commit();
        return;
    }
    const RetornoLink lido = LerRetornoLink(resposta);
    const QDateTime agora = ui::Now();
    db::TransactionGuard guarda(c);
    db::Query::run(c,
                   QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET id_link = :id, url_link = :url, situacao = 'E', cartao_situacao = 'P'"
                                  " WHERE numero_pedido = :pedido"),
                   {{QStringLiteral("id"), lido.id}, {QStringLiteral("url"), lido.shortUrl}, {QStringLiteral("pedido"), pedido.numero.toLongLong()}});
    insereHistorico(c, pedido.numero,
                    {QStringLiteral("A"), agora, lido.validade ? *lido.validade : agora.addSecs(kHorasValidade * 3600),
                     valorReais(lido.preco), 1, {}, {}, lido.shortUrl});
    db::Query::run(c, QStringLiteral("BEGIN ZORVA_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:pedido); END;"),
                   {{QStringLiteral("pedido"), pedido.numero.toLongLong()}});
    guarda.commit();
}

// ---- Token ----

// Before every request of an enabled resource: a token past its validity is replaced by a new
// one, asked for with the API's Basic credentials and stored on the API row.
void ValidaToken(TTramondeCheckoutConn& conexao, const QString& idApi)
{
    const QDateTime validade = DataDaConsulta(db::Query::scalar(
        conexao.FDConnection(), QStringLiteral("SELECT validade_token FROM ZORVA_MAT.integracao_api WHERE id_integracao_api = :api"),
        {{QStringLiteral("api"), idApi.toLongLong()}}));
    if (validade.isValid() && ui::Now() < validade)
        return;
    try {
        TTramondeCheckoutConn geracao;
        QString resultado = QStringLiteral("OK"), resposta;
        int status = 0;
        if (geracao.RecursoHabilitado(idApi, QStringLiteral("Token")))
            resultado = geracao.RequestJson(idApi, QStringLiteral("I"), geracao.RetornaNomeServico(idApi, QStringLiteral("Token")),
                                            QString(), QString(), Json::object(), QString(), status, resposta, QStringLiteral("I"),
                                            TAutenticacao::BASIC, false, true);
        if (resultado != QLatin1String("OK") || status < 200 || status > 299)
            falha(QStringLiteral("Falha ao gerar o Token de Autenticação."));
        const QDateTime inicio = ui::Now();
        const RetornoToken token = LerRetornoToken(resposta);
        db::TransactionGuard guarda(conexao.FDConnection());
        db::Query::run(conexao.FDConnection(),
                       QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET token = :token, validade_token = :validade"
                                      " WHERE id_integracao_api = :api"),
                       {{QStringLiteral("token"), token.accessToken},
                        {QStringLiteral("validade"), inicio.addSecs(token.expiraEm)},
                        {QStringLiteral("api"), idApi.toLongLong()}});
        guarda.commit();
    } catch (const std::exception&) {
        falha(QStringLiteral("Falha ao gerar novo token."));
    }
}

// True while the order's latest link pre-authorisation (its delivery date when none has one) holds.
bool PreAutorizacaoVigente(db::Connection& c, const Pedido& pedido)
{
    return db::Query::scalar(c,
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO p\n"
                                            " WHERE p.numero_pedido = :pedido\n"
                                            "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO h\n"
                                            "                WHERE h.numero_pedido = p.numero_pedido AND h.operacao = 'A')\n"
                                            "   AND NVL((SELECT MAX(h.vigencia_autorizacao) FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO h\n"
                                            "             WHERE h.numero_pedido = p.numero_pedido AND h.operacao = 'A'),\n"
                                            "           p.data_entrega) >= SYSDATE"),
                             {{QStringLiteral("pedido"), pedido.numero.toLongLong()}})
               .toInt()
           > 0;
}

// ---- The frame of every operation ----

struct OperacaoCheckout {
    QString recurso;
    QString codigo; // request and log code
    std::function<void(db::Connection&, const Pedido&)> verifica;
    std::function<QString(const Pedido&)> caminho;
    std::function<Json(const Pedido&)> corpo;
    // Records the reply; enviado says whether a request was made and answered.
    std::function<void(db::Connection&, const Pedido&, const QString& resposta, bool enviado)> grava;
    bool verificaVigencia = false;
    bool criaLink = false;
};

void exigeLink(db::Connection&, const Pedido& p)
{
    if (p.idLink.trimmed().isEmpty())
        falha(kLinkNaoLocalizado);
}

// Path segments taken from the order are percent-encoded, so that a stored value never changes
// which resource of the provider is addressed.
QString segmento(const QString& valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

Json corpoLink(const Pedido& p, bool criacao)
{
    Json corpo;
    corpo["Type"] = "Asset";
    corpo["name"] = ("Pedido (" + p.numero + ")").toStdString();
    corpo["description"] = p.descricaoProdutos.toStdString();
    if (criacao)
        corpo["showDescription"] = "true";
    corpo["price"] = QString::number(p.valorTotal).toStdString();
    corpo["weight"] = QString::number(p.peso).toStdString();
    corpo["shipping"] = Json{{"type", "Free"}};
    corpo["SoftDescriptor"] = ("Pedido" + p.numero).toStdString();
    return corpo;
}

QString executa(const QString& AIdPedido, QString& AJsonRetorno, const OperacaoCheckout& op)
{
    try {
        TTramondeCheckoutConn conexao;
        db::Connection& c = conexao.FDConnection();
        if (op.criaLink && !AIdPedido.isEmpty() && AIdPedido != QLatin1String("0")) {
            db::TransactionGuard guarda(c);
            db::Query::run(c, QStringLiteral("BEGIN zorva_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); END;"),
                           {{QStringLiteral("p_sequencial_pedido"), qint64(AIdPedido.toDouble())}});
            guarda.commit();
        }
        bool numero = false;
        qint64 id = AIdPedido.trimmed().toLongLong(&numero);
        if (!numero)
            id = 0;
        const std::optional<Pedido> pedido = lerPedido(c, id);
        if (!pedido)
            falha(QStringLiteral("Pedido não foi encontrado, Verifique."));
        if (pedido->tipoIntegracaoApi != QLatin1String("1"))
            falha(QStringLiteral("Espécie de Cobrança não configurada para Checkout Cielo, Verifique."));
        if (op.verifica)
            op.verifica(c, *pedido);
        const QString idApi = pedido->idIntegracaoApi;
        QString resultado = QStringLiteral("OK");
        bool enviado = false;
        try {
            if (conexao.RecursoHabilitado(idApi, op.recurso)) {
                const bool vigente = op.verificaVigencia && PreAutorizacaoVigente(c, *pedido);
                ValidaToken(conexao, idApi);
                const QString servico = conexao.RetornaNomeServico(idApi, op.recurso);
                const Json corpo = op.corpo ? op.corpo(*pedido) : Json::object();
                int status = 0;
                resultado = conexao.RequestJson(idApi, op.codigo, servico, op.recurso, AIdPedido, corpo,
                                                op.caminho ? op.caminho(*pedido) : QString(), status, AJsonRetorno, op.codigo,
                                                TAutenticacao::OAUTH2, op.verificaVigencia, vigente);
                enviado = resultado == QLatin1String("OK");
            }
        } catch (const std::exception& e) {
            resultado = QString::fromUtf8(e.what());
        }
        if (resultado == QLatin1String("OK")) {
            try {
                op.grava(c, *pedido, AJsonRetorno, enviado);
            } catch (const std::exception& e) {
                resultado = QString::fromUtf8(e.what());
            }
        }
        return resultado;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The amount of a capture or void: the invoice's when it differs from the amount the card holds.
QString caminhoValor(const Pedido& p, const char* acao)
{
    QString caminho = segmento(p.orderNumberLink) + QLatin1String(acao);
    if (p.valorEnviado != p.valorTotalNota)
        caminho += QStringLiteral("?amount=") + QString::number(p.valorTotalNota);
    return caminho;
}

void exigeValorEnviado(db::Connection&, const Pedido& p)
{
    if (p.valorEnviado < p.valorTotalNota)
        falha(QStringLiteral("O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique."));
}

OperacaoCheckout operacaoLink(const char* recurso, const char* codigo)
{
    const QString cod = QString::fromLatin1(codigo);
    OperacaoCheckout op{QString::fromLatin1(recurso), cod, exigeLink, [](const Pedido& p) { return segmento(p.idLink.trimmed()); }, {},
                [cod](db::Connection& c, const Pedido& p, const QString& resposta, bool) { GravaLinkPagamento(c, p, resposta, cod); }};
    return op;
}

class CheckoutIntegrado : public ServicoCieloCheckout {
public:
    void ConsultarPagamentoCheckoutOrderNumber(const QString& pedido, QString& json, QString& resultado) override
    {
        resultado = TCieloCheckout().ConsultarPagamentoCheckoutOrderNumber(pedido, json);
    }
    void CapturarTransacao(const QString& pedido, QString& json, QString& resultado) override
    {
        resultado = TCieloCheckout().CapturarTransacao(pedido, json);
    }
};

} // namespace

QString TCieloCheckout::CapturarTransacao(const QString& AIdPedido, QString& AJsonRetorno)
{
    return executa(AIdPedido, AJsonRetorno,
                   {QStringLiteral("CapturarTransacao"), QStringLiteral("U"), exigeValorEnviado,
                    [](const Pedido& p) { return caminhoValor(p, "/capture"); }, {},
                    [](db::Connection& c, const Pedido& p, const QString& resposta, bool) {
                        GravaTransacao(c, p, resposta, p.valorTotalNota, QStringLiteral("U"));
                    }});
}

QString TCieloCheckout::CancelarTransacao(const QString& AIdPedido, QString& AJsonRetorno)
{
    return executa(AIdPedido, AJsonRetorno,
                   {QStringLiteral("CancelarTransacao"), QStringLiteral("U"),
                    [](db::Connection& c, const Pedido& p) {
                        if (p.cartaoSituacao == QLatin1String("C"))
                            falha(QStringLiteral("A Transação já está cancelado no sistema Cielo, Verifique."));
                        exigeValorEnviado(c, p);
                    },
                    [](const Pedido& p) { return caminhoValor(p, "/void"); }, {},
                    [](db::Connection& c, const Pedido& p, const QString& resposta, bool) {
                        GravaTransacao(c, p, resposta, p.valorTotalNota, QStringLiteral("D"));
                    }});
}

QString TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const QString& AIdPedido, QString& AJsonRetorno)
{
    return executa(AIdPedido, AJsonRetorno,
                   {QStringLiteral("ConsultarPagamentoCheckoutOrderNumber"), QStringLiteral("G"),
                    [](db::Connection&, const Pedido& p) {
                        if (p.orderNumberLink.isEmpty())
                            falha(QStringLiteral("Order Number Link não gerado para o pedido, Verifique."));
                    },
                    [](const Pedido& p) { return segmento(p.orderNumberLink); }, {},
                    [](db::Connection& c, const Pedido& p, const QString& resposta, bool) { GravaPagamentoOrderNumber(c, p, resposta); }});
}

QString TCieloCheckout::CriarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno)
{
    OperacaoCheckout op{QStringLiteral("CriarLinkPagamento"), QStringLiteral("I"), {}, {},
                [](const Pedido& p) { return corpoLink(p, true); },
                [](db::Connection& c, const Pedido& p, const QString& resposta, bool) {
                    GravaLinkPagamento(c, p, resposta, QStringLiteral("I"));
                }};
    op.criaLink = true;
    return executa(AIdPedido, AJsonRetorno, op);
}

QString TCieloCheckout::AtualizarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno)
{
    OperacaoCheckout op = operacaoLink("AtualizarLinkPagamento", "U");
    op.corpo = [](const Pedido& p) { return corpoLink(p, false); };
    return executa(AIdPedido, AJsonRetorno, op);
}

QString TCieloCheckout::ConsultarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno)
{
    return executa(AIdPedido, AJsonRetorno, operacaoLink("ConsultarLinkPagamento", "G"));
}

QString TCieloCheckout::ExcluirLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno)
{
    OperacaoCheckout op = operacaoLink("ExcluirLinkPagamento", "D");
    // The order keeps its link until the provider confirmed the deletion.
    op.grava = [](db::Connection& c, const Pedido& p, const QString& resposta, bool enviado) {
        if (!enviado)
            falha(QStringLiteral("Exclusão do link não confirmada pela API (recurso ExcluirLinkPagamento não configurado)."));
        GravaLinkPagamento(c, p, resposta, QStringLiteral("D"));
    };
    return executa(AIdPedido, AJsonRetorno, op);
}

QString TCieloCheckout::ConsultarPagamentoIDLink(const QString& AIdPedido, QString& AJsonRetorno)
{
    OperacaoCheckout op{QStringLiteral("ConsultarPagamentoIDLink"), QStringLiteral("G"), exigeLink,
                [](const Pedido& p) { return segmento(p.idLink.trimmed()) + QStringLiteral("/payments"); }, {},
                [](db::Connection& c, const Pedido& p, const QString& resposta, bool) { GravaPagamentoIDLink(c, p, resposta); }};
    op.verificaVigencia = true;
    return executa(AIdPedido, AJsonRetorno, op);
}

QString TCieloCheckout::getCamposJsonString(const QString& json, const QString& value)
{
    QString ascii;
    for (const QChar c : json)
        ascii += c.unicode() < 128 ? c : QChar(u'?');
    const Json raiz = Json::parse(ascii.toStdString(), nullptr, false);
    if (raiz.is_discarded())
        return {};
    std::function<std::optional<QString>(const Json&)> procura = [&](const Json& objeto) -> std::optional<QString> {
        const Json* alvo = &objeto;
        if (alvo->is_array()) {
            if (alvo->empty())
                return std::nullopt;
            alvo = &alvo->front();
        }
        if (!alvo->is_object())
            return std::nullopt;
        for (const auto& [nome, valor] : alvo->items()) {
            if (valor.is_object() || valor.is_array()) {
                if (auto achado = procura(valor))
                    return achado;
            } else if (QString::fromStdString(nome).trimmed().compare(value, Qt::CaseInsensitive) == 0) {
                return texto(valor);
            }
        }
        return std::nullopt;
    };
    return procura(raiz).value_or(QString());
}

void RegistraCieloCheckout()
{
    ServicoTela<ServicoCieloCheckout>::Registra([](QWidget*) { return std::make_unique<CheckoutIntegrado>(); });
}

} // namespace zorva
