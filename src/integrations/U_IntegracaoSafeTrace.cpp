/*
 * Builds the traceability tree of a loading list (its orders, their boxes and the carcass quarters
 * behind them), turns it into XML, stores that per list and per order, and hands each order's text
 * to a vendor library loaded at run time. EnviarRomaneioSafeTrace drives this: it reads the
 * company's settings, then for each order rebuilds and saves the tree when needed and sends what
 * is stored. The save must be committed first, because the send reads through a separate
 * connection. A failure during this marks the list "P", records a notification and leaves as
 * ErroSafeTrace.
 */
#include "U_IntegracaoSafeTrace.h"

#include "BaseDadosIntegracoes.h"

#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_FuncoesBD.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <dlfcn.h>

namespace zorva {

namespace {

using Parametros = std::vector<std::pair<QString, QVariant>>;

// Key-list keys of the production tables and of the lots of an order's boxes.
constexpr int kChaveTabelasPcp = 31;
// Needs its own number because both lists are in use at once: montarEntradas looks up the unit
// link through this one while the list of kChaveTabelasPcp is already filled and waiting for the
// main query.
constexpr int kChaveLotesCaixas = 32;

// NULL in INTEGRA_SAFE_TRACE reads as 0, so lerParametros treats it like a company that does not
// take part.
const char* const kSqlParametros =
    "SELECT INTEGRA_SAFE_TRACE, URL_SAFE_TRACE, USUARIO_SAFE_TRACE, SENHA_SAFE_TRACE, DESTINATARIO_SAFE_TRACE,\n"
    "       ID_AUTO_TEXTO_SAFE_TRACE\n"
    "  FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa";

// The orders of a loading list (all of them for order 0) whose own company sends traceability and
// some client of whose head office takes part.
const char* const kSqlPedidos =
    "SELECT p.NUMERO_PEDIDO SEQUENCIAL_PEDIDO, par.DESTINATARIO_SAFE_TRACE, e.SIF\n"
    "  FROM ZORVA_VEN.PEDIDO p\n"
    "  JOIN ZORVA_VEN.PARAMETROS par ON par.CODIGO_EMPRESA = p.CODIGO_EMPRESA\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.CODIGO_EMPRESA = p.CODIGO_EMPRESA\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE\n"
    " WHERE p.SEQUENCIAL_ROMANEIO = :romaneio\n"
    "   AND (:pedido = 0 OR p.NUMERO_PEDIDO = :pedido)\n"
    "   AND NVL(par.INTEGRA_SAFE_TRACE, 0) = 1\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.CLIENTE a WHERE NVL(a.ATIVO_SAFE_TRACE, 0) = 1\n"
    "                  AND NVL(a.CGC_MATRIZ, a.CGC) = NVL(c.CGC_MATRIZ, c.CGC))\n"
    " ORDER BY p.NUMERO_PEDIDO";

// The boxes of an order that has an outgoing invoice, each once (with its lowest invoice number).
const char* const kSqlCaixas =
    "SELECT le.ID_LOTE_ENTRADA, le.ID_TABELA_PCP, p.NUMERO_PEDIDO,\n"
    "       NVL((SELECT MIN(ean.CODIGO_EAN) FROM ZORVA_VEN.PRODUTO_EAN ean WHERE ean.SEQUENCIAL_PRODUTO = pr.SEQUENCIAL_PRODUTO\n"
    "               AND ean.PADRAO = '13' AND ean.CODIGO_EMPRESA = p.CODIGO_EMPRESA), pr.CODIGO_BARRA) CODIGO_PRODUTO,\n"
    "       pr.DESCRICAO NOME_PRODUTO, ipl.PESO, le.NUMERO_CAIXA, le.DATA_PRODUCAO, le.DATA_ABATE, le.CODIGO_SIF,\n"
    "       (SELECT MIN(n.NOTA_SAIDA) FROM ZORVA_MAT.NOTA_SAIDA n WHERE n.NUMERO_PEDIDO = p.NUMERO_PEDIDO) NUMERO_NOTA,\n"
    "       le.ID_PALLET_EXPEDICAO, ZORVA.SO_NUMERO(c.CGC) CNPJ_DESTINO\n"
    "  FROM ZORVA_VEN.PEDIDO p\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE\n"
    "  JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.NUMERO_PEDIDO = p.NUMERO_PEDIDO\n"
    "  JOIN ZORVA_VEN.ITEM_PEDIDO_LOTE ipl ON ipl.SEQUENCIAL_ITEM_PEDIDO = ip.SEQUENCIAL_ITEM_PEDIDO\n"
    "  JOIN ZORVA_PCP.LOTE_ENTRADA le ON le.ID_LOTE_ENTRADA = ipl.ID_LOTE\n"
    "  JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = ip.SEQUENCIAL_PRODUTO\n"
    " WHERE p.NUMERO_PEDIDO = :pedido\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_MAT.NOTA_SAIDA n WHERE n.NUMERO_PEDIDO = p.NUMERO_PEDIDO)\n"
    " ORDER BY ipl.ID_ITEM_PEDIDO_LOTE";

// Slaughter date and SIF of a lot in a database that records no slaughtering: the lot's own date,
// else its production order's (a received lot: the received item's).
const char* const kSqlDataLote =
    "SELECT CASE WHEN le.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN NVL(le.DATA_ABATE, op.DATA_ABATE)\n"
    "            ELSE NVL(le.DATA_ABATE, irp.DATA_ABATE) END DATA_ABATE,\n"
    "       CASE WHEN le.ID_ITEM_RECEPCAO_PRODUTO IS NULL THEN op.SIF ELSE irp.SIF END SIF\n"
    "  FROM ZORVA_PCP.LOTE_ENTRADA le\n"
    "  LEFT JOIN ZORVA_PCP.ORDEM_PRODUCAO op ON op.ID_TABELA_PCP = le.ID_TABELA_PCP\n"
    "  LEFT JOIN ZORVA_VEN.ITEM_RECEPCAO_PRODUTO irp ON irp.ID_ITEM_RECEPCAO_PRODUTO = le.ID_ITEM_RECEPCAO_PRODUTO\n"
    " WHERE le.ID_LOTE_ENTRADA = :lote\n"
    " ORDER BY op.ID_ORDEM_PRODUCAO";

// The links of the units whose company sent raw material that went into the order's boxes.
const char* const kSqlLinks =
    "SELECT u.DBLINK FROM ZORVA.UNIDADE u\n"
    " WHERE u.DBLINK IS NOT NULL\n"
    "   AND u.CODIGO_EMPRESA IN (SELECT cir.CODIGO_EMPRESA_ORIGEM FROM ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO cir\n"
    "                             WHERE cir.ID_LOTE_ENTRADA IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = %1))\n"
    " ORDER BY u.ID_UNIDADE";

// The carcass quarters of the production tables of key 31, from the production table to the
// slaughter, carcass, purchase, property and slaughtering company. %1 follows every table of the
// slaughter side: empty for the local database, "@" + link for raw material of another unit.
const char* const kSqlEntradas =
    "SELECT 1 CODIGO_ARQUIVO, tp.ID_TABELA_PCP NUMERO_PEDIDO, la.DATA DATA_ABATE, la.SEQUENCIA LOTE_ABATE,\n"
    "       ra.SEQUENCIA_ABATE SEQUENCIAL_ABATE_LOTE, ra.SEXO, q.BANDA, ra.NUMERO_DENTES QTDE_DENTES, qc.DESCRICAO ACABAMENTO,\n"
    "       CASE WHEN q.BANDA = 1 THEN cp.PESO1 ELSE cp.PESO2 END PESO_CARCACA_QUENTE,\n"
    "       pd.DATA_MOVIMENTO DATA_DESOSSA, pd.ID_PESAGEM_DESOSSA LOTE_DESOSSA, f.DESCRICAO NOME_QUARTO,\n"
    "       emp.SIF SIF_FRIGORIFICO, emp.RAZAO_SOCIAL RAZAO_SOCIAL_FRIGORIFICO, ZORVA.SO_NUMERO(emp.CGC) CNPJ_FRIGORIFICO,\n"
    "       emp.UF UF_FRIGORIFICO, emp.CIDADE MUNICIPIO_FRIGORIFICO, pr.DESCRICAO NOME_PROPRIEDADE,\n"
    "       CASE WHEN pr.CNPJ_PROPRIEDADE IS NULL THEN en.NOME ELSE pr.DESCRICAO END RAZAO_SOCIAL_PROPRIEDADE,\n"
    "       ZORVA.SO_NUMERO(NVL(pr.CNPJ_PROPRIEDADE, en.CPF_CNPJ)) CNPJ_PROPRIEDADE, ci.UF UF_PROPRIEDADE,\n"
    "       pr.NIRF NIRF_PROPRIEDADE, ci.DESCRICAO MUNICIPIO_PROPRIEDADE, ci.LATITUDE LATITUDE_PROPRIEDADE,\n"
    "       ci.LONGITUDE LONGITUDE_PROPRIEDADE, pr.NUMERO_CAR CAR, pr.ID_PROPRIEDADE_RURAL CODIGO_PROPRIEDADE,\n"
    "       (SELECT MAX(nf.NUMERO_NOTA_FISCAL_PRODUTOR) FROM ZORVA_PEC.NOTA_FISCAL_PRODUTOR%1 nf, ZORVA_PEC.RECEBIMENTO_GADO%1 rg\n"
    "         WHERE rg.ID_RECEBIMENTO_GADO = nf.ID_RECEBIMENTO_GADO AND rg.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) NF_PROPRIEDADE,\n"
    "       (SELECT MAX(g.NUMERO_GTA) FROM ZORVA_PEC.GTA%1 g, ZORVA_PEC.RECEBIMENTO_GADO%1 rg\n"
    "         WHERE rg.ID_RECEBIMENTO_GADO = g.ID_RECEBIMENTO_GADO AND rg.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) GTA,\n"
    "       le.CODIGO_SIF SIF_DESOSSA,\n"
    "       (SELECT MAX(ge.DESCRICAO) FROM ZORVA_PEC.GRUPO_ESPECIE%1 ge, ZORVA_PEC.ESPECIE_GADO%1 eg,\n"
    "               ZORVA_PEC.ITEM_RECEBIMENTO_GADO%1 irg, ZORVA_PEC.RECEBIMENTO_GADO%1 rg\n"
    "         WHERE eg.ID_GRUPO_ESPECIE = ge.ID_GRUPO_ESPECIE AND irg.ID_ESPECIE_GADO = eg.ID_ESPECIE_GADO\n"
    "           AND rg.ID_RECEBIMENTO_GADO = irg.ID_RECEBIMENTO_GADO\n"
    "           AND rg.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) TIPO_PROTEINA\n"
    "  FROM ZORVA_PCP.TABELA_PCP tp\n"
    "  JOIN ZORVA_PCP.FAMILIA f ON f.ID_FAMILIA = tp.ID_FAMILIA\n"
    "  JOIN ZORVA_PCP.ORDEM_PRODUCAO op ON op.ID_TABELA_PCP = tp.ID_TABELA_PCP\n"
    "  JOIN ZORVA_PEC.PESAGEM_DESOSSA pd ON pd.ID_ORDEM_PRODUCAO = op.ID_ORDEM_PRODUCAO\n"
    "  JOIN ZORVA_PCP.LOTE_ENTRADA le ON le.ID_PESAGEM_DESOSSA = pd.ID_PESAGEM_DESOSSA\n"
    "  JOIN ZORVA_PCP.QUARTEIO q ON q.ID_LOTE_ENTRADA = le.ID_LOTE_ENTRADA\n"
    "  JOIN ZORVA_PEC.REGISTRO_ABATE%1 ra ON ra.ID_REGISTRO_ABATE = q.ID_REGISTRO_ABATE\n"
    "  JOIN ZORVA_PEC.CARCACA_PESAGEM%1 cp ON cp.ID_REGISTRO_ABATE = ra.ID_REGISTRO_ABATE\n"
    "  LEFT JOIN ZORVA_PEC.QUALIDADE_CARCACA%1 qc ON qc.ID_QUALIDADE_CARCACA = cp.ID_QUALIDADE_CARCACA\n"
    "  JOIN ZORVA_PEC.LOTE_ABATE%1 la ON la.ID_LOTE_ABATE = ra.ID_LOTE_ABATE\n"
    "  JOIN ZORVA_PEC.ORDEM_COMPRA_GADO%1 oc ON oc.ID_ORDEM_COMPRA_GADO = la.ID_ORDEM_COMPRA_GADO\n"
    "  JOIN ZORVA_PEC.PROPRIEDADE_RURAL%1 pr ON pr.ID_PROPRIEDADE_RURAL = oc.ID_PROPRIEDADE_RURAL\n"
    "  JOIN ZORVA_VEN.ENTIDADE%1 en ON en.ID_ENTIDADE = pr.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIN.CEP%1 cep ON cep.CEP = pr.CEP\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE%1 ci ON ci.ID_CIDADE = NVL(cep.CODIGO_CIDADE, pr.ID_CIDADE)\n"
    "  JOIN ZORVA_FIS.EMPRESA%1 emp ON emp.CODIGO_EMPRESA = ra.CODIGO_EMPRESA\n"
    " WHERE tp.ID_TABELA_PCP IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = %2)";

// Quarters that reached the boxes through an earlier production: the boxes' deboning weighings
// consumed lots (no quarters of their own) of an earlier production table, whose own deboning
// consumed the carcass quarters. The earlier table stands as the order number; the entity is the
// purchase's owner.
const char* const kSqlEntradasIntermediarias =
    "SELECT 1 CODIGO_ARQUIVO, tp2.ID_TABELA_PCP NUMERO_PEDIDO, la.DATA DATA_ABATE, la.SEQUENCIA LOTE_ABATE,\n"
    "       ra.SEQUENCIA_ABATE SEQUENCIAL_ABATE_LOTE, ra.SEXO, q.BANDA, ra.NUMERO_DENTES QTDE_DENTES, qc.DESCRICAO ACABAMENTO,\n"
    "       CASE WHEN q.BANDA = 1 THEN cp.PESO1 ELSE cp.PESO2 END PESO_CARCACA_QUENTE,\n"
    "       pd2.DATA_MOVIMENTO DATA_DESOSSA, pd2.ID_PESAGEM_DESOSSA LOTE_DESOSSA, f.DESCRICAO NOME_QUARTO,\n"
    "       emp.SIF SIF_FRIGORIFICO, emp.RAZAO_SOCIAL RAZAO_SOCIAL_FRIGORIFICO, ZORVA.SO_NUMERO(emp.CGC) CNPJ_FRIGORIFICO,\n"
    "       emp.UF UF_FRIGORIFICO, emp.CIDADE MUNICIPIO_FRIGORIFICO, pr.DESCRICAO NOME_PROPRIEDADE,\n"
    "       CASE WHEN pr.CNPJ_PROPRIEDADE IS NULL THEN en.NOME ELSE pr.DESCRICAO END RAZAO_SOCIAL_PROPRIEDADE,\n"
    "       ZORVA.SO_NUMERO(NVL(pr.CNPJ_PROPRIEDADE, en.CPF_CNPJ)) CNPJ_PROPRIEDADE, ci.UF UF_PROPRIEDADE,\n"
    "       pr.NIRF NIRF_PROPRIEDADE, ci.DESCRICAO MUNICIPIO_PROPRIEDADE, ci.LATITUDE LATITUDE_PROPRIEDADE,\n"
    "       ci.LONGITUDE LONGITUDE_PROPRIEDADE, pr.NUMERO_CAR CAR, pr.ID_PROPRIEDADE_RURAL CODIGO_PROPRIEDADE,\n"
    "       (SELECT MAX(nf.NUMERO_NOTA_FISCAL_PRODUTOR) FROM ZORVA_PEC.NOTA_FISCAL_PRODUTOR nf, ZORVA_PEC.RECEBIMENTO_GADO rg\n"
    "         WHERE rg.ID_RECEBIMENTO_GADO = nf.ID_RECEBIMENTO_GADO AND rg.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) NF_PROPRIEDADE,\n"
    "       (SELECT MAX(g.NUMERO_GTA) FROM ZORVA_PEC.GTA g, ZORVA_PEC.RECEBIMENTO_GADO rg\n"
    "         WHERE rg.ID_RECEBIMENTO_GADO = g.ID_RECEBIMENTO_GADO AND rg.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) GTA,\n"
    "       le1.CODIGO_SIF SIF_DESOSSA,\n"
    "       (SELECT MAX(ge.DESCRICAO) FROM ZORVA_PEC.GRUPO_ESPECIE ge, ZORVA_PEC.ESPECIE_GADO eg,\n"
    "               ZORVA_PEC.ITEM_RECEBIMENTO_GADO irg, ZORVA_PEC.RECEBIMENTO_GADO rg\n"
    "         WHERE eg.ID_GRUPO_ESPECIE = ge.ID_GRUPO_ESPECIE AND irg.ID_ESPECIE_GADO = eg.ID_ESPECIE_GADO\n"
    "           AND rg.ID_RECEBIMENTO_GADO = irg.ID_RECEBIMENTO_GADO\n"
    "           AND rg.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) TIPO_PROTEINA\n"
    "  FROM ZORVA_PCP.TABELA_PCP tp\n"
    "  JOIN ZORVA_PCP.ORDEM_PRODUCAO op ON op.ID_TABELA_PCP = tp.ID_TABELA_PCP\n"
    "  JOIN ZORVA_PEC.PESAGEM_DESOSSA pd ON pd.ID_ORDEM_PRODUCAO = op.ID_ORDEM_PRODUCAO\n"
    "  JOIN ZORVA_PCP.LOTE_ENTRADA le1 ON le1.ID_PESAGEM_DESOSSA = pd.ID_PESAGEM_DESOSSA\n"
    "  JOIN ZORVA_PCP.TABELA_PCP tp2 ON tp2.ID_TABELA_PCP = le1.ID_TABELA_PCP\n"
    "  JOIN ZORVA_PCP.FAMILIA f ON f.ID_FAMILIA = tp2.ID_FAMILIA\n"
    "  JOIN ZORVA_PCP.ORDEM_PRODUCAO op2 ON op2.ID_TABELA_PCP = tp2.ID_TABELA_PCP\n"
    "  JOIN ZORVA_PEC.PESAGEM_DESOSSA pd2 ON pd2.ID_ORDEM_PRODUCAO = op2.ID_ORDEM_PRODUCAO\n"
    "  JOIN ZORVA_PCP.LOTE_ENTRADA le2 ON le2.ID_PESAGEM_DESOSSA = pd2.ID_PESAGEM_DESOSSA\n"
    "  JOIN ZORVA_PCP.QUARTEIO q ON q.ID_LOTE_ENTRADA = le2.ID_LOTE_ENTRADA\n"
    "  JOIN ZORVA_PEC.REGISTRO_ABATE ra ON ra.ID_REGISTRO_ABATE = q.ID_REGISTRO_ABATE\n"
    "  JOIN ZORVA_PEC.CARCACA_PESAGEM cp ON cp.ID_REGISTRO_ABATE = ra.ID_REGISTRO_ABATE\n"
    "  LEFT JOIN ZORVA_PEC.QUALIDADE_CARCACA qc ON qc.ID_QUALIDADE_CARCACA = cp.ID_QUALIDADE_CARCACA\n"
    "  JOIN ZORVA_PEC.LOTE_ABATE la ON la.ID_LOTE_ABATE = ra.ID_LOTE_ABATE\n"
    "  JOIN ZORVA_PEC.ORDEM_COMPRA_GADO oc ON oc.ID_ORDEM_COMPRA_GADO = la.ID_ORDEM_COMPRA_GADO\n"
    "  JOIN ZORVA_PEC.PROPRIEDADE_RURAL pr ON pr.ID_PROPRIEDADE_RURAL = oc.ID_PROPRIEDADE_RURAL\n"
    "  JOIN ZORVA_VEN.ENTIDADE en ON en.ID_ENTIDADE = oc.ID_ENTIDADE_PROPRIETARIO\n"
    "  JOIN ZORVA_FIN.CEP cep ON cep.CEP = pr.CEP\n"
    "  JOIN ZORVA_FIN.CIDADE ci ON ci.ID_CIDADE = cep.CODIGO_CIDADE\n"
    "  JOIN ZORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = ra.CODIGO_EMPRESA\n"
    " WHERE tp.ID_TABELA_PCP IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = %1)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PCP.QUARTEIO q1 WHERE q1.ID_LOTE_ENTRADA = le1.ID_LOTE_ENTRADA)";

// Settings of one company. lerParametros fills them only when the integration is switched on;
// otherwise every field stays empty and the caller must stop at the ativo flag.
struct ParametrosSafeTrace {
    QString url;
    QString usuario;
    QString senha;
    // Receives the failure notification. The XML's emailRetorno does not come from here:
    // GerarDadosSafeTrace reads it again for the company of each order.
    QString destinatario;
    // Key of the AUTO_TEXTO row used as notification template. It is not checked when read, so it
    // may be null; NotificarFalhaSafeTrace then falls back to its built-in texts.
    QVariant idAutoTexto;
};

// NULL and empty text come out the same, so callers test only isEmpty() and the XML shows an empty
// element for both.
QString texto(const db::Query& q, const char* coluna)
{
    const QVariant v = q.value(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}

// Strict on purpose of the target fields, which are numeric: empty text is an error too, so a
// missing CNPJ or product code stops the whole tree instead of going out as 0. The 64 bits are
// needed because a CNPJ has 14 digits.
qint64 inteiro64(const QString& valor)
{
    bool ok = false;
    const qint64 n = valor.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(("'" + valor + "' is not a valid integer value").toStdString());
    return n;
}

// A number as the database's "9G990D000": three decimals, "." for decimals and "," between thousands.
QString pesoTexto(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    const double v = valor.toDouble();
    // The integer part is cut from the value plus half a thousandth so that it agrees with the
    // fraction, which is rounded to three decimals on its own. For 0.9996 the floor of 1.0001
    // gives 1 and the rounded text 1.000 gives "000", so the result is "1.000"; a plain floor
    // would give "0.000".
    QString inteiro = QString::number(qint64(std::floor(std::abs(v) + 0.0005)));
    const QString fracao = QString::number(std::abs(v), 'f', 3).section(u'.', 1);
    // Works from the right so that positions still to be visited are not shifted by a comma
    // already inserted. "1234567" gets one at 4, then one at 1, and becomes "1,234,567"; three
    // digits or fewer get none.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u',');
    return (v < 0 ? QStringLiteral("-") : QString()) + inteiro + u'.' + fracao;
}

// The service reads the mark " UTC" as such: the database keeps local time.
QString dataUtc(const QVariant& valor, bool comHora)
{
    // An invalid or NULL date gives empty text without the UTC mark, so the field becomes an empty
    // element.
    const QDateTime data = DataDaConsulta(valor);
    if (!data.isValid())
        return {};
    // The conversion comes before the formatting, so the form without time holds the UTC day, not
    // the local one. Local midnight at UTC-3 is 03:00 UTC of the same day, while 22:00 there
    // already falls on the next day.
    return data.toUTC().toString(comHora ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(" UTC");
}

// Replaces the list under this key. Clearing first matters because montarEntradas clears its lists
// only when it reaches its end, so a run that threw may have left values behind. Repeated values
// do no harm to the queries here, which use the list only inside IN.
void gravarChaves(int chave, const QList<QVariant>& valores)
{
    LimpaClausulaIn(chave);
    for (const QVariant& v : valores)
        GravaClausulaIn(chave, v);
}

// The link of the raw material's unit, checked against the links this database has attached:
// its name goes into the SQL text.
QString linkDaUnidade(db::Connection& c, const QString& link)
{
    // A link name cannot be a bind value, so it must look like a plain identifier: UNIDADE_02
    // passes, while a name with a dot, a space or a leading digit is refused. Passing the pattern
    // is not enough; the connection must also know the link.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!nome.match(link).hasMatch() || !c.hasLink(link))
        throw std::runtime_error(QStringLiteral("O link de banco de dados \"%1\" da unidade de origem não está disponível.")
                                     .arg(link)
                                     .toStdString());
    return link;
}

// Maps one row of the joined quarter queries. It reads by column name, so both kSqlEntradas and
// kSqlEntradasIntermediarias have to keep the same aliases. TIPO_PROTEINA is left to
// montarEntradas, since it belongs to the order and not to the quarter.
std::unique_ptr<entrada> lerEntrada(const db::Query& q)
{
    auto e = std::make_unique<entrada>();
    e->numeroPedido = texto(q, "NUMERO_PEDIDO");
    e->dataAbate = dataUtc(q.value(QStringLiteral("DATA_ABATE")), true);
    e->loteAbate = texto(q, "LOTE_ABATE");
    e->sequencialAbateLote = texto(q, "SEQUENCIAL_ABATE_LOTE");
    e->sexo = texto(q, "SEXO");
    e->idBanda = texto(q, "BANDA");
    // NULL becomes 0 here, unlike the text fields, which become empty.
    e->qtdeDentes = q.value(QStringLiteral("QTDE_DENTES")).toInt();
    e->acabamento = texto(q, "ACABAMENTO");
    e->pesoCarcacaQuente = pesoTexto(q.value(QStringLiteral("PESO_CARCACA_QUENTE")));
    e->dataDesossa = dataUtc(q.value(QStringLiteral("DATA_DESOSSA")), true);
    // The member carries the underscore because loteDesossa is also the name of a type, the one
    // montarCaixas creates for a box.
    e->loteDesossa_ = texto(q, "LOTE_DESOSSA");
    e->nomeQuarto = texto(q, "NOME_QUARTO");
    e->sifFrigorifico = texto(q, "SIF_FRIGORIFICO");
    e->razaosocialFrigorifico = texto(q, "RAZAO_SOCIAL_FRIGORIFICO");
    // Throws when the slaughtering company has no CNPJ, which ends the building of the whole tree;
    // the same holds for the property's number below.
    e->cnpjFrigorifico = inteiro64(texto(q, "CNPJ_FRIGORIFICO"));
    e->ufFrigorifico = texto(q, "UF_FRIGORIFICO");
    e->municipioFrigorifico = texto(q, "MUNICIPIO_FRIGORIFICO");
    e->nomePropriedade = texto(q, "NOME_PROPRIEDADE");
    e->razaoSocialPropriedade = texto(q, "RAZAO_SOCIAL_PROPRIEDADE");
    e->cnpjPropriedade = inteiro64(texto(q, "CNPJ_PROPRIEDADE"));
    e->ufPropriedade = texto(q, "UF_PROPRIEDADE");
    e->nirfPropriedade = texto(q, "NIRF_PROPRIEDADE");
    e->municipioPropriedade = texto(q, "MUNICIPIO_PROPRIEDADE");
    e->latitudePropriedade = texto(q, "LATITUDE_PROPRIEDADE");
    e->longitudePropriedade = texto(q, "LONGITUDE_PROPRIEDADE");
    e->CAR = texto(q, "CAR");
    e->codPropriedade = texto(q, "CODIGO_PROPRIEDADE");
    e->nfPropriedade = texto(q, "NF_PROPRIEDADE");
    e->GTA = texto(q, "GTA");
    e->sifDesossa = texto(q, "SIF_DESOSSA");
    return e;
}

// Equal rows of the local and the remote part are listed once.
QString chaveEntrada(const entrada& e)
{
    QStringList partes;
    for (const auto& campo : e.remotableInfo().fields())
        partes << campo->value(e).toString();
    // The separator keeps neighbouring fields apart: without it "1" followed by "23" would equal
    // "12" followed by "3".
    return partes.join(QChar(0x1f));
}

// Fills the order's quarters from up to three sources joined in one query: the local slaughter
// tables, the same tables over another unit's link, and the quarters that came through an earlier
// production. The two key lists pass the ids of the order's boxes to the SQL, so each must be
// filled before the statement that reads it runs.
void montarEntradas(pedido& p, const QList<QVariant>& tabelas, const QList<QVariant>& lotes)
{
    db::Connection& c = BaseDadosIntegracoes();
    gravarChaves(kChaveTabelasPcp, tabelas);
    // QString::arg replaces all occurrences of the lowest marker left. The first call therefore
    // empties every %1, which means local tables, and the second puts 31 into %2. Swapping the
    // calls would write the key behind the table names.
    QStringList partes{QString::fromLatin1(kSqlEntradas).arg(QString()).arg(kChaveTabelasPcp)};
    // Has to come before the link lookup, whose SQL finds the sending companies through these
    // lots.
    gravarChaves(kChaveLotesCaixas, lotes);
    const QVariant link = db::Query::scalar(c, QString::fromLatin1(kSqlLinks).arg(kChaveLotesCaixas));
    // Without a link no remote part is added. With one, the slaughter side is read as TABLE@LINK,
    // while the production tables, which carry no %1, stay local.
    if (!link.isNull())
        partes << QString::fromLatin1(kSqlEntradas).arg(QLatin1Char('@') + linkDaUnidade(c, link.toString())).arg(kChaveTabelasPcp);
    // This text has a single marker, the key, so its slaughter tables are read from the local
    // database only.
    partes << QString::fromLatin1(kSqlEntradasIntermediarias).arg(kChaveTabelasPcp);
    // The parts can be joined only because their SELECT lists have the same columns in the same
    // order; a column added to one must be added to the other at the same place. UNION ALL keeps
    // equal rows, which the loop below then drops.
    db::Query q(c, partes.join(QStringLiteral("\nUNION ALL\n")));
    q.exec();
    auto& entradas = p.entradas.edit();
    QSet<QString> vistas;
    while (q.next()) {
        auto e = lerEntrada(q);
        // The first of several equal rows is kept. A repeated row is skipped before TIPO_PROTEINA
        // is read, so it does not touch the order either.
        if (vistas.contains(chaveEntrada(*e)))
            continue;
        vistas.insert(chaveEntrada(*e));
        // The order has one protein type but the query returns one per quarter, so the last
        // distinct row decides.
        p.tipoProteina = texto(q, "TIPO_PROTEINA");
        entradas.push_back(std::move(e));
    }
    // Cleared after the loop, not right after exec(), so that the lists still exist while rows are
    // being fetched.
    LimpaClausulaIn(kChaveTabelasPcp);
    LimpaClausulaIn(kChaveLotesCaixas);
}

// Reads the boxes of one order, then passes their production tables and lots on to montarEntradas.
// An order without an outgoing invoice yields no rows, so it stays in the tree with neither boxes
// nor quarters.
void montarCaixas(pedido& p, double sequencialPedido)
{
    db::Connection& c = BaseDadosIntegracoes();
    // An empty slaughter register means this database records no slaughtering, so the dates and
    // SIF of each box must come from kSqlDataLote. It is asked once per order, before the box
    // loop.
    const bool semRegistroAbate = db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_PEC.REGISTRO_ABATE")).toInt() == 0;
    db::Query q(c, QString::fromLatin1(kSqlCaixas));
    q.bind(QStringLiteral("pedido"), sequencialPedido);
    q.exec();
    auto& caixas = p.caixas.edit();
    QList<QVariant> tabelas;
    QList<QVariant> lotes;
    while (q.next()) {
        auto cx = std::make_unique<caixa>();
        cx->numeroPedido = texto(q, "NUMERO_PEDIDO").left(10);
        // Cut to 13 characters before the conversion, the length of an EAN-13. The SQL prefers the
        // product's lowest EAN of that standard and falls back to its bar code; if both are
        // missing, the conversion throws.
        cx->codigoProduto = inteiro64(texto(q, "CODIGO_PRODUTO").left(13));
        cx->nomeProduto = texto(q, "NOME_PRODUTO").left(25);
        cx->pesoLiquidoProduto = pesoTexto(q.value(QStringLiteral("PESO")));
        cx->idCaixa = texto(q, "NUMERO_CAIXA").left(15);
        cx->dataDesossa = dataUtc(q.value(QStringLiteral("DATA_PRODUCAO")), true);
        cx->loteDesossa_ = std::make_unique<loteDesossa>();
        // Only the day is sent for the slaughter date, while the deboning date above keeps its
        // time.
        cx->loteDesossa_->inter = dataUtc(q.value(QStringLiteral("DATA_ABATE")), false);
        cx->sifFrigorifico = texto(q, "CODIGO_SIF");
        // Overrides the two values just set. When the lot is not found they become empty rather
        // than keeping what the box query gave.
        if (semRegistroAbate) {
            db::Query datas(c, QString::fromLatin1(kSqlDataLote));
            datas.bind(QStringLiteral("lote"), q.value(QStringLiteral("ID_LOTE_ENTRADA")));
            datas.exec();
            // A production table may have several production orders and so several rows; only the
            // first is used, the one with the lowest ID_ORDEM_PRODUCAO.
            const bool achou = datas.next();
            cx->loteDesossa_->inter = achou ? dataUtc(datas.value(QStringLiteral("DATA_ABATE")), false) : QString();
            cx->sifFrigorifico = achou ? texto(datas, "SIF") : QString();
        }
        cx->numeroNota = texto(q, "NUMERO_NOTA");
        cx->palete = texto(q, "ID_PALLET_EXPEDICAO");
        cx->cnpjDestino = inteiro64(texto(q, "CNPJ_DESTINO"));
        // One entry per box, so boxes of the same production table repeat its id. Both lists are
        // collected here because the quarters are looked up once for the whole order, not box by
        // box.
        tabelas << q.value(QStringLiteral("ID_TABELA_PCP"));
        lotes << q.value(QStringLiteral("ID_LOTE_ENTRADA"));
        caixas.push_back(std::move(cx));
    }
    // With no boxes there are no keys to search by, and the quarter query is skipped.
    if (!caixas.empty())
        montarEntradas(p, tabelas, lotes);
}

// Covers element content only, which is all the XML here has: no attributes are written, so quotes
// can stay.
QString escapa(const QString& texto)
{
    QString r = texto;
    // The ampersand must go first. "a<b" becomes "a&lt;b"; replacing "<" before "&" would turn
    // that into "a&amp;lt;b".
    return r.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
}

// Does not escape its content, because that may already be markup built by SerializarObjeto. Plain
// values have to go through escapa first.
QString elemento(const QString& nome, const QString& conteudo)
{
    return conteudo.isEmpty() ? u'<' + nome + QStringLiteral("/>") : u'<' + nome + u'>' + conteudo + QStringLiteral("</") + nome + u'>';
}

// Walks the registered fields in their order and calls itself for nested objects. The element
// around the result is named by the object's class, while the ones inside are named by the fields.
QString SerializarObjeto(const soap::TRemotable& objeto)
{
    QString conteudo;
    for (const auto& campo : objeto.remotableInfo().fields()) {
        switch (campo->kind()) {
        // The field's element wraps the items and each item brings its own class element inside
        // it. A list without items still leaves the empty field element.
        case soap::FieldKind::Array: {
            QString itens;
            for (const soap::TRemotable* item : campo->records(objeto))
                itens += SerializarObjeto(*item);
            conteudo += elemento(campo->name(), itens);
            break;
        }
        case soap::FieldKind::Record: {
            // The box's lot is written in its place: one loteDesossa element.
            const std::vector<const soap::TRemotable*> lote = campo->records(objeto);
            // A present record is written without the field's name around it, since its class
            // element already stands for it. Only a missing one falls back to an empty element
            // with the field's name.
            conteudo += lote.empty() ? elemento(campo->name(), QString()) : SerializarObjeto(*lote.front());
            break;
        }
        default:
            conteudo += elemento(campo->name(), escapa(campo->value(objeto).toString()));
        }
    }
    return elemento(NomeClasseSafeTrace(objeto), conteudo);
}

// Returns the settings, with ativo telling whether they may be used. Missing ones raise
// ErroSafeTrace only for a company that takes part; for others, or when the company has no row,
// the function returns before the checks.
ParametrosSafeTrace lerParametros(double codigoEmpresa, bool& ativo)
{
    ParametrosSafeTrace p;
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlParametros));
    q.bind(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.exec();
    // next() has to come first: the column may be read only once there is a row, and && stops when
    // there is none.
    ativo = q.next() && q.value(QStringLiteral("INTEGRA_SAFE_TRACE")).toInt() == 1;
    if (!ativo)
        return p;
    p.url = texto(q, "URL_SAFE_TRACE");
    p.usuario = texto(q, "USUARIO_SAFE_TRACE").trimmed();
    p.senha = texto(q, "SENHA_SAFE_TRACE").trimmed();
    p.destinatario = texto(q, "DESTINATARIO_SAFE_TRACE");
    p.idAutoTexto = q.value(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE"));
    if (p.url.isEmpty())
        throw ErroSafeTrace("URL do webservice não está parametrizado!");
    if (texto(q, "USUARIO_SAFE_TRACE").isEmpty())
        throw ErroSafeTrace("O Usuário do webservice não está parametrizado!");
    if (texto(q, "SENHA_SAFE_TRACE").isEmpty())
        throw ErroSafeTrace("A Senha do webservice não está parametrizado!");
    if (p.destinatario.isEmpty())
        throw ErroSafeTrace("O email do destinatário de Notificação em caso de falha de envio/estrutura não está parametrizado!");
    return p;
}

// One row per loading list and per order: updated when it exists, inserted otherwise.
void gravarLinha(db::Connection& c, const char* tabela, const char* chave, const char* id, const char* sequencia,
                 const QVariant& valorChave, const QString& xml)
{
    const QString t = QString::fromLatin1(tabela);
    const Parametros p{{QStringLiteral("xml"), xml}, {QStringLiteral("chave"), valorChave}};
    // The update is tried first and its row count tells whether the row exists. It renews the XML
    // and the generation stamp but leaves SITUACAO alone. Table and column names are put into the
    // text because they cannot be bound; they come from the literals in GravarXMLSafeTrace, while
    // the values are bound.
    if (db::Query::run(c, QStringLiteral("UPDATE %1 SET XML_REMESSA = :xml, DATA_GERACAO = SYSDATE, USUARIO_GERACAO = USER "
                                         "WHERE %2 = :chave").arg(t, QLatin1String(chave)),
                       p) > 0)
        return;
    // A new loading list stays pending until every order was sent.
    db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2, %3, XML_REMESSA, DATA_GERACAO, USUARIO_GERACAO, SITUACAO, ENVIADO_MANUAL) "
                                     "VALUES (%4.NEXTVAL, :chave, :xml, SYSDATE, USER, :situacao, 0)")
                          .arg(t, QLatin1String(id), QLatin1String(chave), QLatin1String(sequencia)),
                   {{QStringLiteral("xml"), xml}, {QStringLiteral("chave"), valorChave},
                    {QStringLiteral("situacao"), QString::fromLatin1(std::string_view(tabela).ends_with("PEDIDO") ? "E" : "P")}});
}

// The tree's XML, in one unit of work: a failure leaves no half-stored tree for the next run.
void GravarXMLSafeTrace(const romaneio& arvore, double sequencialRomaneio)
{
    QString xmlRomaneio;
    std::vector<std::pair<QString, QString>> xmlPedidos;
    // Everything is serialized before the transaction opens, so an error in the data is reported
    // as such and has written nothing. The list and each of its orders get separate texts.
    try {
        xmlRomaneio = GerarXMLSafeTrace(arvore);
        for (const auto& p : arvore.pedidos.value())
            xmlPedidos.emplace_back(p->numeroPedido, GerarXMLSafeTrace(*p));
    } catch (const std::exception& e) {
        throw std::runtime_error(("Erro na gravação do XML de Integração Safe Trace - Serialização dos dados - "
                                  + QString::fromUtf8(e.what())).toStdString());
    }
    db::Connection& c = BaseDadosIntegracoes();
    try {
        db::TransactionGuard transacao(c);
        gravarLinha(c, "ZORVA_VEN.SAFETRACE", "SEQUENCIAL_ROMANEIO", "ID_SAFETRACE", "ZORVA_VEN.SQ_SAFETRACE",
                    sequencialRomaneio, xmlRomaneio);
        // The order number is stored as text, and EnviarXMLSafeTrace compares it as text through
        // TO_CHAR when it reads the row back.
        for (const auto& [numero, xml] : xmlPedidos)
            gravarLinha(c, "ZORVA_VEN.SAFETRACE_PEDIDO", "SEQUENCIAL_PEDIDO", "ID_SAFETRACE_PEDIDO",
                        "ZORVA_VEN.SQ_SAFETRACE_PEDIDO", numero, xml);
        transacao.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(("Erro na gravação do XML de Integração Safe Trace " + QString::fromUtf8(e.what())).toStdString());
    }
}

// Windows-1252, the vendor library's code page; what it cannot hold becomes "?".
QByteArray paraCp1252(const QString& texto)
{
    // Position i stands for byte 0x80 + i, the range where Windows-1252 differs from Latin-1; a 0
    // marks a byte the code page leaves undefined. The euro sign is at 0 and becomes 0x80, the
    // trade mark sign 0x2122 is at 25 and becomes 0x99.
    static const char16_t altos[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                       0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        // ASCII and 0xA0 to 0xFF have the same number in both encodings and are copied. The
        // control codes 0x80 to 0x9F are left out, so they end as "?". A character outside the
        // basic plane is two QChars and gives two "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(char(u));
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (altos[i] == u && u != 0)
                c = char(0x80 + i);
        r.append(c);
    }
    return r;
}

// Reads up to the terminating zero, so the pointer must not be null; ChamarDLLSafeTrace checks
// that. Undefined bytes keep their own number here, so the pair is not an exact inverse: byte 0x81
// is read as U+0081, which paraCp1252 would write as "?".
QString deCp1252(const char* texto)
{
    static const char16_t altos[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                       0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    QString r;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p)
        r.append(*p >= 0x80 && *p < 0xA0 ? QChar(altos[*p - 0x80]) : QChar(*p));
    return r;
}

QString caminhoBiblioteca()
{
    // A non-empty environment variable wins over the application's folder and is used as it
    // stands, as the full path of the library.
    const QString configurado = qEnvironmentVariable("ZORVA_SAFETRACE_BIBLIOTECA");
    if (!configurado.isEmpty())
        return configurado;
    // applicationDirPath needs an application object. Without one the folder comes from the link
    // to the running program, with the last part cut off: "/opt/zorva/app" gives "/opt/zorva".
    const QString pasta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2);
    return pasta + QStringLiteral("/DLLSafeTrace.so");
}

// Loads the library, calls its one function and unloads it again, on every call. Returns the
// answer as text, empty when the library gives a null pointer. Each failure comes out as
// std::runtime_error.
QString ChamarDLLSafeTrace(const QString& url, const QString& xml, const QString& usuario, const QString& senha)
{
    const QString caminho = caminhoBiblioteca();
    try {
        if (!QFileInfo::exists(caminho))
            throw std::runtime_error("DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique.");
        // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, instead of
        // in the middle of the call. RTLD_LOCAL keeps the library's symbols from serving libraries
        // loaded later.
        void* biblioteca = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!biblioteca)
            throw std::runtime_error(dlerror());
        // Unloads the library however the block is left, by return or by exception.
        struct Libera {
            void* b;
            ~Libera() { dlclose(b); }
        } libera{biblioteca};
        using EnvioXML = const char* (*)(const char*, const char*, const char*, const char*);
        // dlsym returns an untyped pointer, so nothing checks this signature against the library.
        // The four arguments go in the order URL, XML, user, password, as zero-terminated
        // Windows-1252.
        const auto envioXML = reinterpret_cast<EnvioXML>(dlsym(biblioteca, "envioXML"));
        if (!envioXML)
            throw std::runtime_error("envioXML não encontrada na DLLSafeTrace.");
        const char* resposta = envioXML(paraCp1252(url).constData(), paraCp1252(xml).constData(),
                                        paraCp1252(usuario).constData(), paraCp1252(senha).constData());
        // The answer is copied into a QString before libera unloads the library, as its text may
        // lie in the library's own memory.
        return resposta ? deCp1252(resposta) : QString();
    } catch (const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        // The missing-file error is recognized by the start of its text and passed on unchanged,
        // since no communication took place. Changing the wording above means changing it here
        // too. Other errors get the prefix and go through SemSegredo together with the password.
        if (mensagem.startsWith(QStringLiteral("DLLSafeTrace não localizada")))
            throw;
        throw std::runtime_error(("Falha na comunicação com o WebService Safe Trace " + SemSegredo(mensagem, senha)).toStdString());
    }
}

// The stored XML of the order, read on a connection of its own, handed to the vendor library.
QString EnviarXMLSafeTrace(const ParametrosSafeTrace& p, double sequencialRomaneio, const QString& sequencialPedido,
                           QString& ultimaResposta)
{
    if (!DataModule_Library)
        throw db::DbError(QStringLiteral("A conexão \"Data_Base\" não está aberta."));
    std::unique_ptr<db::Connection> c = DataModule_Library->AbreConexaoPropria(QStringLiteral("SafeTrace"));
    db::Query q(*c, QStringLiteral("SELECT sp.SEQUENCIAL_PEDIDO, sp.XML_REMESSA FROM ZORVA_VEN.SAFETRACE_PEDIDO sp\n"
                                   "  JOIN ZORVA_VEN.PEDIDO p ON TO_CHAR(p.NUMERO_PEDIDO) = sp.SEQUENCIAL_PEDIDO\n"
                                   "  JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE\n"
                                   " WHERE sp.SEQUENCIAL_PEDIDO = :pedido AND p.SEQUENCIAL_ROMANEIO = :romaneio\n"
                                   "   AND NVL(c.ATIVO_SAFE_TRACE, 0) = 1 AND sp.XML_REMESSA IS NOT NULL"));
    q.bind(QStringLiteral("pedido"), sequencialPedido);
    q.bind(QStringLiteral("romaneio"), sequencialRomaneio);
    q.exec();
    QStringList respostas;
    while (q.next()) {
        // Brings the line ends to CRLF whatever was stored. "\r\n" stands first in the pattern so
        // that no lone CR stays on a line. A final line break yields an empty last piece, which is
        // dropped because the join adds exactly one break at the end.
        QStringList linhas = texto(q, "XML_REMESSA").split(QRegularExpression(QStringLiteral("\r\n|\n")));
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        const QString xml = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        ultimaResposta = ChamarDLLSafeTrace(p.url, xml, p.usuario, p.senha);
        // An empty answer proves nothing was accepted.
        if (ultimaResposta.trimmed().isEmpty())
            throw std::runtime_error("O WebService Safe Trace não respondeu ao envio.");
        respostas << ultimaResposta;
    }
    return respostas.join(QStringLiteral(", "));
}

// "E" also stamps when and by whom the list was sent; another status changes nothing but SITUACAO,
// so an earlier stamp stays. A list without a row in SAFETRACE is left without one.
void AtualizarSituacaoSafeTrace(const QString& situacao, double sequencialRomaneio)
{
    db::Query::run(BaseDadosIntegracoes(),
                   situacao == QLatin1String("E")
                       ? QStringLiteral("UPDATE ZORVA_VEN.SAFETRACE SET SITUACAO = :situacao, DATA_ENVIO = SYSDATE, "
                                        "USUARIO_ENVIO = USER WHERE SEQUENCIAL_ROMANEIO = :romaneio")
                       : QStringLiteral("UPDATE ZORVA_VEN.SAFETRACE SET SITUACAO = :situacao WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
                   {{QStringLiteral("situacao"), situacao}, {QStringLiteral("romaneio"), sequencialRomaneio}});
}

// Records a failure as a NOTIFICACAO row with ENVIADO 0; nothing is mailed here. Sender, subject
// and message come from the template when there is one.
void NotificarFalhaSafeTrace(const QString& destinatario, const QString& resposta, double sequencialRomaneio,
                             const QVariant& idAutoTexto, double codigoEmpresa)
{
    db::Connection& c = BaseDadosIntegracoes();
    db::Query modelo(c, QStringLiteral("SELECT pn.REMETENTE_DEFAULT, pn.ID_PROCESSO_NOTIFICACAO, a.ASSUNTO, a.MENSAGEM\n"
                                       "  FROM ZORVA.AUTO_TEXTO a JOIN ZORVA.PROCESSO_NOTIFICACAO pn\n"
                                       "    ON pn.ID_PROCESSO_NOTIFICACAO = a.ID_PROCESSO_NOTIFICACAO\n"
                                       " WHERE a.ID_AUTO_TEXTO = :id"));
    modelo.bind(QStringLiteral("id"), idAutoTexto);
    modelo.exec();
    const bool temModelo = modelo.next();
    const QString remetente = temModelo ? texto(modelo, "REMETENTE_DEFAULT") : QString();
    const qint64 processo = temModelo ? modelo.value(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).toLongLong() : 0;
    QString assunto = temModelo ? texto(modelo, "ASSUNTO") : QString();
    QString mensagem = temModelo ? texto(modelo, "MENSAGEM") : QString();
    const QVariant chave = db::Query::scalar(c, QStringLiteral("SELECT ID_SAFETRACE FROM ZORVA_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = :r"),
                                             {{QStringLiteral("r"), sequencialRomaneio}});
    // The default must be in place before the replacement below, since it contains the placeholder
    // as well.
    if (mensagem.isEmpty())
        mensagem = QStringLiteral("Falha ao enviar o XML de Integração Safe Trace para o romanenio <SEQUENCIAL_ROMANEIO>.");
    mensagem += resposta;
    // The cast to an integer matters: QString::number of a double keeps six significant digits, so
    // list 1234567 would appear as "1.23457e+06".
    mensagem.replace(QStringLiteral("<SEQUENCIAL_ROMANEIO>"), QString::number(qint64(sequencialRomaneio)), Qt::CaseInsensitive);
    if (assunto.isEmpty())
        assunto = QStringLiteral("Falha envio/estrutura Integração Safe Trace");
    const qint64 id = ProximoValorSequencia(QStringLiteral("ZORVA.SQ_NOTIFICACAO"));
    try {
        db::TransactionGuard transacao(c);
        db::Query::run(c, QStringLiteral(
            "INSERT INTO ZORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, REMETENTE,"
            " DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA) VALUES (:id, :processo, TRUNC(SYSDATE),"
            " TRIM(USER), 'E', :remetente, :destinatario, :assunto, :mensagem, 0, 'ZORVA_VEN.SAFETRACE', :chave, :empresa)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("processo"), processo}, {QStringLiteral("remetente"), remetente},
             {QStringLiteral("destinatario"), destinatario}, {QStringLiteral("assunto"), assunto},
             {QStringLiteral("mensagem"), mensagem}, {QStringLiteral("chave"), chave.isNull() ? QVariant(0) : chave},
             {QStringLiteral("empresa"), codigoEmpresa}});
        transacao.commit();
    } catch (const std::exception& e) {
        // Shown to the user instead of thrown, so that a failed insert does not take the place of
        // the sending error EnviarRomaneioSafeTrace is about to raise.
        ui::MessageDlg(QStringLiteral("Erro ao gerar Notificação. Erro: ") + QString::fromUtf8(e.what()), ui::mtError, ui::mbOK);
    }
}

} // namespace

// Order 0 takes all orders of the list that kSqlPedidos accepts, another number just that one. The
// tree belongs to the caller and may have no orders. An error in one order drops the whole tree
// and is rethrown with a common prefix.
std::unique_ptr<romaneio> GerarDadosSafeTrace(double sequencialPedido, double sequencialRomaneio)
{
    try {
        auto arvore = std::make_unique<romaneio>();
        db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlPedidos));
        q.bind(QStringLiteral("romaneio"), sequencialRomaneio);
        q.bind(QStringLiteral("pedido"), sequencialPedido);
        q.exec();
        auto& pedidos = arvore->pedidos.edit();
        while (q.next()) {
            auto p = std::make_unique<pedido>();
            p->numeroPedido = texto(q, "SEQUENCIAL_PEDIDO");
            p->emailRetorno = texto(q, "DESTINATARIO_SAFE_TRACE");
            p->sifFrigorifico = texto(q, "SIF");
            // Fills the boxes and, through them, the quarters before the order is moved into the
            // tree.
            montarCaixas(*p, q.value(QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble());
            pedidos.push_back(std::move(p));
        }
        return arvore;
    } catch (const std::exception& e) {
        throw std::runtime_error(("Erro na geração dos dados de Integração Safe Trace: " + QString::fromUtf8(e.what())).toStdString());
    }
}

QString GerarXMLSafeTrace(const soap::TRemotable& objeto)
{
    QString corpo = QStringLiteral("<Envelope><Body>") + SerializarObjeto(objeto) + QStringLiteral("</Body></Envelope>");
    // The longer patterns must come first. For a romaneio they remove the envelope together with
    // the root element, leaving its content; the shorter ones would leave the root standing. For
    // an order the first two are not found and the last two remove just the envelope, so its own
    // element stays. Field values cannot match, as escapa has encoded their "<".
    for (const char* envoltorio : {"<Envelope><Body><romaneio>", "</romaneio></Body></Envelope>", "<Envelope><Body>",
                                   "</Body></Envelope>"}) {
        const qsizetype onde = corpo.indexOf(QLatin1String(envoltorio));
        if (onde >= 0)
            corpo.remove(onde, qsizetype(std::strlen(envoltorio)));
    }
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n") + corpo + QStringLiteral("\r\n");
}

// A non-empty xml means that stored texts may be sent as they are; an empty one makes every
// order's tree be built again. The parameter may be cleared here but is not filled. A company that
// does not take part returns at once without error.
void EnviarRomaneioSafeTrace(QString& xml, bool gravar, double codigoEmpresa, double sequencialRomaneio)
{
    bool ativo = false;
    // Stands outside the try block: missing settings reach the caller directly, with no change of
    // status and no notification, for which the recipient might be the very thing missing.
    const ParametrosSafeTrace p = lerParametros(codigoEmpresa, ativo);
    if (!ativo)
        return;
    QString resposta;
    try {
        db::Query lista(BaseDadosIntegracoes(), QString::fromLatin1(kSqlPedidos));
        lista.bind(QStringLiteral("romaneio"), sequencialRomaneio);
        lista.bind(QStringLiteral("pedido"), 0);
        lista.exec();
        QStringList pedidos;
        while (lista.next())
            pedidos << texto(lista, "SEQUENCIAL_PEDIDO");
        for (const QString& numero : pedidos) {
            // Counts 1 when the order's own client is active and no XML is stored for the order
            // yet, else 0.
            const QVariant pendente = db::Query::scalar(
                BaseDadosIntegracoes(),
                QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO p JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE\n"
                               " WHERE p.NUMERO_PEDIDO = :pedido AND NVL(c.ATIVO_SAFE_TRACE, 0) = 1\n"
                               "   AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.SAFETRACE_PEDIDO sp\n"
                               "                    WHERE sp.SEQUENCIAL_PEDIDO = :pedido AND sp.XML_REMESSA IS NOT NULL)"),
                {{QStringLiteral("pedido"), numero}});
            // Once cleared, xml stays empty for the rest of the loop, so the orders after this one
            // are built again too, even if they have stored XML.
            if (pendente.toInt() > 0)
                xml.clear();
            if (xml.isEmpty()) {
                const std::unique_ptr<romaneio> arvore = GerarDadosSafeTrace(numero.toDouble(), sequencialRomaneio);
                // Without gravar the new tree is not stored, and the send below uses whatever text
                // the table already holds.
                if (gravar)
                    GravarXMLSafeTrace(*arvore, sequencialRomaneio);
            }
            const QString envio = EnviarXMLSafeTrace(p, sequencialRomaneio, numero, resposta);
            // The library reports refusal within its answer, so the word is searched in any letter
            // case. The first refusal ends the loop; orders before it have already been sent, and
            // a later run starts again with the full list.
            if (envio.toUpper().contains(QLatin1String("FALHA")))
                throw std::runtime_error((envio + QStringLiteral(" Pedido: ") + numero).toStdString());
        }
        // Sent only once every order was.
        AtualizarSituacaoSafeTrace(QStringLiteral("E"), sequencialRomaneio);
    } catch (const std::exception& e) {
        // The reason is taken before the database calls that follow and passes through SemSegredo,
        // since it goes into the message of the final error.
        const QString motivo = SemSegredo(QString::fromUtf8(e.what()), p.senha);
        AtualizarSituacaoSafeTrace(QStringLiteral("P"), sequencialRomaneio);
        // resposta is the last answer received. It is still empty when the failure came before any
        // call to the library returned.
        NotificarFalhaSafeTrace(p.destinatario, resposta, sequencialRomaneio, p.idAutoTexto, codigoEmpresa);
        throw ErroSafeTrace(("Falha no envio do XML. Erro: " + motivo).toStdString());
    }
}

// Meant for use during a long run on the interface thread: repaint shows the line at once, and
// ProcessMessages lets waiting events run before this returns, so the caller's handlers may be
// entered again in the meantime.
void LogSafeTrace(ui::TRichEdit& log, const QString& texto, ui::TColor cor)
{
    log.AddLine(texto, cor, cor != ui::clBlack);
    if (log.isEnabled() && log.isVisible())
        log.setFocus();
    log.repaint();
    ui::ProcessMessages();
}

} // namespace zorva
