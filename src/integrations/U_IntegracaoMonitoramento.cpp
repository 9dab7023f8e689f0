#include "U_IntegracaoMonitoramento.h"

#include "BaseDadosIntegracoes.h"
#include "U_IntegracaoSafeTrace.h"

#include "cte/ServicoTela.h"
#include "edoc/services/ServicosDocumentos.h"
#include "platform/db/Query.h"
#include "platform/soap/TypeRegistry.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/xml/Xml.h"
#include "shell/U_FuncoesBD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <stdexcept>

namespace zorva {

namespace {

using Parametros = std::vector<std::pair<QString, QVariant>>;

const char* const kSqlParametros =
    "SELECT UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, WEB_SERVICE_URL, WEB_SERVICE_USUARIO, WEB_SERVICE_SENHA,\n"
    "       WEB_SERVICE_HOST, CAMINHO_EXPORTACAO_XML, TIPO_MONITORAMENTO, CODIGO_CANCELAMENTO\n"
    "  FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa";

// The loading lists whose invoices make the trip: the list itself, or, when it has
// transshipment lists, those lists only.
#define MONITORAMENTO_LISTAS                                                                                       \
    "(SELECT x.SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.ROMANEIO x\n"                                                    \
    "   WHERE (x.SEQUENCIAL_ROMANEIO = :romaneio AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ROMANEIO t\n"             \
    "           WHERE t.SEQUENCIAL_ROMANEIO_MESTRE = :romaneio AND NVL(t.TRANSBORDO_CARGA, 0) = 1))\n"             \
    "      OR (x.SEQUENCIAL_ROMANEIO_MESTRE = :romaneio AND x.TRANSBORDO_CARGA = 1))"

const char* const kSqlCabecalho =
    "SELECT r.SEQUENCIAL_ROMANEIO, e.CGC, ci.CODIGO_MUNICIPIO_IBGE, r.SEQUENCIAL_TRANSPORTADORA,\n"
    "       r.SEQUENCIAL_REGIAO_VENDA, rv.NOME NOME_REGIAO, p.TEMPERATURA_MINIMA, p.TEMPERATURA_MAXIMA,\n"
    "       p.TIPO_MONITORAMENTO, f.NOME NOME_MOTORISTA, r.PLACA_VEICULO, en.FONE FONE_MOTORISTA, pe.PESO_BRUTO\n"
    "  FROM ZORVA_VEN.ROMANEIO r\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.CODIGO_EMPRESA = r.CODIGO_EMPRESA\n"
    "  JOIN ZORVA_FIN.CEP cep ON cep.CEP = e.CEP\n"
    "  JOIN ZORVA_FIN.CIDADE ci ON ci.ID_CIDADE = cep.CODIGO_CIDADE\n"
    "  JOIN ZORVA_FIN.REGIAO_VENDA rv ON rv.SEQUENCIAL_REGIAO_VENDA = r.SEQUENCIAL_REGIAO_VENDA\n"
    "  JOIN ZORVA_VEN.PARAMETROS p ON p.CODIGO_EMPRESA = r.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_RH.FUNCIONARIO f ON f.CODIGO_FUNCIONARIO = r.CODIGO_MOTORISTA\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.ID_ENTIDADE = f.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_PEC.PESAGEM pe ON pe.ID_PESAGEM = r.ID_PESAGEM\n"
    " WHERE r.SEQUENCIAL_ROMANEIO = :romaneio";

// One row per delivery: the orders' delivery place, else the client; within a group every
// column is the largest of its rows.
const char* const kSqlEntregas =
    "SELECT MAX(pd.ORDEM_CARREGAMENTO) SEQUENCIA,\n"
    "       MAX(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.CODIGO_LOCAL ELSE c.CGC END) CODIGO,\n"
    "       MAX(c.RAZAO_SOCIAL) REFERENCIA,\n"
    "       MAX(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.LATITUDE ELSE c.LATITUDE END) LATITUDE,\n"
    "       MAX(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.LONGITUDE ELSE c.LONGITUDE END) LONGITUDE,\n"
    "       MAX(NVL(pd.DATA_ENTREGA, n.DATA_SAIDA)) ESTIMATIVA,\n"
    "       MAX(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.ENDERECO || ' ' || le.NUMERO\n"
    "                ELSE c.ENDERECO || ' ' || c.NUMERO END) ENDERECO,\n"
    "       MAX(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.BAIRRO ELSE c.BAIRRO END) BAIRRO,\n"
    "       MAX(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.CIDADE ELSE c.CIDADE END) CIDADE,\n"
    "       SUM(n.VALOR) VALOR, SUM(n.PESO) PESO,\n"
    "       MAX(c.CODIGO_CLIENTE) CODIGO_CLIENTE, MAX(NVL(pd.SEQUENCIAL_LOCAL_ENTREGA, 0)) SEQUENCIAL_LOCAL_ENTREGA\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA n\n"
    "  JOIN ZORVA_VEN.PEDIDO pd ON pd.NUMERO_PEDIDO = n.NUMERO_PEDIDO\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = pd.CODIGO_CLIENTE\n"
    "  LEFT JOIN ZORVA_FIN.LOCAL_ENTREGA le ON le.SEQUENCIAL_LOCAL_ENTREGA = pd.SEQUENCIAL_LOCAL_ENTREGA\n"
    " WHERE n.SITUACAO = 'I'\n"
    "   AND pd.SEQUENCIAL_ROMANEIO IN " MONITORAMENTO_LISTAS "\n"
    " GROUP BY CASE WHEN pd.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN TO_CHAR(pd.SEQUENCIAL_LOCAL_ENTREGA)\n"
    "               ELSE 'C' || TO_CHAR(c.CODIGO_CLIENTE) END\n"
    " ORDER BY 1";

// The invoices of a delivery: of its place, or of its client's orders without a place.
const char* const kSqlNotas =
    "SELECT pd.ORDEM_CARREGAMENTO, n.SEQUENCIAL_NOTA, n.NOTA_SAIDA, n.SERIE, c.RAZAO_SOCIAL, n.PESO_BRUTO,\n"
    "       n.PESO_LIQUIDO, n.VALOR_TOTAL, n.OBSERVACOES_CORPO || ' ' || n.OBSERVACOES_ADICIONAIS OBSERVACOES,\n"
    "       pd.NUMERO_PEDIDO, pd.CODIGO_REPRESENTANTE, rep.RAZAO_SOCIAL NOME_VENDEDOR, rep.FONE FONE_VENDEDOR,\n"
    "       rep.E_MAIL EMAIL_VENDEDOR, NVL(pd.DATA_ENTREGA, n.DATA_SAIDA) ESTIMATIVA\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA n\n"
    "  JOIN ZORVA_VEN.PEDIDO pd ON pd.NUMERO_PEDIDO = n.NUMERO_PEDIDO\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = pd.CODIGO_CLIENTE\n"
    "  JOIN ZORVA_FIN.REPRESENTANTE rep ON rep.CODIGO_REPRESENTANTE = pd.CODIGO_REPRESENTANTE\n"
    " WHERE n.SITUACAO = 'I'\n"
    "   AND n.SEQUENCIAL_ROMANEIO IN " MONITORAMENTO_LISTAS "\n"
    "   AND (pd.SEQUENCIAL_LOCAL_ENTREGA = :local\n"
    "        OR (pd.CODIGO_CLIENTE = :cliente AND pd.SEQUENCIAL_LOCAL_ENTREGA IS NULL))\n"
    " ORDER BY n.SEQUENCIAL_NOTA";
#undef MONITORAMENTO_LISTAS

// The items of an invoice with the lot summary of their product in the invoice's order.
const char* const kSqlItens =
    "SELECT pr.CODIGO_PRODUTO, pr.DESCRICAO, um.DESCRICAO UNIDADE, i.QUANTIDADE, i.VALOR_UNITARIO, i.PESO,\n"
    "       l.DATA_PRODUCAO, l.DATA_VALIDADE, NVL(l.PESO_LOTE, 0) PESO_LOTE, NVL(l.PESO_BRUTO_EXPEDIDO, 0) PESO_BRUTO_EXPEDIDO,\n"
    "       l.TARA1, NVL(l.TARA2, 0) TARA2, TRUNC(l.DATA_VALIDADE - SYSDATE) DIAS_VALIDADE\n"
    "  FROM ZORVA_VEN.ITEM_SAIDA_PRODUTO i\n"
    "  JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO\n"
    "  LEFT JOIN ZORVA_MAT.UNIDADE_MEDIDA um ON um.CODIGO_UNIDADE_MEDIDA = NVL(i.CODIGO_UNIDADE_MEDIDA, pr.CODIGO_UNIDADE_MEDIDA)\n"
    "  LEFT JOIN (SELECT ip.SEQUENCIAL_PRODUTO, MIN(lo.DATA_PRODUCAO) DATA_PRODUCAO, MIN(lo.DATA_VALIDADE) DATA_VALIDADE,\n"
    "                    SUM(NVL(ipl.PESO, 0)) PESO_LOTE,\n"
    "                    SUM(CASE WHEN ip.MODO_EMBARQUE = 'B' THEN NVL(ip.QUANTIDADE_PESO_BRUTO, 0)\n"
    "                             ELSE NVL(ip.QUANTIDADE_PESO, 0)\n"
    "                                  + CASE WHEN NVL(p2.TIPO_CLASSIFICACAO, ' ') <> 'CCO'\n"
    "                                         THEN (NVL(p2.EMBALAGEM_INDIVIDUAL, 0) * NVL(p2.QUANTIDADE_EMBALAGEM, 0)\n"
    "                                               + NVL(em.PESO, 0) + NVL(p2.TARA_PRODUCAO, 0)) * NVL(ip.QUANTIDADE_FATURAR, 0)\n"
    "                                         ELSE 0 END END) PESO_BRUTO_EXPEDIDO,\n"
    "                    SUM(lo.TARA_TOTAL) TARA1,\n"
    "                    SUM(NVL(lo.QUANTIDADE, 0) * NVL(p2.EMBALAGEM_INDIVIDUAL, 0) + NVL(em.PESO, 0)\n"
    "                        + NVL(p2.EMBALAGEM_COLETIVA, 0)) TARA2\n"
    "               FROM ZORVA_VEN.ITEM_PEDIDO ip\n"
    "               JOIN ZORVA_VEN.PRODUTO p2 ON p2.SEQUENCIAL_PRODUTO = ip.SEQUENCIAL_PRODUTO\n"
    "               LEFT JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.SEQUENCIAL_ITEM_PEDIDO = ip.SEQUENCIAL_ITEM_PEDIDO\n"
    "               LEFT JOIN ZORVA_PCP.LOTE_ENTRADA lo ON lo.ID_LOTE_ENTRADA = ipl.ID_LOTE\n"
    "               LEFT JOIN ZORVA_VEN.EMBALAGEM em ON em.ID_EMBALAGEM = p2.ID_EMBALAGEM\n"
    "              WHERE ip.NUMERO_PEDIDO = :pedido\n"
    "              GROUP BY ip.SEQUENCIAL_PRODUTO) l ON l.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO\n"
    " WHERE i.SEQUENCIAL_NOTA = :nota\n"
    " ORDER BY i.ID_ITEM_SAIDA_PRODUTO";

struct ParametrosMonitoramento {
    bool ativo = false;
    QString url;
    QString usuario;
    QString senha;
    QString codigoCancelamento;
};

QString texto(const db::Query& q, const char* coluna)
{
    const QVariant v = q.value(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}

double numero(const db::Query& q, const char* coluna)
{
    return q.value(QString::fromLatin1(coluna)).toDouble();
}

std::unique_ptr<soap::TXSDecimal> decimal(double valor)
{
    return std::make_unique<soap::TXSDecimal>(soap::TXSDecimal::fromDouble(valor));
}

// A total with one decimal place, the nearest value, written without the process's locale.
std::unique_ptr<soap::TXSDecimal> decimalUmaCasa(double valor)
{
    return std::make_unique<soap::TXSDecimal>(soap::TXSDecimal::fromXS(QString::number(std::round(valor * 10) / 10, 'f', 1)));
}

// The database keeps local time; the service reads the mark "Z" as UTC.
std::unique_ptr<soap::TXSDateTime> dataHora(const QVariant& valor)
{
    const QDateTime data = DataDaConsulta(valor);
    if (!data.isValid())
        return std::make_unique<soap::TXSDateTime>();
    return std::make_unique<soap::TXSDateTime>(soap::TXSDateTime::fromDateTime(data.toUTC()));
}

QVariant maisRecente(const QVariant& a, const QVariant& b)
{
    if (!DataDaConsulta(a).isValid())
        return b;
    if (!DataDaConsulta(b).isValid())
        return a;
    return DataDaConsulta(a) >= DataDaConsulta(b) ? a : b;
}

ParametrosMonitoramento lerParametros(double codigoEmpresa, QString& mensagem)
{
    ParametrosMonitoramento p;
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlParametros));
    q.bind(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.exec();
    if (!q.next() || q.value(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).toInt() != 1
        || texto(q, "LAYOUT_INTEGRACAO") != QLatin1String("R"))
        return p;
    p.url = texto(q, "WEB_SERVICE_URL");
    p.usuario = texto(q, "WEB_SERVICE_USUARIO");
    p.senha = texto(q, "WEB_SERVICE_SENHA");
    p.codigoCancelamento = texto(q, "CODIGO_CANCELAMENTO");
    if (p.url.isEmpty())
        mensagem = QStringLiteral("URL do webservice não está parametrizado!");
    else if (p.usuario.isEmpty())
        mensagem = QStringLiteral("O Usuário do webservice não está parametrizado!");
    else if (p.senha.isEmpty())
        mensagem = QStringLiteral("A Senha do webservice não está parametrizado!");
    else
        p.ativo = true;
    return p;
}

void montarItens(NotaFiscal& nota, const QVariant& sequencialNota, const QVariant& pedido)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlItens));
    q.bind(QStringLiteral("nota"), sequencialNota);
    q.bind(QStringLiteral("pedido"), pedido);
    q.exec();
    auto& itens = nota.Itens.edit();
    while (q.next()) {
        if (itens.size() == 255)
            throw std::runtime_error(QStringLiteral("A nota fiscal %1 tem mais de 255 itens: o monitoramento de viagem "
                                                    "aceita no máximo 255 itens por nota.")
                                         .arg(nota.Numero.value())
                                         .toStdString());
        auto item = std::make_unique<Item>();
        item->Sequencia = quint8(itens.size() + 1);
        item->Codigo = texto(q, "CODIGO_PRODUTO");
        item->Descricao = texto(q, "DESCRICAO");
        item->Unidade = texto(q, "UNIDADE");
        item->Quantidade = decimal(numero(q, "QUANTIDADE"));
        item->ValorUnitario = decimal(numero(q, "VALOR_UNITARIO"));
        item->PesoUnitario = decimal(numero(q, "PESO"));
        item->PesoTotalLiquido = decimal(numero(q, "PESO"));
        const double pesoLote = numero(q, "PESO_LOTE");
        const QVariant tara1 = q.value(QStringLiteral("TARA1"));
        item->PesoTotalBruto = decimal(pesoLote == 0 ? numero(q, "PESO_BRUTO_EXPEDIDO")
                                                     : (tara1.isNull() ? numero(q, "TARA2") : tara1.toDouble()) + pesoLote);
        item->PesoLiquidoUnitario = decimal(0);
        item->CubagemUnitaria = decimal(0);
        item->Lote = QStringLiteral(" ");
        item->FabricadoEm = dataHora(q.value(QStringLiteral("DATA_PRODUCAO")));
        item->ValidoAte = dataHora(q.value(QStringLiteral("DATA_VALIDADE")));
        item->DiasValidade = q.value(QStringLiteral("DIAS_VALIDADE")).toInt();
        itens.push_back(std::move(item));
    }
}

void montarNotas(Entrega& entrega, double romaneio, const QVariant& local, const QVariant& cliente)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlNotas));
    q.bind(QStringLiteral("romaneio"), romaneio);
    q.bind(QStringLiteral("local"), local);
    q.bind(QStringLiteral("cliente"), cliente);
    q.exec();
    auto& notas = entrega.NotasFiscais.edit();
    QVariant estimativa;
    while (q.next()) {
        auto nota = std::make_unique<NotaFiscal>();
        nota->Sequencia = qint16(q.value(QStringLiteral("ORDEM_CARREGAMENTO")).toInt());
        nota->Numero = texto(q, "NOTA_SAIDA");
        nota->Serie = q.value(QStringLiteral("SERIE")).toInt();
        nota->TipoOperacao = QStringLiteral("E");
        nota->Referencia = texto(q, "RAZAO_SOCIAL");
        nota->Peso = decimal(numero(q, "PESO_BRUTO"));
        nota->PesoLiquido = decimal(numero(q, "PESO_LIQUIDO"));
        nota->Cubagem = decimal(0);
        nota->Valor = decimal(numero(q, "VALOR_TOTAL"));
        nota->Observacoes = texto(q, "OBSERVACOES");
        nota->CodigoVendedor = texto(q, "CODIGO_REPRESENTANTE");
        nota->NomeVendedor = texto(q, "NOME_VENDEDOR");
        nota->FoneVendedor = texto(q, "FONE_VENDEDOR");
        nota->EmailVendedor = texto(q, "EMAIL_VENDEDOR");
        for (soap::Optional<QString>* vazio :
             {&nota->CodigoPromotor, &nota->CodigoSupervisor, &nota->CodigoGerente, &nota->NomeSupervisor,
              &nota->NomePromotor, &nota->NomeGerente, &nota->FoneSupervisor, &nota->FonePromotor, &nota->FoneGerente,
              &nota->EmailSupervisor, &nota->EmailPromotor, &nota->EmailGerente})
            *vazio = QStringLiteral(" ");
        nota->DivisaoEmpresarial = 1;
        estimativa = maisRecente(estimativa, q.value(QStringLiteral("ESTIMATIVA")));
        montarItens(*nota, q.value(QStringLiteral("SEQUENCIAL_NOTA")), q.value(QStringLiteral("NUMERO_PEDIDO")));
        notas.push_back(std::move(nota));
    }
    for (auto& nota : notas) {
        nota->EstimativaInicio = dataHora(estimativa);
        nota->EstimativaFim = dataHora(estimativa);
    }
}

void montarEntregas(Viagem& viagem, double romaneio)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlEntregas));
    q.bind(QStringLiteral("romaneio"), romaneio);
    q.exec();
    auto& entregas = viagem.Entregas.edit();
    double valor = 0;
    QVariant estimativa;
    while (q.next()) {
        auto entrega = std::make_unique<Entrega>();
        entrega->Sequencia = qint16(q.value(QStringLiteral("SEQUENCIA")).toInt());
        entrega->Codigo = texto(q, "CODIGO");
        entrega->Referencia = texto(q, "REFERENCIA");
        entrega->Latitude = decimal(numero(q, "LATITUDE"));
        entrega->Longitude = decimal(numero(q, "LONGITUDE"));
        entrega->Cubagem = decimal(0);
        entrega->Endereco = texto(q, "ENDERECO");
        entrega->Bairro = texto(q, "BAIRRO");
        entrega->Cidade = texto(q, "CIDADE");
        entrega->Valor = decimalUmaCasa(numero(q, "VALOR"));
        entrega->Peso = decimalUmaCasa(numero(q, "PESO"));
        valor += numero(q, "VALOR");
        estimativa = maisRecente(estimativa, q.value(QStringLiteral("ESTIMATIVA")));
        montarNotas(*entrega, romaneio, q.value(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")),
                    q.value(QStringLiteral("CODIGO_CLIENTE")));
        entregas.push_back(std::move(entrega));
    }
    // Every delivery expects the trip's latest date.
    for (auto& entrega : entregas) {
        entrega->EstimativaInicio = dataHora(estimativa);
        entrega->EstimativaFim = dataHora(estimativa);
    }
    viagem.Valor = decimalUmaCasa(valor);
    viagem.EstimativaInicio = dataHora(estimativa);
    viagem.EstimativaFim = dataHora(estimativa);
}

QString nomeServico(TServico servico)
{
    return servico == ImportarViagem ? QStringLiteral("ImportarViagem") : QStringLiteral("CancelarViagem");
}

QString textoCampo(const soap::FieldInfo& campo, const soap::TRemotable& objeto)
{
    const QVariant v = campo.value(objeto);
    if (!v.isValid())
        return {};
    switch (campo.kind()) {
    case soap::FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case soap::FieldKind::Decimal:
        return v.value<soap::TXSDecimal>().xsValue();
    case soap::FieldKind::DateTime:
        return v.value<soap::TXSDateTime>().asDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

void SerializarObjetoViagem(pugi::xml_node pai, const soap::TRemotable& objeto, TServico servico, bool resposta)
{
    const QString nome = resposta ? nomeServico(servico) + QStringLiteral("Response")
                                  : soap::RemClassRegistry().xmlTypeOf(objeto).name;
    pugi::xml_node elemento = pai.append_child(xml::toStd(nome).c_str());
    for (const auto& campo : objeto.remotableInfo().fields()) {
        pugi::xml_node filho = elemento.append_child(xml::toStd(campo->name()).c_str());
        if (campo->kind() == soap::FieldKind::Array || campo->kind() == soap::FieldKind::Record) {
            static const QStringList listasDaViagem{"Entregas", "NotasFiscais", "Itens"};
            if (listasDaViagem.contains(campo->name()))
                for (const soap::TRemotable* item : campo->records(objeto))
                    SerializarObjetoViagem(filho, *item, servico, resposta);
            continue;
        }
        const QString valor = textoCampo(*campo, objeto);
        if (!valor.isEmpty())
            filho.text().set(xml::toStd(valor).c_str());
    }
}

void GravarEnvioMonitoramento(const QString& xmlEnvio, const QString& xmlRetorno, qint32 idRetorno, double romaneio)
{
    db::Connection& c = BaseDadosIntegracoes();
    const bool aceito = idRetorno > 0;
    Parametros p{{QStringLiteral("envio"), xmlEnvio}, {QStringLiteral("retorno"), xmlRetorno},
                 {QStringLiteral("romaneio"), romaneio}};
    if (aceito) {
        p.emplace_back(QStringLiteral("data"), DataHoraServidor());
        p.emplace_back(QStringLiteral("usuario"), UsuarioBanco());
        p.emplace_back(QStringLiteral("protocolo"), idRetorno);
    }
    db::Query::run(c,
                   aceito ? QStringLiteral(
                                "UPDATE ZORVA_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :envio, XML_RETORNO_MONITORAMENTO = :retorno,"
                                " STATUS_MONITORAMENTO = 'A', DATA_ENVIO_MONITORAMENTO = :data, USUARIO_ENVIO_MONITORAMENTO = :usuario,"
                                " PROTOCOLO_ENVIO_MONI = :protocolo WHERE SEQUENCIAL_ROMANEIO = :romaneio")
                          : QStringLiteral(
                                "UPDATE ZORVA_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :envio, XML_RETORNO_MONITORAMENTO = :retorno,"
                                " STATUS_MONITORAMENTO = 'P', DATA_ENVIO_MONITORAMENTO = NULL, USUARIO_ENVIO_MONITORAMENTO = NULL,"
                                " PROTOCOLO_ENVIO_MONI = NULL WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
                   p);
}

// A cancellation the service refused leaves the row as it was: the trip is still there.
void GravarCancelamentoMonitoramento(qint32 idRetorno, double romaneio)
{
    if (idRetorno <= 0)
        return;
    db::Query::run(BaseDadosIntegracoes(),
                   QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 'C', DATA_CANCELAMENTO_MONI = :data,"
                                  " USUARIO_CANCELAMENTO_MONI = :usuario WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
                   {{QStringLiteral("data"), DataHoraServidor()},
                    {QStringLiteral("usuario"), UsuarioBanco()},
                    {QStringLiteral("romaneio"), romaneio}});
}

const QString kAjusteEndereco = QStringLiteral("WEB_SERVICE_URL dos parâmetros de monitoramento (ZORVA_VEN.PARAMETROS)");

// A sending whose answer was lost: the request is kept, no answer, and the list stays pending.
void gravarEnvioSemResposta(const QString& xmlEnvio, double romaneio)
{
    try {
        db::Query::run(BaseDadosIntegracoes(),
                       QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :envio, XML_RETORNO_MONITORAMENTO = NULL"
                                      " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND STATUS_MONITORAMENTO = 'P'"),
                       {{QStringLiteral("envio"), xmlEnvio}, {QStringLiteral("romaneio"), romaneio}});
    } catch (const std::exception&) {
        // The message already says what matters; the trace is a help only.
    }
}

QString falha(const std::exception& e, const QString& senha)
{
    return QStringLiteral("Falha no envio do XML. Erro: ") + SemSegredo(QString::fromUtf8(e.what()), senha);
}

class LogisticaIntegrada : public ServicoLogistica {
public:
    void EnviarViagemMonitoramento(double romaneio, double empresa, int& status, QString& mensagem) override
    {
        QString envio, retorno;
        qint32 id = -1;
        zorva::EnviarViagemMonitoramento(envio, retorno, id, mensagem, true, romaneio, empresa);
        status = id;
    }
    void CancelarViagemMonitoramento(const QString& protocolo, double romaneio, double empresa, QString& mensagem,
                                     int& status) override
    {
        QString retorno;
        qint32 id = -1;
        zorva::CancelarViagemMonitoramento(protocolo.toInt(), QString::number(qint64(romaneio)), QString(), mensagem, true,
                                           id, retorno, empresa);
        status = id;
    }
    // Raises the sending's failure, as the screen expects.
    QString EnviarRomaneioSafeTrace(double romaneio, double empresa) override
    {
        QString xml;
        zorva::EnviarRomaneioSafeTrace(xml, true, empresa, romaneio);
        return {};
    }
};

} // namespace

void MontarViagem(Viagem& viagem, double sequencialRomaneio)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlCabecalho));
    q.bind(QStringLiteral("romaneio"), sequencialRomaneio);
    q.exec();
    if (!q.next())
        return;
    viagem.Identificador = texto(q, "SEQUENCIAL_ROMANEIO");
    viagem.IdCliente = 0;
    viagem.IdEmbarcador = 0;
    viagem.IdUnidade = 0;
    viagem.IdCooperativa = 0;
    viagem.CNPJUnidade = texto(q, "CGC");
    viagem.IdTransportadora = q.value(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).toInt();
    viagem.CodigoOrigem = texto(q, "CODIGO_MUNICIPIO_IBGE");
    viagem.Origem = QStringLiteral(" ");
    viagem.CodigoDestino = texto(q, "SEQUENCIAL_REGIAO_VENDA");
    viagem.Destino = texto(q, "NOME_REGIAO");
    viagem.TemperaturaMinima = q.value(QStringLiteral("TEMPERATURA_MINIMA")).toInt();
    viagem.TemperaturaMaxima = q.value(QStringLiteral("TEMPERATURA_MAXIMA")).toInt();
    viagem.Produto = QStringLiteral(" ");
    viagem.Observacoes = QStringLiteral(" ");
    viagem.Motorista = texto(q, "NOME_MOTORISTA");
    viagem.Placa = texto(q, "PLACA_VEICULO");
    viagem.FoneMotorista = texto(q, "FONE_MOTORISTA");
    viagem.Tipo = texto(q, "TIPO_MONITORAMENTO");
    viagem.Peso = decimal(numero(q, "PESO_BRUTO"));
    viagem.Cubagem = decimal(0);
    viagem.ViagemPrioritaria = 0;
    montarEntregas(viagem, sequencialRomaneio);
}

QString GerarXMLViagem(const soap::TRemotable& objeto, const QString& login, const QString& caminho, TServico servico,
                       bool resposta, const QString& ns)
{
    pugi::xml_document documento;
    pugi::xml_node declaracao = documento.append_child(pugi::node_declaration);
    declaracao.append_attribute("version").set_value("1.0");
    declaracao.append_attribute("encoding").set_value("utf-8");
    pugi::xml_node envelope = documento.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap").set_value("schemas.xmlsoap.org/soap/envelope/");
    envelope.append_attribute("xmlns:xsd").set_value("w3.org/2001/XMLSchema");
    envelope.append_attribute("xmlns:xsi").set_value("w3.org/2001/XMLSchema-instance");
    pugi::xml_node corpo = envelope.append_child("Body");
    const QString operacao = nomeServico(servico) + (resposta ? QStringLiteral("Response") : QString());
    pugi::xml_node elemento = corpo.append_child(xml::toStd(operacao).c_str());
    elemento.append_attribute("xmlns").set_value(xml::toStd(ns).c_str());
    elemento.append_child("Login").text().set(xml::toStd(login).c_str());
    // The trace never holds the password.
    elemento.append_child("Senha");
    SerializarObjetoViagem(elemento, objeto, servico, resposta);
    const QString texto = QString::fromUtf8(xml::toUtf8(documento));
    const QFileInfo destino(caminho);
    if (!caminho.isEmpty() && destino.dir().exists()) {
        QFile arquivo(destino.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0
                          ? caminho
                          : QDir(caminho).filePath(QStringLiteral("XMLEnvioViagem.xml")));
        if (arquivo.open(QIODevice::WriteOnly))
            arquivo.write(texto.toUtf8());
    }
    return texto;
}

void EnviarViagemMonitoramento(QString& xmlEnvio, QString& xmlRetorno, qint32& idRetorno, QString& mensagem, bool gravar,
                               double sequencialRomaneio, double codigoEmpresa)
{
    mensagem.clear();
    xmlEnvio.clear();
    xmlRetorno.clear();
    idRetorno = -1;
    ParametrosMonitoramento p;
    bool chamando = false;
    QString identificador;
    try {
        p = lerParametros(codigoEmpresa, mensagem);
        if (!p.ativo)
            return;
        const auto porta = ObterServicoMonitoramento(false, p.url, nullptr);
        porta->httpClient().setSendsCredentials(kAjusteEndereco);
        Viagem viagem;
        MontarViagem(viagem, sequencialRomaneio);
        identificador = viagem.Identificador.value();
        xmlEnvio = GerarXMLViagem(viagem, p.usuario, QString(), ImportarViagem, false, p.url);
        chamando = true;
        const Retorno2 retorno = porta->ImportarViagem(p.usuario, p.senha, viagem);
        chamando = false;
        xmlRetorno = SemSegredo(GerarXMLViagem(retorno, QString(), QString(), ImportarViagem, true, p.url), p.senha);
        idRetorno = retorno.Id;
        mensagem = SemSegredo(QString::number(retorno.Id) + QStringLiteral(" - ") + retorno.Mensagem.value(), p.senha);
        if (gravar)
            GravarEnvioMonitoramento(xmlEnvio, xmlRetorno, idRetorno, sequencialRomaneio);
    } catch (const std::exception& e) {
        mensagem = falha(e, p.senha);
        if (chamando && RespostaPerdida(e)) {
            // The service may hold the trip: the list stays pending with the request it was sent,
            // and the next sending carries the same Identificador, by which the service knows it.
            mensagem += QStringLiteral("\nA resposta não chegou e a viagem pode ter sido criada no serviço: o romaneio continua "
                                       "pendente, e o próximo envio leva o mesmo Identificador (%1), pelo qual o serviço "
                                       "reconhece a viagem que já tem.")
                            .arg(identificador);
            if (gravar)
                gravarEnvioSemResposta(xmlEnvio, sequencialRomaneio);
        }
    }
}

void CancelarViagemMonitoramento(qint32 idViagem, const QString& identificador, const QString& cnpj, QString& mensagem,
                                 bool gravar, qint32& idRetorno, QString& xmlRetorno, double codigoEmpresa)
{
    mensagem.clear();
    xmlRetorno.clear();
    idRetorno = -1;
    ParametrosMonitoramento p;
    bool chamando = false;
    try {
        p = lerParametros(codigoEmpresa, mensagem);
        if (!p.ativo)
            return;
        const auto porta = ObterServicoMonitoramento(false, p.url, nullptr);
        porta->httpClient().setSendsCredentials(kAjusteEndereco);
        chamando = true;
        const Retorno2 retorno = porta->CancelarViagem(p.usuario, p.senha, idViagem, identificador, cnpj, p.codigoCancelamento);
        chamando = false;
        xmlRetorno = SemSegredo(GerarXMLViagem(retorno, QString(), QString(), CancelarViagem, true, p.url), p.senha);
        idRetorno = retorno.Id;
        mensagem = SemSegredo(QString::number(retorno.Id) + QStringLiteral(" - ") + retorno.Mensagem.value(), p.senha);
        if (gravar)
            GravarCancelamentoMonitoramento(idRetorno, identificador.toDouble());
    } catch (const std::exception& e) {
        mensagem = falha(e, p.senha);
        if (chamando && RespostaPerdida(e))
            mensagem += QStringLiteral("\nA resposta não chegou e a viagem pode ter sido cancelada no serviço: o romaneio fica "
                                       "como estava, e o cancelamento pode ser pedido de novo.");
    }
}

void LogMonitoramento(ui::TRichEdit& log, const QString& texto, ui::TColor cor)
{
    log.AddLine(texto, cor, cor != ui::clBlack);
    if (log.isEnabled() && log.isVisible())
        log.setFocus();
    log.repaint();
    ui::ProcessMessages();
}

void RegistraIntegracaoMonitoramento()
{
    RegistraSiviraFullWebService();
    ServicoTela<ServicoLogistica>::Registra([](QWidget*) { return std::make_unique<LogisticaIntegrada>(); });
}

} // namespace zorva
