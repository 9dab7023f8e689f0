// ZORVA_FIS.PKG_CTE.COPIAR_CTE: a new CT-e made from an existing one.
//
// The new row repeats the origin with the new id and number and starts its life again: state
// "D", open, manual origin, normal emission, emitted, departing and served today, created now by
// the session's user, with no trip, invoice, access key, authorisation, cancellation or
// contingency data. Series and kind follow the (possibly overridden) category: a manual-document
// category gives its own, any other the issuer carrier's CT-e series and "CTe"; without either
// the origin's stay. Each ticked override replaces the category, service type, purpose or a
// party (whose snapshot is then read again from the entity register, own address); the
// declaration date, when given, replaces the origin's.
//
// The children come along with new keys: cargo, insurance (not authorised), complemented values
// with their components, carried documents, service components, toll vouchers, previous
// documents, vehicles (not when the vehicle is to be informed by hand, which also clears the
// road vehicle), drivers and freight payments with their components and instalments. Receivable
// titles, subcontracting expenses, freight letters and trip links belong to the origin alone.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <array>

namespace zorva::dbside {

namespace {

using db::Query;
using Params = std::vector<std::pair<QString, QVariant>>;
// Column -> SQL expression of the copied value (bound parameters as :name).
using Overrides = std::map<QString, QString>;

enum Param {
    IdOrigem, IdCte, NumeroDocumento, PCategoria, VCategoria, PTipoServico, VTipoServico, PFinalidade,
    VFinalidade, PRemetente, VRemetente, PDestinatario, VDestinatario, PExpedidor, VExpedidor,
    PRecebedor, VRecebedor, PTomador, VTomador, PVeiculo, DataDeclaracao, ParamCount
};

QStringList columnsOf(db::Connection& c, const QString& table)
{
    Query q(c, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    q.exec();
    QStringList columns;
    for (int i = 0; i < q.columnCount(); ++i)
        columns << q.columnName(i);
    return columns;
}

// Copies one row of `table` (found by `where`) into a new row, every column as it is unless
// overridden.
void copyRow(db::Connection& c, const QString& table, const QString& where, const Overrides& overrides,
             const Params& params)
{
    const QStringList columns = columnsOf(c, table);
    QStringList values;
    for (const QString& column : columns) {
        const auto it = overrides.find(column);
        values << (it == overrides.end() ? column : it->second);
    }
    Query::run(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                      .arg(table, columns.join(QLatin1String(", ")), values.join(QLatin1String(", ")), where),
               params);
}

struct Child {
    const char* table;
    const char* key;
    const char* sequence;
    const char* parent;
};

// Copies every row of a child table under `oldParent` to `newParent`; returns the pairs
// (old key, new key) for the grandchildren.
std::vector<std::pair<QVariant, QVariant>> copyChildren(db::Connection& c, const Child& child,
                                                        const QVariant& oldParent, const QVariant& newParent,
                                                        Overrides overrides = {})
{
    const QString table = QString::fromLatin1(child.table);
    const QString key = QString::fromLatin1(child.key);
    Query keys(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :pai ORDER BY %1")
                      .arg(key, table, QString::fromLatin1(child.parent)));
    keys.bind(QStringLiteral("pai"), oldParent);
    keys.exec();
    std::vector<QVariant> oldKeys;
    while (keys.next())
        oldKeys.push_back(keys.value(0));
    overrides[key] = QStringLiteral(":nova_chave");
    overrides[QString::fromLatin1(child.parent)] = QStringLiteral(":novo_pai");
    std::vector<std::pair<QVariant, QVariant>> copied;
    for (const QVariant& oldKey : oldKeys) {
        const QVariant newKey = Query::scalar(c, QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(QLatin1String(child.sequence)));
        copyRow(c, table, key + QStringLiteral(" = :chave"), overrides,
                {{QStringLiteral("chave"), oldKey}, {QStringLiteral("nova_chave"), newKey},
                 {QStringLiteral("novo_pai"), newParent}});
        copied.emplace_back(oldKey, newKey);
    }
    return copied;
}

void copyChildTables(db::Connection& c, const QVariant& origem, const QVariant& novo, bool veiculos)
{
    const Child cte[] = {
        {"ZORVA_FIS.CTE_CARGA", "ID_CTE_CARGA", "ZORVA_FIS.SQ_CTE_CARGA", "ID_CTE"},
        {"ZORVA_FIS.CTE_DOCUMENTO", "ID_CTE_DOCUMENTO", "ZORVA_FIS.SQ_CTE_DOCUMENTO", "ID_CTE"},
        {"ZORVA_FIS.CTE_SERVICO_COMPONENTE", "ID_CTE_SERVICO", "ZORVA_FIS.SQ_CTE_SERVICO_COMPONENTE", "ID_CTE"},
        {"ZORVA_FIS.CTE_VALE_PEDAGIO", "ID_CTE_VALE_PEDAGIO", "ZORVA_FIS.SQ_CTE_VALE_PEDAGIO", "ID_CTE"},
        {"ZORVA_FIS.CTE_DOCANTERIOR", "ID_CTE_DOCANTERIOR", "ZORVA_FIS.SQ_CTE_DOCANTERIOR", "ID_CTE"},
        {"ZORVA_FIS.CTE_MOTORISTA", "ID_CTE_MOTORISTA", "ZORVA_FIS.SQ_CTE_MOTORISTA", "ID_CTE"},
    };
    for (const Child& child : cte)
        copyChildren(c, child, origem, novo);
    if (veiculos)
        copyChildren(c, {"ZORVA_FIS.CTE_VEICULO", "ID_CTE_VEICULO", "ZORVA_FIS.SQ_CTE_VEICULO", "ID_CTE"}, origem, novo);
    copyChildren(c, {"ZORVA_FIS.CTE_SEGURO", "ID_CTE_SEGURO", "ZORVA_FIS.SQ_CTE_SEGURO", "ID_CTE"}, origem, novo,
                 {{QStringLiteral("AUTORIZADO"), QStringLiteral("0")},
                  {QStringLiteral("USUARIO_AUTORIZACAO"), QStringLiteral("NULL")},
                  {QStringLiteral("DATA_AUTORIZACAO"), QStringLiteral("NULL")}});
    const auto complementos = copyChildren(
        c, {"ZORVA_FIS.CTE_COMPLEMENTO", "ID_CTE_COMPLEMENTO", "ZORVA_FIS.SQ_CTE_COMPLEMENTO", "ID_CTE"}, origem, novo);
    for (const auto& [antigo, novoComplemento] : complementos) {
        copyChildren(c, {"ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE", "ID_CTE_COMPLEMENTO_COMPONENTE",
                         "ZORVA_FIS.SQ_CTE_COMPLEMENTO_COMPONENTE", "ID_CTE_COMPLEMENTO"},
                     antigo, novoComplemento);
    }
    const auto pagamentos = copyChildren(
        c, {"ZORVA_FIS.CTE_PAGAMENTO_FRETE", "ID_CTE_PAGAMENTO_FRETE", "ZORVA_FIS.SQ_CTE_PAGAMENTO_FRETE", "ID_CTE"},
        origem, novo);
    for (const auto& [antigo, novoPagamento] : pagamentos) {
        copyChildren(c, {"ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE", "ID_CTE_COMPONENTES_PAG",
                         "ZORVA_FIS.SQ_CTE_COMPONENTES_PAG_FRETE", "ID_CTE_PAGAMENTO_FRETE"},
                     antigo, novoPagamento);
        copyChildren(c, {"ZORVA_FIS.CTE_PAGAMENTO_PRAZO", "ID_CTE_PAGAMENTO_PRAZO",
                         "ZORVA_FIS.SQ_CTE_PAGAMENTO_PRAZO", "ID_CTE_PAGAMENTO_FRETE"},
                     antigo, novoPagamento);
    }
}

bool ticked(const db::RoutineArgs& a, Param flag)
{
    return db::argument(a, flag).toInt() == 1;
}

// Series and kind of the copy: the manual-document category's, else the issuer carrier's
// series and "CTe"; null when neither gives a series.
std::pair<QVariant, QVariant> serieEspecie(db::Connection& c, const QVariant& categoria, const QVariant& emitente)
{
    Query manual(c, QStringLiteral(
        "SELECT SERIE, ESPECIE FROM ZORVA_FIS.CATEGORIA_CTE "
        " WHERE ID_CATEGORIA_CTE = :categoria AND DOCUMENTO_MANUAL = 1 AND NVL(SERIE, 0) <> 0"));
    manual.bind(QStringLiteral("categoria"), categoria);
    manual.exec();
    if (manual.next())
        return {manual.value(0), manual.value(1)};
    const QVariant serie = Query::scalar(c, QStringLiteral(
        "SELECT MIN(SERIE_TRANSPORTE) FROM ZORVA_VEN.TRANSPORTADORA "
        " WHERE ID_ENTIDADE = :emitente AND NVL(SERIE_TRANSPORTE, 0) <> 0"),
        {{QStringLiteral("emitente"), emitente}});
    return {serie, serie.isNull() ? QVariant() : QVariant(QStringLiteral("CTe"))};
}

Overrides rowOverrides(const db::RoutineArgs& a)
{
    Overrides o{
        {QStringLiteral("ID_CTE"), QStringLiteral(":p_id_cte")},
        {QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral(":p_numero_documento")},
        {QStringLiteral("SERIE"), QStringLiteral("NVL(:serie, SERIE)")},
        {QStringLiteral("ESPECIE"), QStringLiteral("NVL(:especie, ESPECIE)")},
        {QStringLiteral("SITUACAO"), QStringLiteral("'D'")},
        {QStringLiteral("FECHADO"), QStringLiteral("0")},
        {QStringLiteral("ORIGEM"), QStringLiteral("'M'")},
        {QStringLiteral("FORMA_EMISSAO"), QStringLiteral("1")},
        {QStringLiteral("DATA_EMISSAO"), QStringLiteral("TRUNC(SYSDATE)")},
        {QStringLiteral("DATA_SAIDA"), QStringLiteral("TRUNC(SYSDATE)")},
        {QStringLiteral("DATA_PRESTACAO_SERVICO"), QStringLiteral("TRUNC(SYSDATE)")},
        {QStringLiteral("DATA_CRIACAO"), QStringLiteral("SYSDATE")},
        {QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("USER")},
    };
    for (const char* cleared : {"ID_CTE_VIAGEM", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_NOTA_ENTRADA", "CHAVE_ACESSO",
                                "CHAVE_ACESSO_DV", "NUMERO_PROTOCOLO", "DATA_AUTORIZACAO", "USUARIO_TRANSMISSAO",
                                "NUMERO_PROTOCOLO_CANCELAMENTO", "DATA_CANCELAMENTO", "USUARIO_CANCELAMENTO",
                                "JUSTIFICATIVA_CANCELAMENTO", "CONTINGENCIA_DATA", "CONTINGENCIA_JUSTIFICATIVA",
                                "ARQUIVO_TX2"}) {
        o[QLatin1String(cleared)] = QStringLiteral("NULL");
    }
    if (ticked(a, PCategoria))
        o[QStringLiteral("ID_CATEGORIA_CTE")] = QStringLiteral(":v_categoria");
    if (ticked(a, PTipoServico))
        o[QStringLiteral("TIPO_SERVICO")] = QStringLiteral(":v_tipo_servico");
    if (ticked(a, PFinalidade))
        o[QStringLiteral("TIPO_CTE")] = QStringLiteral(":v_finalidade");
    if (!db::argument(a, DataDeclaracao).isNull())
        o[QStringLiteral("CTEANU_DATA_DECLARA_NAO_ICMS")] = QStringLiteral(":p_data_declaracao");
    if (ticked(a, PVeiculo))
        o[QStringLiteral("MRODO_CODIGO_VEICULO")] = QStringLiteral("NULL");
    return o;
}

// The snapshot columns of each party (in the order of pkg_cte::Parte), by the position of
// BUSCADADOSENTIDADE's parameters (empty: the party has no such column).
using PartyColumns = std::array<const char*, 23>;

const PartyColumns kParties[] = {
    {"REMETENTE_ID_ENTIDADE", "REMETENTE_RAZAO_SOCIAL", "", "REMETENTE_CNPJ", "REMETENTE_CPF",
      "REMETENTE_INSCRICAO_ESTADUAL", "", "REMETENTE_LOGRADOURO", "REMETENTE_BAIRRO", "REMETENTE_CIDADE",
      "REMETENTE_CEP", "REMETENTE_UF", "REMETENTE_NUMERO", "REMETENTE_COMPLEMENTO", "", "REMETENTE_PAIS",
      "REMETENTE_PAIS_CODIGO_IBGE", "REMETENTE_FONE", "REMETENTE_CIDADE_CODIGO_IBGE", "REMETENTE_TIPO_ENDERECO",
      "REMETENTE_ID_LOCAL_ENTREGA", "REMETENTE_ID_PROPRIEDADE_RURAL", "REMETENTE_EMAIL"},
    {"DESTINATARIO_ID_ENTIDADE", "DESTINATARIO_RAZAO_SOCIAL", "", "DESTINATARIO_CNPJ", "DESTINATARIO_CPF",
      "DESTINATARIO_INSCRI_ESTADUAL", "", "DESTINATARIO_LOGRADOURO", "DESTINATARIO_BAIRRO", "DESTINATARIO_CIDADE",
      "DESTINATARIO_CEP", "DESTINATARIO_UF", "DESTINATARIO_NUMERO", "DESTINATARIO_COMPLEMENTO", "",
      "DESTINATARIO_PAIS", "DESTINATARIO_PAIS_CODIGO_IBGE", "DESTINATARIO_FONE", "DESTINATARIO_CIDADE_COD_IBGE",
      "DESTINATARIO_TIPO_ENDERECO", "DESTINATARIO_ID_LOCAL_ENTREGA", "DESTINATARIO_ID_PROPRIEDADE",
      "DESTINATARIO_EMAIL"},
    {"EXPEDIDOR_ID_ENTIDADE", "EXPEDIDOR_RAZAO_SOCIAL", "", "EXPEDIDOR_CNPJ", "EXPEDIDOR_CPF",
      "EXPEDIDOR_INSCRICAO_ESTADUAL", "", "EXPEDIDOR_ENDERECO", "EXPEDIDOR_BAIRRO", "EXPEDIDOR_CIDADE",
      "EXPEDIDOR_CEP", "EXPEDIDOR_UF", "EXPEDIDOR_NUMERO", "EXPEDIDOR_COMPLEMENTO", "", "EXPEDIDOR_PAIS",
      "EXPEDIDOR_PAIS_CODIGO_IBGE", "EXPEDIDOR_FONE", "EXPEDIDOR_CIDADE_CODIGO_IBGE", "EXPEDIDOR_TIPO_ENDERECO",
      "EXPEDIDOR_ID_LOCAL_ENTREGA", "EXPEDIDOR_ID_PROPRIEDADE", ""},
    {"RECEBEDOR_ID_ENTIDADE", "RECEBEDOR_RAZAO_SOCIAL", "", "RECEBEDOR_CNPJ", "RECEBEDOR_CPF",
      "RECEBEDOR_INSCRICAO_ESTADUAL", "", "RECEBEDOR_ENDERECO", "RECEBEDOR_BAIRRO", "RECEBEDOR_CIDADE",
      "RECEBEDOR_CEP", "RECEBEDOR_UF", "RECEBEDOR_NUMERO", "RECEBEDOR_COMPLEMENTO", "", "RECEBEDOR_PAIS",
      "RECEBEDOR_PAIS_CODIGO_IBGE", "RECEBEDOR_FONE", "RECEBEDOR_CIDADE_CODIGO_IBGE", "RECEBEDOR_TIPO_ENDERECO",
      "RECEBEDOR_ID_LOCAL_ENTREGA", "RECEBEDOR_ID_PROPRIEDADE", ""},
    {"TOMADOR_ID_ENTIDADE", "TOMADOR_RAZAO_SOCIAL", "TOMADOR_NOME_FANTASIA", "TOMADOR_CNPJ", "TOMADOR_CPF",
      "TOMADOR_INSCRICAO_ESTADUAL", "", "TOMADOR_LOGRADOURO", "TOMADOR_BAIRRO", "TOMADOR_CIDADE", "TOMADOR_CEP",
      "TOMADOR_UF", "TOMADOR_NUMERO", "TOMADOR_COMPLEMENTO", "", "TOMADOR_PAIS", "TOMADOR_PAIS_CODIGO_IBGE",
      "TOMADOR_TELEFONE", "TOMADOR_CIDADE_CODIGO_IBGE", "TOMADOR_TIPO_ENDERECO", "TOMADOR_ID_LOCAL_ENTREGA",
      "TOMADOR_ID_PROPRIEDADE_RURAL", "TOMADOR_EMAIL"},
    {"EMITENTE_ID_ENTIDADE", "EMITENTE_RAZAO_SOCIAL", "EMITENTE_NOME_FANTASIA", "EMITENTE_CNPJ", "",
      "EMITENTE_INSCRICAO_ESTADUAL", "", "EMITENTE_LOGRADOURO", "EMITENTE_BAIRRO", "EMITENTE_CIDADE", "EMITENTE_CEP",
      "EMITENTE_UF", "EMITENTE_NUMERO", "EMITENTE_COMPLEMENTO", "EMITENTE_UF_CODIGO_IBGE", "EMITENTE_PAIS",
      "EMITENTE_PAIS_CODIGO_IBGE", "EMITENTE_FONE", "EMITENTE_CIDADE_CODIGO_IBGE", "", "", "", ""},
};

// The override flag and entity of each party the copy may replace, in the order of pkg_cte::Parte.
const std::pair<Param, Param> kPartyOverrides[] = {
    {PRemetente, VRemetente}, {PDestinatario, VDestinatario}, {PExpedidor, VExpedidor},
    {PRecebedor, VRecebedor}, {PTomador, VTomador},
};

} // namespace

void pkg_cte::atualizarParte(db::Connection& c, qint64 idCte, Parte parte, const QVariant& idEntidade)
{
    const PartyColumns& columns = kParties[size_t(parte)];
    const QStringList& names = buscaDadosEntidadeParametros();
    db::RoutineArgs dados(size_t(names.size()));
    dados[0] = idEntidade;
    dados[size_t(names.indexOf(QStringLiteral("p_tipo_endereco")))] = 0;
    buscaDadosEntidade(c, dados);
    QStringList assignments;
    Params params{{QStringLiteral("id"), idCte}};
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString column = QString::fromLatin1(columns[i]);
        if (column.isEmpty())
            continue;
        assignments << column + QStringLiteral(" = :") + column;
        params.emplace_back(column, dados[i]);
    }
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET %1 WHERE ID_CTE = :id").arg(assignments.join(QLatin1String(", "))),
               params);
}

namespace {

Params rowParams(const db::RoutineArgs& a, const std::pair<QVariant, QVariant>& serie)
{
    return {{QStringLiteral("p_id_cte_origem"), db::argument(a, IdOrigem)},
            {QStringLiteral("p_id_cte"), db::argument(a, IdCte)},
            {QStringLiteral("p_numero_documento"), db::argument(a, NumeroDocumento)},
            {QStringLiteral("v_categoria"), db::argument(a, VCategoria)},
            {QStringLiteral("v_tipo_servico"), db::argument(a, VTipoServico)},
            {QStringLiteral("v_finalidade"), db::argument(a, VFinalidade)},
            {QStringLiteral("p_data_declaracao"), db::argument(a, DataDeclaracao)},
            {QStringLiteral("serie"), serie.first},
            {QStringLiteral("especie"), serie.second}};
}

// The number handed out by gerar_numero_cte for this copy becomes the new CT-e's reservation.
void claimReservation(db::Connection& c, const QVariant& idCte)
{
    Query read(c, QStringLiteral(
        "SELECT EMITENTE_ID_ENTIDADE, SERIE, ESPECIE, NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"));
    read.bind(QStringLiteral("id"), idCte);
    read.exec();
    if (!read.next())
        return;
    Query::run(c, QStringLiteral(
        "UPDATE ZORVA_FIS.CTE_NUMERO_RESERVADO SET ID_CTE = :id "
        " WHERE ID_CTE IS NULL AND EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie "
        "   AND ESPECIE = :especie AND NUMERO_DOCUMENTO = :numero"),
        {{QStringLiteral("id"), idCte}, {QStringLiteral("emitente"), read.value(0)},
         {QStringLiteral("serie"), read.value(1)}, {QStringLiteral("especie"), read.value(2)},
         {QStringLiteral("numero"), read.value(3)}});
}

QVariant copiarCte(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant origem = db::argument(a, IdOrigem);
    const QVariant novo = db::argument(a, IdCte);
    Query read(c, QStringLiteral("SELECT ID_CATEGORIA_CTE, EMITENTE_ID_ENTIDADE FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"));
    read.bind(QStringLiteral("id"), origem);
    read.exec();
    if (!read.next())
        throw db::DbError(QStringLiteral("ORA-20001: CT-e %1 não encontrado.").arg(origem.toString()));
    const QVariant categoria = ticked(a, PCategoria) ? db::argument(a, VCategoria) : read.value(0);
    const auto serie = serieEspecie(c, categoria, read.value(1));
    copyRow(c, QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = :p_id_cte_origem"), rowOverrides(a),
            rowParams(a, serie));
    for (size_t i = 0; i < std::size(kPartyOverrides); ++i) {
        const auto& [flag, entidade] = kPartyOverrides[i];
        if (ticked(a, flag))
            pkg_cte::atualizarParte(c, novo.toLongLong(), pkg_cte::Parte(i), db::argument(a, entidade));
    }
    copyChildTables(c, origem, novo, !ticked(a, PVeiculo));
    claimReservation(c, novo);
    pkg_cte::atualizarCte(c, novo.toLongLong());
    return {};
}

} // namespace

const QStringList& copiarCteParametros()
{
    static const QStringList names = {
        QStringLiteral("p_id_cte_origem"), QStringLiteral("p_id_cte"), QStringLiteral("p_numero_documento"),
        QStringLiteral("p_categoria"), QStringLiteral("v_categoria"), QStringLiteral("p_tipo_servico"),
        QStringLiteral("v_tipo_servico"), QStringLiteral("p_finalidade"), QStringLiteral("v_finalidade"),
        QStringLiteral("p_remetente"), QStringLiteral("v_remetente"), QStringLiteral("p_destinatario"),
        QStringLiteral("v_destinatario"), QStringLiteral("p_expedidor"), QStringLiteral("v_expedidor"),
        QStringLiteral("p_recebedor"), QStringLiteral("v_recebedor"), QStringLiteral("p_tomador"),
        QStringLiteral("v_tomador"), QStringLiteral("p_veiculo"), QStringLiteral("p_data_declaracao"),
    };
    return names;
}

void pkg_cte::registerCopy(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.COPIAR_CTE", db::RoutineAccess::Writes, copiarCte);
}

} // namespace zorva::dbside
