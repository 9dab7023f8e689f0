#include "DemoCCe.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

const char* const kCondicaoUso =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de carta de "
    "correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao de servico de "
    "transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: "
    "base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do emitente, tomador, remetente ou do destinatario; III - a data de emissao ou de saida.";

struct Campo {
    int id;
    const char* descricao;
    const char* grupoSefaz;
    const char* campoSefaz;
    const char* grupoCte;
    const char* tabela;
    const char* coluna;
    int envia;
    const char* dependencia;
};

// The plain fields and the composite groups of the item editor.
const Campo kCampos[] = {
    {1, "Observações Gerais", "compl", "xObs", "Observação", "CTE", "OBSERVACOES_GERAIS", 1, nullptr},
    {2, "Observações ao Fisco", "compl", "xObsFisco", "Impostos", "CTE", "OBSERVACOES_FISCO", 0, nullptr},
    {3, "CFOP", "ide", "CFOP", "Transporte", "CTE", "CFOP", 1, nullptr},
    {4, "Placa do Veículo", "veic", "placa", "Veículo", "CTE_VEICULO", "PLACA_VEICULO", 1, "Motorista"},
    {5, "Nome do Motorista", "moto", "xNome", "Motorista", "CTE_MOTORISTA", "NOME", 1, nullptr},
};

} // namespace

void loadCCeDemoData(db::Connection& c)
{
    Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CTE_CCE_CONDICAO_USO = :texto"),
               {{QStringLiteral("texto"), QString::fromLatin1(kCondicaoUso)}});
    Query::run(c, QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE (USUARIO, CODIGO_EMPRESA) "
                                 "SELECT :usuario, CODIGO_EMPRESA FROM ZORVA_VEN.PARAMETROS"),
               {{QStringLiteral("usuario"), QString::fromLatin1(kDemoUser)}});
    for (const Campo& f : kCampos)
        Query::run(c, QStringLiteral(
            "INSERT INTO ZORVA_FIS.TAG_CCE_CTE (ID_TAG_CCE_CTE, DESCRICAO, GRUPO_SEFAZ, CAMPO_SEFAZ, GRUPO_CTE, TABELA_CTE, "
            "CAMPO_CTE, ENVIA_TAG_SEFAZ, EXISTE_DEPENDECIA_GRUPO_CTE, NOME_GRUPO_CTE_DEPENDENCIA, ATIVO) "
            "VALUES (:id, :descricao, :grupo_sefaz, :campo_sefaz, :grupo_cte, :tabela, :coluna, :envia, :existe, :dependencia, 1)"),
            {{QStringLiteral("id"), f.id}, {QStringLiteral("descricao"), QString::fromUtf8(f.descricao)},
             {QStringLiteral("grupo_sefaz"), QString::fromLatin1(f.grupoSefaz)},
             {QStringLiteral("campo_sefaz"), QString::fromLatin1(f.campoSefaz)},
             {QStringLiteral("grupo_cte"), QString::fromUtf8(f.grupoCte)}, {QStringLiteral("tabela"), QString::fromLatin1(f.tabela)},
             {QStringLiteral("coluna"), QString::fromLatin1(f.coluna)}, {QStringLiteral("envia"), f.envia},
             {QStringLiteral("existe"), f.dependencia ? 1 : 0},
             {QStringLiteral("dependencia"), f.dependencia ? QVariant(QString::fromUtf8(f.dependencia)) : QVariant()}});

    // One letter authorised and e-mailed on the first authorised CT-e of company 1.
    const QVariant cte = Query::scalar(c, QStringLiteral(
        "SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE CODIGO_EMPRESA = 1 AND SITUACAO = 'A' AND FECHADO = 1"));
    if (cte.isNull())
        return;
    // The payer gets a billing address, so that the letter can be e-mailed again.
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "SELECT ZORVA_VEN.SQ_ENTIDADE_EMAIL.NEXTVAL, ID, 'FA', 'faturamento@cliente-demo.com.br' FROM ("
        "SELECT DECODE(TOMADOR_PAPEL, 0, REMETENTE_ID_ENTIDADE, 1, EXPEDIDOR_ID_ENTIDADE, 2, RECEBEDOR_ID_ENTIDADE, "
        "3, DESTINATARIO_ID_ENTIDADE, 4, TOMADOR_ID_ENTIDADE) ID FROM ZORVA_FIS.CTE WHERE ID_CTE = :cte) P "
        "WHERE P.ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ENTIDADE_EMAIL E WHERE E.ID_ENTIDADE = P.ID "
        "AND E.TIPO_MAIL = 'FA')"),
        {{QStringLiteral("cte"), cte}});
    const qint64 carta = nextval(c, "ZORVA_FIS.SQ_CTE_CCE");
    const qint64 item = nextval(c, "ZORVA_FIS.SQ_CTE_CCE_ITEM");
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, DATA_CRIACAO, USUARIO_CRIACAO, SEQUENCIAL_EVENTO, CONDICAO_USO, "
        "NUMERO_PROTOCOLO, DATA_REGISTRO_EVENTO, DATA_ULTIMO_EMAIL, USUARIO_ULTIMO_EMAIL) "
        "VALUES (:id, :cte, SYSDATE - 1, :usuario, 1, :condicao, '342260000000001', SYSDATE - 1, SYSDATE - 1, :usuario)"),
        {{QStringLiteral("id"), carta}, {QStringLiteral("cte"), cte}, {QStringLiteral("usuario"), QString::fromLatin1(kDemoUser)},
         {QStringLiteral("condicao"), QString::fromLatin1(kCondicaoUso)}});
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.CTE_CCE_ITEM (ID_CTE_CCE_ITEM, ID_CTE_CCE, DATA_CRIACAO, USUARIO_CRIACAO, ID_TAG_CCE_CTE, "
        "VALOR_ALTERADO, NUMERO_ITEM_ALTERADO, VALOR_OLD, ENVIA_TAG_SEFAZ) "
        "VALUES (:item, :id, SYSDATE - 1, :usuario, 1, 'Entrega agendada com o destinatario.', 1, NULL, 1)"),
        {{QStringLiteral("item"), item}, {QStringLiteral("id"), carta}, {QStringLiteral("usuario"), QString::fromLatin1(kDemoUser)}});
}

} // namespace zorva::dbside
