/*
 * Turns one staged CT-e into a registered one. GravaCTeImportado drives the whole save in a single
 * transaction: it reads the staged header, refuses a document that is already registered, writes
 * the CT-e with its cargo and documents, ties it to a trip order and clears the staging at the
 * end. The other writing functions each fill one of those targets, find their source through
 * idTempCte and leave the commit to the caller. The CT-e's id is drawn before the first write
 * because the cargo, document and trip order rows refer to it.
 */
#include "GravacaoCTeImportado.h"

#include "procCTe_v200.h"
#include "ImportacaoCTe.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "shell/U_FuncoesBD.h"

#include <QDateTime>
#include <QStringList>

namespace zorva::cte_import {

namespace {

// The CT-e columns that take the staged column of the same name, in the statement's order.
const char* const kColunasCTe[] = {
    "codigo_empresa", "emitente_id_entidade", "cfop", "forma_pagamento", "modelo_documento_fiscal", "serie",
    "numero_documento", "data_emissao", "tipo_impressao", "forma_emissao", "chave_acesso_dv", "tipo_ambiente",
    "tipo_cte", "processo_emissao_cte", "processo_emissao_cte_versao", "chave_acesso_referenciado",
    "chave_acesso", "id_cidade_local_emissao", "tipo_servico", "id_cidade_inicio_prestacao",
    "id_cidade_fim_prestacao", "tomador_papel", "tomador_inscricao_estadual", "tomador_razao_social",
    "tomador_nome_fantasia", "tomador_telefone", "tomador_logradouro", "tomador_numero", "tomador_complemento",
    "tomador_bairro", "tomador_email", "tomador_id_entidade", "tomador_tipo_endereco", "tomador_cep",
    "tomador_cidade", "tomador_uf", "tomador_pais", "tomador_cidade_codigo_ibge", "tomador_pais_codigo_ibge",
    "contingencia_justificativa", "observacoes_gerais", "observacoes_fisco", "emitente_uf_codigo_ibge",
    "emitente_razao_social", "emitente_nome_fantasia", "emitente_cep", "emitente_logradouro",
    "emitente_numero", "emitente_complemento", "emitente_bairro", "emitente_fone", "emitente_cidade",
    "emitente_pais", "emitente_cidade_codigo_ibge", "emitente_pais_codigo_ibge", "remetente_id_entidade",
    "remetente_tipo_endereco", "remetente_inscricao_estadual", "remetente_razao_social",
    "remetente_nome_fantasia", "remetente_fone", "remetente_cep", "remetente_logradouro", "remetente_numero",
    "remetente_complemento", "remetente_bairro", "remetente_email", "remetente_cidade", "remetente_uf",
    "remetente_pais", "destinatario_id_entidade", "destinatario_tipo_endereco", "destinatario_inscri_estadual",
    "destinatario_razao_social", "destinatario_fone", "destinatario_isuf", "destinatario_cep",
    "destinatario_logradouro", "destinatario_numero", "destinatario_complemento", "destinatario_bairro",
    "destinatario_email", "destinatario_cidade", "destinatario_uf", "destinatario_pais",
    "valor_prestacao_servico_total", "icms_cst", "icms_base_calculo", "icms_aliquota", "icms_aliquota_reducao",
    "icms_valor", "valor_total_carga", "produto_predominante", "mrodo_rntrc", "mrodo_data_previsao_entrega",
    "mrodo_lotacao", "emitente_uf", "numero_protocolo", "numero_protocolo_cancelamento",
    "remetente_pais_codigo_ibge", "remetente_cidade_codigo_ibge", "destinatario_cidade_cod_ibge",
    "destinatario_pais_codigo_ibge", "data_autorizacao", "usuario_criacao", "valor_prestacao_serv_receber",
    "icms_simples_nacional", "usuario_transmissao", "emitente_inscricao_estadual", "tomador_cpf",
    "remetente_cpf", "destinatario_cpf", "mrodo_cpf", "tomador_cnpj", "emitente_cnpj", "remetente_cnpj",
    "destinatario_cnpj", "ctesub_cnpj", "modal", "versao_modal", "id_categoria_cte", "data_criacao",
    "situacao_tributaria_pis_cofins", "aliquota_pis", "aliquota_cofins", "especie",
    "justificativa_cancelamento", "base_calculo_pis", "base_calculo_cofins", "valor_pis", "valor_cofins",
    "fechado", "remetente_id_propriedade_rural", "remetente_modelo_documento", "tomador_id_propriedade_rural",
    "tomador_id_local_entrega", "remetente_id_local_entrega", "destinatario_id_propriedade",
    "destinatario_id_local_entrega", "recebedor_id_entidade", "recebedor_cnpj", "recebedor_cpf",
    "recebedor_inscricao_estadual", "recebedor_razao_social", "recebedor_fone", "recebedor_endereco",
    "recebedor_numero", "recebedor_complemento", "recebedor_cidade", "recebedor_cidade_codigo_ibge",
    "recebedor_cep", "recebedor_pais", "recebedor_pais_codigo_ibge", "recebedor_bairro", "recebedor_uf",
    "expedidor_id_entidade", "expedidor_cnpj", "expedidor_cpf", "expedidor_inscricao_estadual",
    "expedidor_razao_social", "expedidor_fone", "expedidor_endereco", "expedidor_numero",
    "expedidor_complemento", "expedidor_cidade", "expedidor_cidade_codigo_ibge", "expedidor_cep",
    "expedidor_pais", "expedidor_pais_codigo_ibge", "expedidor_bairro", "expedidor_uf",
    "subcontratado_id_entidade", "subcontratado_adiantamento", "origem", "id_cte_viagem",
    "chave_acesso_complemento", "data_saida", "recebedor_tipo_endereco", "recebedor_id_local_entrega",
    "recebedor_id_propriedade", "expedidor_tipo_endereco", "expedidor_id_local_entrega",
    "expedidor_id_propriedade", "registro_ciot", "remetente_id_cidade_regiao", "data_prestacao_servico",
    "desativar_validacao_cnd_remet", "desativar_validacao_cnd_dest", "cnpj_responsavel_ciot",
    "cte_observacao_parametros",
};

using Parametros = std::vector<std::pair<QString, QVariant>>;

// The staged header's values the save decides by.
struct Cabecalho {
    // Kept as QVariant so that a null in the staging stays null when it is written on to the trip
    // order. Converting to a number at this point would turn a missing category or trip into 0.
    QVariant codigoEmpresa, emitente, numero, chave, dataEmissao, modelo, serie;
    // Zero means that the CT-e was not staged for an existing trip order; a null column ends up as
    // 0 as well. This value decides between update and insert in GravaCTeViagemPedido.
    double idCteViagemPedido = 0;
    QVariant idCteViagem, modeloRemetente, valorPrestacao, idCategoria, dataPrestacao, quantidade;
};

// Throws when the staged row is gone, so whoever gets a Cabecalho can rely on the row having
// existed. GravaCTeImportado and GravaCTeViagemPedido both read through here.
Cabecalho LeCabecalho(db::Connection& conexao, qint64 idTempCte)
{
    // The service date falls back to the departure date when it is null. The quantity is the sum
    // over the staged cargo rows, so rows of 100 and 250 give 350, and it is null when there are
    // none.
    db::Query q(conexao, QStringLiteral(
                             "SELECT t.codigo_empresa, t.emitente_id_entidade, t.numero_documento, t.chave_acesso,\n"
                             "       t.data_emissao, t.id_cte_viagem_pedido, t.id_cte_viagem, t.remetente_modelo_documento,\n"
                             "       t.valor_prestacao_servico_total, t.id_categoria_cte,\n"
                             "       NVL(t.data_prestacao_servico, t.data_saida) DATA_PRESTACAO,\n"
                             "       t.modelo_documento_fiscal, t.serie,\n"
                             "       (SELECT SUM(c.quantidade) FROM ZORVA_FIS.TEMP_CTE_CARGA c\n"
                             "         WHERE c.id_temp_cte = t.id_temp_cte) QUANTIDADE\n"
                             "  FROM ZORVA_FIS.TEMP_CTE t\n"
                             " WHERE t.id_temp_cte = :id"));
    q.bind(QStringLiteral("id"), idTempCte);
    q.exec();
    if (!q.next())
        throw ErroImportacaoCTe(QStringLiteral("Os dados importados do CT-e não foram encontrados. Importe o arquivo novamente."));
    Cabecalho c;
    // The values are taken by position, so these indexes must follow the order of the select list.
    // A column inserted in the middle of the query shifts all the reads after it.
    c.codigoEmpresa = q.value(0);
    c.emitente = q.value(1);
    c.numero = q.value(2);
    c.chave = q.value(3);
    c.dataEmissao = q.value(4);
    c.idCteViagemPedido = q.value(5).toDouble();
    c.idCteViagem = q.value(6);
    c.modeloRemetente = q.value(7);
    c.valorPrestacao = q.value(8);
    c.idCategoria = q.value(9);
    c.dataPrestacao = q.value(10);
    c.modelo = q.value(11);
    c.serie = q.value(12);
    c.quantidade = q.value(13);
    return c;
}

// Writes up to 15 significant digits without trailing zeros. With Qt's default of 6 digits,
// 1234567 would come out as 1.23457e+06. A null value gives "0".
QString numero(const QVariant& valor)
{
    return QString::number(valor.toDouble(), 'g', 15);
}

// A date-time as the ERP writes one in a text: the time only when there is one.
QString dataHora(const QVariant& valor)
{
    // A null date becomes an empty text, so the message shows its label with nothing after it.
    if (valor.isNull())
        return QString();
    const QDateTime momento = valor.toDateTime();
    // A time of exactly midnight counts as no time, and only the day is written. In this format mm
    // is the month and nn the minutes.
    return text::FormatDateTime(momento.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                momento);
}

// Builds the refusal text from the header alone, with a carriage return between its parts. The key
// shown is whatever c.chave holds, which lets GravaCTeImportado put the registered key in its
// place.
QString MensagemCTeExistente(const Cabecalho& c)
{
    return QStringLiteral("Já existe a Chave de Acesso ") + c.chave.toString() + u'\r' + QStringLiteral("com o Número CTe ") +
           numero(c.numero) + u'\r' + QStringLiteral("com a Data de Emissão ") + dataHora(c.dataEmissao) + u'\r' +
           QStringLiteral("Cadastrado no sistema para o Emitente ") + numero(c.emitente) +
           QStringLiteral(". Por Favor verifique! ");
}

} // namespace

// True only when issuer, number, key and company all match the same row, so it finds the very same
// document. A difference in just one of them is left to CTE_ChaveRegistrada.
bool CTE_Existe(db::Connection& conexao, double P_Codigo_Empresa, double P_Emitente_Id_Entidade, double P_Numero_Documento,
                const QString& P_chave_acesso)
{
    // Cancelled CT-es, with situacao 'C', do not block a new import. The NVL matters for rows with
    // no situacao: NULL <> 'C' is not true in SQL, and such a row would otherwise be overlooked.
    return !db::Query::scalar(conexao,
                              QStringLiteral("SELECT 1 FROM ZORVA_FIS.CTE\n"
                                             " WHERE emitente_id_entidade = :P_Emitente_Id_Entidade\n"
                                             "   AND numero_documento = :P_Numero_Documento\n"
                                             "   AND chave_acesso = :P_chave_acesso\n"
                                             "   AND codigo_empresa = :P_Codigo_Empresa\n"
                                             "   AND NVL(situacao, ' ') <> 'C'"),
                              {{QStringLiteral("P_Emitente_Id_Entidade"), P_Emitente_Id_Entidade},
                               {QStringLiteral("P_Numero_Documento"), P_Numero_Documento},
                               {QStringLiteral("P_chave_acesso"), P_chave_acesso},
                               {QStringLiteral("P_Codigo_Empresa"), P_Codigo_Empresa}})
                .isNull();
}

// Looks more widely than CTE_Existe, within the same company: either the key matches, or issuer,
// model, series and number all do. It returns the key of the row found, or null when there is
// none, so the caller can show which document is in the way.
QVariant CTE_ChaveRegistrada(db::Connection& conexao, double P_Codigo_Empresa, const QString& P_chave_acesso,
                             double P_Emitente_Id_Entidade, double P_Modelo, double P_Serie, double P_Numero_Documento)
{
    // A registered row may have no key. NVL replaces it with a text, because a null result has to
    // mean that no row matched. The document is then still refused, and the message shows "(sem
    // chave)".
    return db::Query::scalar(conexao,
                             QStringLiteral("SELECT NVL(chave_acesso, '(sem chave)') FROM ZORVA_FIS.CTE\n"
                                            " WHERE codigo_empresa = :P_Codigo_Empresa\n"
                                            "   AND NVL(situacao, ' ') <> 'C'\n"
                                            "   AND (chave_acesso = :P_chave_acesso\n"
                                            "        OR (emitente_id_entidade = :P_Emitente_Id_Entidade\n"
                                            "            AND modelo_documento_fiscal = :P_Modelo AND serie = :P_Serie\n"
                                            "            AND numero_documento = :P_Numero_Documento))"),
                             {{QStringLiteral("P_Codigo_Empresa"), P_Codigo_Empresa},
                              {QStringLiteral("P_chave_acesso"), P_chave_acesso},
                              {QStringLiteral("P_Emitente_Id_Entidade"), P_Emitente_Id_Entidade},
                              {QStringLiteral("P_Modelo"), P_Modelo},
                              {QStringLiteral("P_Serie"), P_Serie},
                              {QStringLiteral("P_Numero_Documento"), P_Numero_Documento}});
}

// Copies the staged header in one INSERT ... SELECT, so no value passes through the program.
// Without a staged row it would insert nothing and raise no error; GravaCTeImportado has already
// read the header by then, which rules that out.
void GravaCTe(db::Connection& conexao, qint64 idTempCte, double idCte)
{
    QStringList colunas;
    QStringList origem;
    // Both lists come from the same loop and so stay in step: "cfop" adds cfop to the target
    // columns and t.cfop to the source. A name added to kColunasCTe must exist in both CTE and
    // TEMP_CTE.
    for (const char* coluna : kColunasCTe) {
        colunas << QLatin1String(coluna);
        origem << QStringLiteral("t.") + QLatin1String(coluna);
    }
    // The columns written out here must stay out of kColunasCTe, or the insert would name them
    // twice. The order id is one of them because it needs converting: a staged 0 becomes NULL,
    // since the CASE has no ELSE. The row starts with situacao 'A' and is marked as imported from
    // a third party.
    db::Query::run(conexao,
                   QStringLiteral("INSERT INTO ZORVA_FIS.CTE (id_cte, situacao, sequencial_nota_saida, sequencial_nota_entrada,\n"
                                  "       CTE_IMPORTADO_TERCEIRO, id_cte_viagem_pedido, %1)\n"
                                  "SELECT :id_cte, 'A', NULL, NULL, 1,\n"
                                  "       CASE WHEN NVL(t.id_cte_viagem_pedido, 0) <> 0 THEN t.id_cte_viagem_pedido END, %2\n"
                                  "  FROM ZORVA_FIS.TEMP_CTE t\n"
                                  " WHERE t.id_temp_cte = :id_temp_cte")
                       .arg(colunas.join(QStringLiteral(", ")), origem.join(QStringLiteral(", "))),
                   {{QStringLiteral("id_cte"), idCte}, {QStringLiteral("id_temp_cte"), idTempCte}});
}

// Carries over only cargo with a quantity above zero. Staged quantities of 120, null, 0 and 35
// give two rows, 120 and 35.
void GravaCTeCarga(db::Connection& conexao, qint64 idTempCte, double idCte)
{
    db::Query carga(conexao, QStringLiteral("SELECT codigo_unidade_medida, quantidade, tipo_medida\n"
                                            "  FROM ZORVA_FIS.TEMP_CTE_CARGA\n"
                                            " WHERE id_temp_cte = :id AND NVL(quantidade, 0) > 0\n"
                                            " ORDER BY id_temp_cte_carga"));
    carga.bind(QStringLiteral("id"), idTempCte);
    carga.exec();
    // The rows are inserted one at a time, each with its own sequence value. Reading them in order
    // of their staged id makes the new ids follow the same order.
    while (carga.next())
        db::Query::run(conexao,
                       QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CARGA (id_cte_carga, id_cte, codigo_unidade_medida, quantidade,\n"
                                      "       tipo_medida)\n"
                                      "VALUES (:id_cte_carga, :id_cte, :codigo_unidade_medida, :quantidade, :tipo_medida)"),
                       {{QStringLiteral("id_cte_carga"), ProximoValorSequencia(conexao, QStringLiteral("zorva_fis.sq_cte_carga"))},
                        {QStringLiteral("id_cte"), idCte},
                        {QStringLiteral("codigo_unidade_medida"), carga.value(0)},
                        {QStringLiteral("quantidade"), carga.value(1)},
                        {QStringLiteral("tipo_medida"), carga.value(2)}});
}

// Writes the staged documents twice, once under the CT-e and once for the trip order given by
// idCteViagemPedido. Both use the same tipo, so it has to be settled before the call.
void GravaCTeDocumentos(db::Connection& conexao, qint64 idTempCte, double idCte, TipoDocumentos tipo, double idCteViagemPedido)
{
    // The braces describe the target: table, id column, sequence, parent column and parent id. The
    // names must belong together, as the copy learns the destination from them.
    CopiaDocumentosTempCTe(conexao, idTempCte, tipo,
                           {QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QStringLiteral("ID_CTE_DOCUMENTO"),
                            QStringLiteral("zorva_fis.sq_cte_documento"), QStringLiteral("ID_CTE"), idCte});
    GravaViagemPedidoDocumentos(conexao, idTempCte, idCteViagemPedido, tipo);
}

// Ties the CT-e to a trip order, either by updating the one named in the staged header or by
// inserting a new one under idNovoPedidoViagem. That id is used only for the insert. The staged
// header is read again here, so the staging must not have been cleared yet.
void GravaCTeViagemPedido(db::Connection& conexao, qint64 idTempCte, double idCte, double idNovoPedidoViagem,
                          const DestinoViagem& destino)
{
    const Cabecalho c = LeCabecalho(conexao, idTempCte);
    if (c.idCteViagemPedido != 0) {
        // Either way the order receives the CT-e's id. When destino.v_importadoPedido is set,
        // id_cte_pedido is written too; otherwise the value it already has is left alone.
        const int alterados =
            destino.v_importadoPedido
                ? db::Query::run(conexao,
                                 QStringLiteral("UPDATE ZORVA_FIS.CTE_VIAGEM_PEDIDO SET id_cte = :id_cte, id_cte_pedido = :id_cte_pedido\n"
                                                " WHERE id_cte_viagem_pedido = :id_cte_viagem_pedido"),
                                 {{QStringLiteral("id_cte"), idCte},
                                  {QStringLiteral("id_cte_pedido"), destino.v_codigoPedidoCTE},
                                  {QStringLiteral("id_cte_viagem_pedido"), c.idCteViagemPedido}})
                : db::Query::run(conexao,
                                 QStringLiteral("UPDATE ZORVA_FIS.CTE_VIAGEM_PEDIDO SET id_cte = :id_cte\n"
                                                " WHERE id_cte_viagem_pedido = :id_cte_viagem_pedido"),
                                 {{QStringLiteral("id_cte"), idCte}, {QStringLiteral("id_cte_viagem_pedido"), c.idCteViagemPedido}});
        // An update that touches no row is not an error to the database. Without this test the
        // CT-e would be committed while pointing to an order that does not exist; the exception
        // leaves the save before its commit.
        if (alterados == 0)
            throw ErroImportacaoCTe(QStringLiteral("O pedido da viagem %1 não foi encontrado. Verifique!").arg(numero(c.idCteViagemPedido)));
    } else {
        // A new order is taken up entirely by this CT-e, hence the 100 percent. Its quantity is
        // the cargo total from LeCabecalho. The CTE row itself was written with no order id in
        // this case, so the link runs through id_cte here.
        db::Query::run(conexao,
                       QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO (id_cte_viagem_pedido, id_cte_viagem, quantidade_carga,\n"
                                      "       id_modelo_documento, valor_carga, percentual_utilizado, valor_cte_utilizado, id_cte,\n"
                                      "       id_categoria_cte, data_prestacao_servico)\n"
                                      "VALUES (:id_cte_viagem_pedido, :id_cte_viagem, :quantidade_carga, :id_modelo_documento,\n"
                                      "       :valor_carga, 100, :valor_cte_utilizado, :id_cte, :id_categoria_cte,\n"
                                      "       :data_prestacao_servico)"),
                       {{QStringLiteral("id_cte_viagem_pedido"), idNovoPedidoViagem},
                        {QStringLiteral("id_cte_viagem"), c.idCteViagem},
                        {QStringLiteral("quantidade_carga"), c.quantidade},
                        {QStringLiteral("id_modelo_documento"), c.modeloRemetente},
                        {QStringLiteral("valor_carga"), c.valorPrestacao},
                        {QStringLiteral("valor_cte_utilizado"), c.valorPrestacao},
                        {QStringLiteral("id_cte"), idCte},
                        {QStringLiteral("id_categoria_cte"), c.idCategoria},
                        {QStringLiteral("data_prestacao_servico"), c.dataPrestacao}});
    }
    // Runs for updated and new orders alike. With a null trip id the condition matches no row and
    // nothing is marked; the number of rows is not checked, unlike that of the order.
    db::Query::run(conexao, QStringLiteral("UPDATE ZORVA_FIS.CTE_VIAGEM SET EXISTE_CTE_IMPORTACAO = 1 WHERE id_cte_viagem = :id"),
                   {{QStringLiteral("id"), c.idCteViagem}});
}

// Returns the new CT-e's id. A missing staging or trip order raises ErroImportacaoCTe and a
// duplicate raises CTeJaCadastrado, in each case before the commit.
double GravaCTeImportado(db::Connection& conexao, qint64 idTempCte, const DestinoViagem& destino)
{
    // Opened before the first read, so that the duplicate checks, the inserts and the clearing of
    // the staging all belong to one unit.
    db::TransactionGuard unidade(conexao);
    const Cabecalho c = LeCabecalho(conexao, idTempCte);
    // The exact match is tested first, and there the staged key is also the registered one, so the
    // message can use the header unchanged.
    if (CTE_Existe(conexao, c.codigoEmpresa.toDouble(), c.emitente.toDouble(), c.numero.toDouble(), c.chave.toString()))
        throw CTeJaCadastrado(MensagemCTeExistente(c));
    // The same document registered under another key, or the key under another issuer or number.
    const QVariant registrada = CTE_ChaveRegistrada(conexao, c.codigoEmpresa.toDouble(), c.chave.toString(), c.emitente.toDouble(),
                                                    c.modelo.toDouble(), c.serie.toDouble(), c.numero.toDouble());
    if (!registrada.isNull()) {
        // Works on a copy in which only the key is replaced. The message then names the key found
        // in the register, while number, issue date and issuer still come from the imported file.
        Cabecalho existente = c;
        existente.chave = registrada;
        throw CTeJaCadastrado(MensagemCTeExistente(existente));
    }
    // Drawn only after both checks, so a refused duplicate uses up no number. A failure further on
    // does leave a gap, since a sequence does not take values back on rollback.
    const double idCte = double(ProximoValorSequencia(conexao, QStringLiteral("zorva_fis.sq_cte")));
    GravaCTe(conexao, idTempCte, idCte);
    GravaCTeCarga(conexao, idTempCte, idCte);
    // The sender's document model decides which kind of documents is copied. It is passed as text
    // without decimals, so a stored 55 arrives as "55" and a null model as "0".
    GravaCTeDocumentos(conexao, idTempCte, idCte, TipoDocumentosPorModelo(numero(c.modeloRemetente)),
                       destino.v_codigoPedidoViagemCTE);
    // This condition must remain the exact opposite of the one in GravaCTeViagemPedido. If the
    // header names an order, 0 is passed and ignored; if it names none, the insert needs a real id
    // from the sequence.
    const double idNovoPedidoViagem =
        c.idCteViagemPedido == 0 ? double(ProximoValorSequencia(conexao, QStringLiteral("zorva_fis.sq_cte_viagem_pedido"))) : 0;
    GravaCTeViagemPedido(conexao, idTempCte, idCte, idNovoPedidoViagem, destino);
    // Has to come after GravaCTeViagemPedido, which still reads the staged header and cargo. As it
    // is part of the same transaction, a save that fails keeps the staged data, and it can be
    // tried again without importing the file anew.
    LimpaTempCTe(conexao, idTempCte);
    unidade.commit();
    return idCte;
}

} // namespace zorva::cte_import
