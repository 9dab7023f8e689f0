#include "DemoTitulos.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

void loadContas(db::Connection& c)
{
    for (const auto& [codigo, nome, tipo] : {std::tuple{1, "RECEITAS OPERACIONAIS", "R"}, {2, "RECEITAS NÃO OPERACIONAIS", "I"},
                                             {3, "DESPESAS OPERACIONAIS", "D"}})
        insertRow(c, QStringLiteral("ZORVA_GER.GRUPO_EMPENHO"), {{"CODIGO_GRUPO_EMPENHO", codigo}, {"DESCRICAO", nome}, {"TIPO", tipo}});
    for (const auto& [codigo, nome, grupo, ativo] : {std::tuple{kDemoContaReceita, "RECEITA DE FRETES", 1, 1},
                                                     {3102, "RECEITAS DIVERSAS", 2, 1}, {3199, "RECEITA DESATIVADA", 1, 0},
                                                     {4101, "DESPESAS GERAIS", 3, 1}})
        insertRow(c, QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", codigo}, {"DESCRICAO", nome}, {"CODIGO_GRUPO_EMPENHO", grupo},
                                                          {"ATIVO", ativo}, {"TIPO_EMPENHO_FINANCEIRO", 1}});
    for (const auto& [codigo, nome] : {std::pair{1, "CENTRO DE CUSTO FROTA"}, {2, "CENTRO DE CUSTO ADMINISTRATIVO"}})
        insertRow(c, QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), {{"CODIGO_OBJETO_CUSTO", codigo}, {"DESCRICAO", nome}, {"ATIVO", 1}});
}

void loadBancos(db::Connection& c)
{
    for (const auto& [codigo, nome, cifra] : {std::tuple{1, "REAL", "R$"}, {2, "DÓLAR AMERICANO", "US$"}})
        insertRow(c, QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", codigo}, {"DESCRICAO", nome}, {"CIFRA", cifra}});
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET MOEDA_NACIONAL = 1, CONTA_CORRENTE_TITULO_RECEBER = 1"));
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CODIGO_INDICE = 1"));
    for (const auto& [agencia, banco, nome] : {std::tuple{10, 1, "AGÊNCIA CENTRO CHAPECÓ"}, {20, 341, "AGÊNCIA CURITIBA"}})
        insertRow(c, QStringLiteral("ZORVA_FIN.AGENCIA"), {{"SEQUENCIAL_AGENCIA", agencia}, {"CODIGO_BANCO", banco}, {"NOME", nome}});
    // Boletos of the Banco do Brasil account are printed here and sent in a remittance file ("SM");
    // those of the Itaú account are registered at the boleto service ("PA").
    for (const auto& [conta, agencia, banco, numero, nome, remessa] :
         {std::tuple{1, 10, 1, "12345-6", "CONTA MOVIMENTO BANCO DO BRASIL", "SM"},
          {2, 20, 341, "98765-4", "CONTA COBRANÇA ITAÚ", "PA"}}) {
        insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", conta}, {"CODIGO_BANCO", banco}, {"SEQUENCIAL_AGENCIA", agencia},
                   {"NUMERO_CONTA", numero}, {"NOME", nome}, {"CODIGO_EMPRESA", 1}, {"TIPO_REMESSA", remessa}});
        Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = :conta WHERE CODIGO_BANCO = :banco"),
                   {{QStringLiteral("conta"), conta}, {QStringLiteral("banco"), banco}});
    }
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
              {{"CODIGO_ESPECIE", 11}, {"DESCRICAO", "DEPÓSITO EM CONTA"}, {"TIPO", "DE"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
              {{"CODIGO_ESPECIE", 12}, {"DESCRICAO", "BOLETO ITAÚ"}, {"TIPO", "CO"}, {"CODIGO_BANCO", 341},
               {"PERCENTUAL_MORA_DIARIA", 0.033}, {"MULTA", 2}});
    for (const auto& [codigo, nome, tipo] : {std::tuple{1, "RECEBIMENTO EM CONTA", "D"}, {2, "CANCELAMENTO", "C"}})
        insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", codigo}, {"DESCRICAO", nome}, {"TIPO", tipo}});
}

void loadParametros(db::Connection& c)
{
    for (int empresa : {1, 2}) {
        const bool existe = Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :e"),
                                          {{QStringLiteral("e"), empresa}})
                                .toInt()
            > 0;
        if (!existe)
            insertRow(c, QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", empresa}});
        Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET CODIGO_ESPECIE_COBRANCA = 12, JUROS_MORA = 0.033, "
                                     "OBRIG_APROV_RECEBER_MANUAIS = 0, OBRIGATORIO_OBJETO_CUSTO = 0 WHERE CODIGO_EMPRESA = :e"),
                   {{QStringLiteral("e"), empresa}});
    }
    // A title typed by hand may be dated up to five days back.
    insertRow(c, QStringLiteral("ZORVA_FIS.PARAMETRO_CONTABIL"), {{"NOME", "p$dias_emissao_titulo_avulso"}, {"VALOR_N", 5}});
    // The agent of the demo's clients: the carrier's own sales office.
    insertRow(c, QStringLiteral("ZORVA_FIN.REPRESENTANTE"), {{"CODIGO_REPRESENTANTE", 1}, {"ID_ENTIDADE", 100}});
    // The month before last is closed for accounting.
    const QString mes = Query::scalar(c, QStringLiteral("SELECT TO_CHAR(ADD_MONTHS(SYSDATE, -2), 'MM/YYYY') FROM DUAL")).toString();
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.FECHAMENTO_PERIODO WHERE CODIGO_EMPRESA = 1 AND TIPO = 'C' "
                                        "AND MES_ANO = :m"),
                      {{QStringLiteral("m"), mes}})
            .toInt()
        == 0)
        insertRow(c, QStringLiteral("ZORVA_FIS.FECHAMENTO_PERIODO"), {{"CODIGO_EMPRESA", 1}, {"TIPO", "C"}, {"MES_ANO", mes}});
}

struct Titulo {
    const char* numero;
    int cliente;
    double valor;
    int emissao; // days before today
    int vencimento; // days after the emission
    const char* situacao; // approval state; null for none
    bool liquidado;
    bool doCte; // the title of the demo CT-e its number names
};

void loadTitulos(db::Connection& c)
{
    const QDateTime hoje = Query::scalar(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    const Titulo titulos[] = {
        {"1001-1", 200, 845.90, 3, 30, "P", false, true},    // open, not yet due: CT-e 1001's
        {"1002-1", 201, 920.50, 60, 30, "P", false, true},   // overdue
        {"1003-1", 202, 3400.00, 45, 15, nullptr, true, false}, // settled through the bank
        {"1004-1", 204, 615.75, 2, 28, "N", false, false},   // sent for approval
    };
    for (const Titulo& t : titulos) {
        // A title of a CT-e is the one the CT-e's generation gives: numbered after the CT-e (not
        // cancelled nor denied) whose payer is the title's client, worth its value to receive.
        // Without such a CT-e the title stands alone with the values above.
        QVariant idCte;
        double valor = t.valor;
        if (t.doCte) {
            Query cte(c, QStringLiteral(
                "SELECT C.ID_CTE, NVL(C.VALOR_PRESTACAO_SERV_RECEBER, C.VALOR_PRESTACAO_SERVICO_TOTAL),\n"
                "       (SELECT MIN(K.CODIGO_CLIENTE) FROM ZORVA_FIN.CLIENTE K WHERE K.ID_ENTIDADE =\n"
                "          DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE,\n"
                "                 2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, 4, C.TOMADOR_ID_ENTIDADE))\n"
                "  FROM ZORVA_FIS.CTE C\n"
                " WHERE C.CODIGO_EMPRESA = 1 AND TO_CHAR(C.NUMERO_DOCUMENTO) || '-1' = :numero AND NVL(C.SITUACAO, 'D') NOT IN ('C', 'G')\n"
                " ORDER BY C.ID_CTE"));
            cte.bind(QStringLiteral("numero"), QString::fromLatin1(t.numero));
            cte.exec();
            if (cte.next() && cte.value(2).toInt() == t.cliente && cte.value(1).toDouble() > 0) {
                idCte = cte.value(0);
                valor = cte.value(1).toDouble();
            }
        }
        const qint64 chave = nextval(c, "ZORVA_FIN.SQ_TITULO_RECEBER");
        const QDateTime emissao = hoje.addDays(-t.emissao);
        const QDateTime vencimento = emissao.addDays(t.vencimento);
        insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", t.numero}, {"CODIGO_EMPRESA", 1},
                   {"CODIGO_EMPRESA_LOCAL", 1}, {"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_CLIENTE", t.cliente},
                   {"CODIGO_EMPENHO", kDemoContaReceita}, {"ID_ESPECIE_COBRANCA", 12}, {"CODIGO_BANCO", 341},
                   {"SEQUENCIAL_CONTA_CORRENTE", 2}, {"CODIGO_INDICE", 1}, {"DATA_EMISSAO", emissao},
                   {"DATA_VENCIMENTO_ORIGINAL", vencimento}, {"DATA_VENCIMENTO", vencimento}, {"VALOR", valor},
                   {"MULTA", 0}, {"MORA_DIARIA", 0}, {"DESCONTO", 0}, {"DESPESAS", 0}, {"ABATIMENTO", 0},
                   {"VALOR_RECEBIDO", t.liquidado ? valor : 0.0}, {"ORIGEM", "D"}, {"MANUAL", 1},
                   {"SITUACAO_APROVACAO", t.situacao ? QVariant(QString::fromLatin1(t.situacao)) : QVariant()},
                   {"NUMERO_TITULO_BANCO", "."}, {"VALOR_FECHAMENTO_CAMBIO", 0}, {"USUARIO_CRIACAO", kDemoUser},
                   {"DATA_CRIACAO", emissao}, {"DATA_BAIXA", t.liquidado ? QVariant(vencimento) : QVariant()},
                   {"USUARIO_BAIXA", t.liquidado ? QVariant(kDemoUser) : QVariant()},
                   {"CODIGO_TIPO_BAIXA", t.liquidado ? QVariant(1) : QVariant()}});
        if (t.liquidado) {
            insertRow(c, QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"),
                      {{"SEQUENCIAL_MOVIMENTO", chave}, {"SEQUENCIAL_CONTA_CORRENTE", 2}, {"DATA_MOVIMENTO", vencimento},
                       {"ESPECIE", "CRD"}, {"DOCUMENTO", 880000 + chave}});
            insertRow(c, QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
                      {{"SEQUENCIAL_RECEBIMENTO", chave}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"DATA_RECEBIMENTO", vencimento},
                       {"USUARIO", kDemoUser}, {"DATA_CRIACAO", vencimento}, {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", valor},
                       {"ACRESCIMO1", 0}, {"ACRESCIMO2", 0}, {"DESCONTO1", 0}, {"DESCONTO2", 0}, {"VALOR_LIQUIDO", valor},
                       {"SEQUENCIAL_MOVIMENTO", chave}, {"CODIGO_INDICE", 1}, {"COTACAO", 1}});
        }
        if (!idCte.isNull())
            insertRow(c, QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"),
                      {{"ID_CTE_TITULO_RECEBER", nextval(c, "ZORVA_FIS.SQ_CTE_TITULO_RECEBER")}, {"ID_CTE", idCte},
                       {"SEQUENCIAL_TITULO_RECEBER", chave}});
    }
}

// The collection instruction catalogue, a boleto species of the Banco do Brasil for species
// changes, and a rebate given to the overdue demo title.
void loadInstrucoes(db::Connection& c)
{
    struct Instrucao {
        int codigo;
        const char* descricao;
        const char* campo;
        int complemento;
        const char* tipo;
        int atualiza;
    };
    const Instrucao instrucoes[] = {
        {37001, "CONCESSÃO DE ABATIMENTO", "V", 1, "N", 1},
        {37002, "ALTERAÇÃO DE VENCIMENTO", nullptr, 1, "D", 1},
        {37003, "PEDIDO DE BAIXA", nullptr, 0, nullptr, 0},
        {37004, "PROTESTAR", nullptr, 1, "C", 0},
        {37005, "ALTERAÇÃO DE ESPÉCIE DE COBRANÇA", "I", 0, nullptr, 1},
    };
    for (const Instrucao& i : instrucoes)
        insertRow(c, QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"),
                  {{"CODIGO_INSTRUCAO_COBRANCA", i.codigo}, {"DESCRICAO", i.descricao},
                   {"CAMPO_MODIFICACAO", i.campo ? QVariant(QString::fromLatin1(i.campo)) : QVariant()},
                   {"VISIVEL_TITULO_RECEBER", 1}, {"COMPLEMENTO", i.complemento},
                   {"TIPO_COMPLEMENTO", i.tipo ? QVariant(QString::fromLatin1(i.tipo)) : QVariant()}, {"GERA_REMESSA", 1},
                   {"NECESSITA_APROVACAO", 0}, {"ATUALIZA_TITULO", i.atualiza}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
              {{"CODIGO_ESPECIE", 37010}, {"DESCRICAO", "BOLETO BANCO DO BRASIL"}, {"TIPO", "CO"}, {"CODIGO_BANCO", 1},
               {"PERCENTUAL_MORA_DIARIA", 0.05}, {"MULTA", 2}});
    const QVariant titulo = Query::scalar(c, QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.TITULO_RECEBER"
                                                            " WHERE NUMERO_TITULO = '1002-1'"));
    const QDateTime hoje = Query::scalar(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    insertRow(c, QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"),
              {{"SEQUENCIAL_INSTRUCAO_RECEBER", nextval(c, "ZORVA_FIN.SQ_INSTRUCAO_TITULO")}, {"CODIGO_INSTRUCAO_COBRANCA", 37001},
               {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA", hoje.addDays(-5)}, {"DATA_CRIACAO", hoje.addDays(-5)},
               {"USUARIO_CRIACAO", kDemoUser}, {"COMPLEMENTO", "50"}, {"OBSERVACAO", "Abatimento combinado com o cliente."}});
}

// The overdue title went to the credit bureau: a closed PEFIN remittance whose boleto item
// stands for it (the "Serasa/PEFIN" tab of the title editor).
void loadPefin(db::Connection& c)
{
    const QDateTime hoje = Query::scalar(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    const QVariant titulo = Query::scalar(c, QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.TITULO_RECEBER "
                                                            "WHERE NUMERO_TITULO = '1002-1'"));
    if (titulo.isNull())
        return;
    insertRow(c, QStringLiteral("ZORVA_FIN.SERASA_PEFIN"),
              {{"ID_SERASA_PEFIN", 37500}, {"NUMERO_REMESSA", 37500}, {"DATA_FECHAMENTO", hoje.addDays(-1)},
               {"USUARIO_FECHAMENTO", kDemoUser}});
    insertRow(c, QStringLiteral("ZORVA_FIN.SERASA_PEFIN_ITEM"),
              {{"ID_SERASA_PEFIN_ITEM", 37501}, {"ID_SERASA_PEFIN", 37500}, {"INDICADOR_TIPO_COMUNICADO", "B"},
               {"CODIGO_EMPRESA", 1}, {"DATA_EMISSAO", hoje}, {"DATA_VENCIMENTO", hoje.addDays(10)}, {"VALOR_BOLETO", 935.40},
               {"ID_ESPECIE_COBRANCA", 12}, {"NUMERO_TITULO", "1002-1P"}, {"DATA_BASE", hoje}});
    insertRow(c, QStringLiteral("ZORVA_FIN.SERASA_PEFIN_ITEM_DOCUMENTO"),
              {{"ID_SERASA_PEFIN_ITEM_DOCUMENTO", 37502}, {"ID_SERASA_PEFIN_ITEM", 37501}, {"SEQUENCIAL_TITULO_RECEBER", titulo}});
}

} // namespace

void loadAcoesTitulosDemoData(db::Connection& c)
{
    // Titles typed by hand are approved in company 1: 1001-1 waits to be sent, 1004-1 was sent.
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET OBRIG_APROV_RECEBER_MANUAIS = 1 WHERE CODIGO_EMPRESA = 1"));
    // The demo user changes titles and deletes collection instructions.
    Query::run(c, QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET ALTERAR_TITULO = '1', PERMITE_EXCLUIR_INSTRUCOES = 1 WHERE USERNAME = :u"),
               {{QStringLiteral("u"), QLatin1String(kDemoUser)}});
    // "PEDIDO DE BAIXA" withdraws a title from the bank; the Itaú title whose boleto an earlier run
    // made was given it, so that its substitute title can be made.
    Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 37003 WHERE CODIGO_EMPRESA = 1"));
    const QVariant titulo = Query::scalar(c, QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.TITULO_RECEBER"
                                                            " WHERE SEQUENCIAL_TITULO_RECEBER = 9109"));
    const QDateTime hoje = Query::scalar(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    if (!titulo.isNull())
        insertRow(c, QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"),
                  {{"SEQUENCIAL_INSTRUCAO_RECEBER", nextval(c, "ZORVA_FIN.SQ_INSTRUCAO_TITULO")}, {"CODIGO_INSTRUCAO_COBRANCA", 37003},
                   {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA", hoje.addDays(-1)}, {"DATA_CRIACAO", hoje.addDays(-1)},
                   {"USUARIO_CRIACAO", kDemoUser}, {"COMPLEMENTO", "."}, {"OBSERVACAO", "Retirada para substituição do boleto."}});
    // The account of the receivables demo titles charges boletos: its agency and beneficiary codes,
    // its range, and the Itaú boleto species put under homologation on it.
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET NUMERO_CONTA = '98765', DIGITO = '4', CODIGO_AGENCIA = '0293', CODIGO_CEDENTE = '98765',"
                                 " NOSSO_NUMERO_INI = 1, NOSSO_NUMERO_FIM = 999999, QUANTIDADE_RESTA_MSG = 100, FLAG_MENSAGEM = 1"
                                 " WHERE SEQUENCIAL_CONTA_CORRENTE = 2"));
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '109', ESPECIE_BOLETO = 'DM', ACEITE_COBRANCA = 'N'"
                                 " WHERE CODIGO_ESPECIE = 12"));
    insertRow(c, QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
              {{"ID_HOMOLOGACAO_BOLETO", 37012}, {"ID_ESPECIE_COBRANCA", 12}, {"SEQUENCIAL_CONTA_CORRENTE", 2}});
    // The Itaú collection account belongs to the bank's Curitiba agency, so that a substitute
    // title can be charged on it.
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET SEQUENCIAL_AGENCIA = 20"
                                 " WHERE SEQUENCIAL_CONTA_CORRENTE = 1141 AND SEQUENCIAL_AGENCIA IS NULL"));
    // The Bradesco collection account (of the bank's agency) is near the end of its nosso-número
    // range: its next boleto warns that the range is ending.
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET SEQUENCIAL_AGENCIA = 52500, NUMERO_BOLETO = NOSSO_NUMERO_FIM - 50"
                                 " WHERE SEQUENCIAL_CONTA_CORRENTE = 1037 AND NOSSO_NUMERO_FIM IS NOT NULL"));
}

void loadTitulosDemoData(db::Connection& c)
{
    loadContas(c);
    loadBancos(c);
    loadParametros(c);
    loadTitulos(c);
    loadInstrucoes(c);
    loadPefin(c);
}

} // namespace zorva::dbside
