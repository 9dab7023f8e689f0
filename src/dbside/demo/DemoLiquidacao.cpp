#include "DemoLiquidacao.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "DemoTitulos.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

QDateTime dia(int ano, int mes, int d)
{
    return QDateTime(QDate(ano, mes, d), QTime(0, 0));
}

void loadTipos(db::Connection& c)
{
    for (const auto& [codigo, nome, letra] :
         {std::tuple{kDemoTipoBaixaAVista, "DINHEIRO NO CAIXA", "D"}, {kDemoTipoBaixaBanco, "DEPÓSITO BANCÁRIO", "B"},
          {443, "CANCELAMENTO DE SALDO", "N"}, {444, "DESCONTO EM FOLHA", "F"}}) {
        insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA"),
                  {{"CODIGO_TIPO_BAIXA", codigo}, {"DESCRICAO", nome}, {"TIPO", letra}, {"RECEBER", 1}});
        insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA_USUARIO"), {{"CODIGO_TIPO_BAIXA", codigo}, {"USERNAME", kDemoUser}});
    }
    // A deposit goes to the movement account of the demo company by default, with its history.
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.TIPO_BAIXA SET SEQUENCIAL_CONTA_CORRENTE = 1, PERMITE_ALTERAR_CONTA = 1,"
                                 " CODIGO_HISTORICO_BANCARIO = 44001, PERMITE_ALTERAR_HISTORICO = 1 WHERE CODIGO_TIPO_BAIXA = :tipo"),
               {{QStringLiteral("tipo"), kDemoTipoBaixaBanco}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET ATIVA = 'S' WHERE CODIGO_EMPRESA = :empresa"),
               {{QStringLiteral("empresa"), kDemoCompany}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_MOVIMENTO"), {{"CODIGO_ESPECIE_MOVIMENTO", "CRD"}, {"DESCRICAO", "CRÉDITO"}, {"TIPO", "C"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.HISTORICO_BANCARIO"), {{"CODIGO_HISTORICO_BANCARIO", 44001}, {"DESCRICAO", "RECEBIMENTO DE CLIENTES"},
                                                                {"CODIGO_ESPECIE_MOVIMENTO", "CRD"}, {"PERMITE_ALTERAR_ESPECIE", 0}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CODIGO_HISTORICO_RECEBIMENTO = 44001 WHERE CODIGO_EMPRESA = :empresa"),
               {{QStringLiteral("empresa"), kDemoCompany}});
}

// Fine into surcharge 1, interest into surcharge 2, the early-payment discount into discount 1
// and the abatement into discount 2; every amount and account may be changed.
void loadParametros(db::Connection& c)
{
    for (const auto& [conta, chave, nome] : {std::tuple{44101, 44001, "MULTAS RECEBIDAS"}, {44102, 44002, "JUROS RECEBIDOS"},
                                             {44103, 44003, "DESCONTOS CONCEDIDOS"}, {44104, 44004, "ABATIMENTOS CONCEDIDOS"}})
        insertRow(c, QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"),
                  {{"CONTA", conta}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_CONTA_CONTABIL", chave}, {"DESCRICAO", nome}});
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :e"),
                      {{QStringLiteral("e"), kDemoCompany}})
            .toInt()
        == 0)
        insertRow(c, QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", kDemoCompany}});
    Query::run(c, QStringLiteral(
                      "UPDATE ZORVA_FIN.PARAMETROS SET REC_ACRESCIMO1 = 44001, REC_ACRESCIMO2 = 44002, REC_DESCONTO1 = 44003,"
                      " REC_DESCONTO2 = 44004, REC_ACRESCIMO1_MULTA = 1, REC_ACRESCIMO2_MORA = 1, REC_DESCONTO1_DESCONTO_ATE = 1,"
                      " REC_DESCONTO2_ABATIMENTO = 1, REC_ACRESCIMO1_PERMITE_VALOR = 1, REC_ACRESCIMO2_PERMITE_VALOR = 1,"
                      " REC_DESCONTO1_PERMITE_VALOR = 1, REC_DESCONTO2_PERMITE_VALOR = 1, REC_ACRESCIMO1_PERMITE_CONTA = 1,"
                      " REC_ACRESCIMO2_PERMITE_CONTA = 1, REC_DESCONTO1_PERMITE_CONTA = 1, REC_DESCONTO2_PERMITE_CONTA = 1"
                      " WHERE CODIGO_EMPRESA = :e"),
               {{QStringLiteral("e"), kDemoCompany}});
}

void loadTitulos(db::Connection& c)
{
    // The clients' tax numbers and addresses go on their promissory notes.
    insertRow(c, QStringLiteral("ZORVA_FIN.CLIENTE"),
              {{"CODIGO_CLIENTE", kDemoClienteLiquidacao}, {"RAZAO_SOCIAL", "SUPERMERCADO BOA COMPRA LTDA"}, {"CGC", "12.345.678/0001-95"},
               {"INSCRICAO_ESTADUAL", "254.117.338"}, {"ENDERECO", "AV. GETÚLIO VARGAS"}, {"NUMERO", "1200"}, {"BAIRRO", "CENTRO"},
               {"CIDADE", "CHAPECÓ"}, {"UF", "SC"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CLIENTE"),
              {{"CODIGO_CLIENTE", 44002}, {"RAZAO_SOCIAL", "MADEIREIRA SERRA ALTA LTDA"}, {"CGC", "98.765.432/0001-10"},
               {"INSCRICAO_ESTADUAL", "255.908.114"}, {"ENDERECO", "RODOVIA SC-480"}, {"NUMERO", "KM 12"}, {"BAIRRO", "LINHA ALTA"},
               {"CIDADE", "XANXERÊ"}, {"UF", "SC"}});
    struct Titulo {
        int chave;
        int cliente;
        const char* numero;
        double valor;
        QDateTime vencimento;
    };
    const Titulo titulos[] = {{kDemoTituloLiquidacao, kDemoClienteLiquidacao, "LQ-44001", 1250.00, dia(2027, 1, 15)},
                              {44002, kDemoClienteLiquidacao, "LQ-44002", 860.40, dia(2026, 10, 5)},
                              {44003, kDemoClienteLiquidacao, "LQ-44003", 310.00, dia(2026, 11, 20)},
                              {44004, 44002, "LQ-44004", 2100.00, dia(2026, 9, 30)},
                              {44005, 44002, "LQ-44005", 540.00, dia(2026, 8, 31)}};
    for (const Titulo& t : titulos)
        insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", t.chave}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
                   {"CODIGO_CLIENTE", t.cliente}, {"NUMERO_TITULO", t.numero}, {"NUMERO_TITULO_BANCO", QStringLiteral("BB%1").arg(t.chave)},
                   {"ORIGEM", "M"}, {"VALOR", t.valor}, {"DATA_EMISSAO", dia(2026, 8, 1)}, {"DATA_VENCIMENTO", t.vencimento},
                   {"MULTA", 2}, {"MORA_DIARIA", 0.15}, {"DESCONTO", 3}, {"DATA_DESCONTO", t.vencimento.addDays(-10)},
                   {"CODIGO_EMPENHO", kDemoContaReceita}, {"USUARIO_CRIACAO", kDemoUser}, {"DATA_CRIACAO", dia(2026, 8, 1)}});
    // The last one was received by deposit: its movement and settlement row.
    insertRow(c, QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"),
              {{"SEQUENCIAL_MOVIMENTO", 44001}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 44001}, {"SEQUENCIAL_CONTA_CORRENTE", 1},
               {"DATA", dia(2026, 8, 31)}, {"DATA_MOVIMENTO", dia(2026, 8, 31)}, {"CODIGO_HISTORICO", 44001},
               {"CODIGO_ESPECIE_MOVIMENTO", "CRD"}, {"ESPECIE", "CRD"}, {"DOCUMENTO", "LQ-44005"}, {"VALOR", 540.00},
               {"ORIGEM", "R"}, {"CODIGO_EMPRESA", kDemoCompany}});
    insertRow(c, QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
              {{"SEQUENCIAL_RECEBIMENTO", 44001}, {"SEQUENCIAL_MOVIMENTO_BANCARIO", 44001}, {"SEQUENCIAL_MOVIMENTO", 44001},
               {"SEQUENCIAL_TITULO_RECEBER", 44005}, {"CODIGO_TIPO_BAIXA", kDemoTipoBaixaBanco}, {"VALOR_BRUTO", 540.00},
               {"VALOR", 540.00}, {"VALOR_LIQUIDO", 540.00}, {"ACRESCIMO1", 0}, {"ACRESCIMO2", 0}, {"DESCONTO1", 0},
               {"DESCONTO2", 0}, {"DATA", dia(2026, 8, 31)}, {"DATA_RECEBIMENTO", dia(2026, 8, 31)}, {"USUARIO", kDemoUser}});
}

// Pre-dated cheques: a type (445; type codes have three digits) that credits the movement account,
// the cheque species, cheques read from their CMC-7 line, the reader settings of the demo
// workstation without a reader (the reader stays off), and a title of the second client paid with
// one cheque.
void loadCheques(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", 445}, {"DESCRICAO", "CHEQUE PRÉ-DATADO"}, {"TIPO", "C"},
                                                          {"RECEBER", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 1}, {"PERMITE_ALTERAR_CONTA", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA_USUARIO"), {{"CODIGO_TIPO_BAIXA", 445}, {"USERNAME", kDemoUser}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"),
              {{"SEQUENCIAL_ESPECIE_TITULO", 44500}, {"CODIGO_ESPECIE", "CHQ"}, {"DESCRICAO", "CHEQUE PRÉ-DATADO"}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET SEQUENCIAL_ESPECIE_CHEQUE = 44500 WHERE CODIGO_EMPRESA = :e"),
               {{QStringLiteral("e"), kDemoCompany}});
    insertRow(c, QStringLiteral("ZORVA_PCP.PARAMETRO_BALANCA"),
              {{"CODIGO_EMPRESA", kDemoCompany}, {"ESTACAO", "DEMO"}, {"TIPO_LEITOR", "N"}});
    // Cheques are read from their CMC-7 line: without a reader on the workstation, the line is
    // typed into the barcode field once its button opens it.
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_LEITOR_CHEQUE = 1"));
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
              {{"SEQUENCIAL_TITULO_RECEBER", 44500}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
               {"CODIGO_CLIENTE", 44002}, {"NUMERO_TITULO", "LQ-44500"}, {"ORIGEM", "M"}, {"VALOR", 780.00},
               {"DATA_EMISSAO", dia(2026, 8, 1)}, {"DATA_VENCIMENTO", dia(2026, 9, 15)}, {"USUARIO_CRIACAO", kDemoUser},
               {"DATA_CRIACAO", dia(2026, 8, 1)}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CHEQUE_PRE"),
              {{"SEQUENCIAL_CHEQUE_PRE", 44500}, {"CODIGO_CLIENTE", 44002}, {"CODIGO_TIPO_BAIXA", 445}, {"CODIGO_BANCO", 341},
               {"CODIGO_AGENCIA", "1234"}, {"NUMERO_CONTA", "0001234567"}, {"NUMERO_CHEQUE", 123}, {"TIPO_PESSOA", "F"},
               {"VALOR", 780.00}, {"DATA", dia(2026, 9, 15)}, {"VENCIMENTO_ORIGINAL", dia(2026, 10, 15)},
               {"VENCIMENTO", dia(2026, 10, 15)}, {"NUMERO_COBRANCA", 0}, {"CODIGO_EMPRESA", kDemoCompany},
               {"CODIGO_EMPRESA_LOCAL", kDemoCompany}, {"SEQUENCIAL_CONTA_CORRENTE", 1}, {"SEQUENCIAL_ESPECIE_TITULO", 44500},
               {"CODIGO_BARRA", "341123410180001235200012345674"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE"),
              {{"SEQUENCIAL_RECEBIMENTO_CHEQUE", 44500}, {"ID_RECEBIMENTO_TITULO_CHEQUE", 44500}, {"SEQUENCIAL_TITULO_RECEBER", 44500},
               {"CODIGO_TIPO_BAIXA", 445}, {"VALOR_BRUTO", 780.00}, {"VALOR", 780.00}, {"VALOR_LIQUIDO", 780.00},
               {"ACRESCIMO1", 0}, {"ACRESCIMO2", 0}, {"DESCONTO1", 0}, {"DESCONTO2", 0}, {"DATA", dia(2026, 9, 15)},
               {"DATA_RECEBIMENTO", dia(2026, 9, 15)}, {"USUARIO", kDemoUser}});
    insertRow(c, QStringLiteral("ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE"),
              {{"ID_LINK_RECEBIMENTO_CHEQUE", 44500}, {"ID_RECEBIMENTO_TITULO_CHEQUE", 44500}, {"SEQUENCIAL_CHEQUE_PRE", 44500}});
}

// Conversions: a type (446) that converts titles into promissory notes (species "NPR"), and a
// title of the second client converted into two notes; a title of the first client received in
// cash. Each shows as one line of the settled titles.
void loadConversoes(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", 446}, {"DESCRICAO", "CONVERSÃO EM PROMISSÓRIAS"}, {"TIPO", "V"},
                                                          {"RECEBER", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA_USUARIO"), {{"CODIGO_TIPO_BAIXA", 446}, {"USERNAME", kDemoUser}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"),
              {{"SEQUENCIAL_ESPECIE_TITULO", 44600}, {"CODIGO_ESPECIE", "NPR"}, {"DESCRICAO", "NOTA PROMISSÓRIA"}});
    const auto titulo = [&](int chave, int cliente, const QString& numero, double valor, const QDateTime& vencimento, int especie) {
        insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
                   {"CODIGO_CLIENTE", cliente}, {"NUMERO_TITULO", numero}, {"ORIGEM", "D"}, {"VALOR", valor},
                   {"SEQUENCIAL_ESPECIE_TITULO", especie == 0 ? QVariant() : QVariant(especie)}, {"CODIGO_EMPENHO", kDemoContaReceita},
                   {"DATA_EMISSAO", dia(2026, 8, 1)}, {"DATA_VENCIMENTO", vencimento}, {"DATA_VENCIMENTO_ORIGINAL", vencimento},
                   {"USUARIO_CRIACAO", kDemoUser}, {"DATA_CRIACAO", dia(2026, 8, 1)}});
    };
    titulo(44600, 44002, QStringLiteral("LQ-44600"), 1000.00, dia(2026, 7, 31), 0);
    titulo(44601, 44002, QStringLiteral("44601"), 600.00, dia(2026, 9, 10), 44600);
    titulo(44602, 44002, QStringLiteral("44602"), 400.00, dia(2026, 10, 10), 44600);
    insertRow(c, QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 44600}, {"DATA", dia(2026, 8, 10)},
                                                                        {"CODIGO_TIPO_BAIXA", 446}, {"CODIGO_CLIENTE", 44002}});
    for (const auto& [chave, lado] : {std::pair{44600, "SEQUENCIAL_TITULO_ORIGEM"}, {44601, "SEQUENCIAL_TITULO_DESTINO"},
                                      {44602, "SEQUENCIAL_TITULO_DESTINO"}})
        insertRow(c, QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 44600}, {lado, chave}});
    titulo(44700, kDemoClienteLiquidacao, QStringLiteral("LQ-44700"), 275.00, dia(2026, 8, 20), 0);
    for (const auto& [recebimento, chave, tipo, valor, quando] :
         {std::tuple{44600, 44600, 446, 1000.00, dia(2026, 8, 10)}, {44700, 44700, kDemoTipoBaixaAVista, 275.00, dia(2026, 8, 20)}})
        insertRow(c, QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                  {{"ID_RECEBIMENTO_FATURA", recebimento}, {"SEQUENCIAL_RECEBIMENTO_FATURA", recebimento}, {"SEQUENCIAL_TITULO_RECEBER", chave},
                   {"CODIGO_TIPO_BAIXA", tipo}, {"VALOR_BRUTO", valor}, {"VALOR_LIQUIDO", valor}, {"VALOR", valor}, {"ACRESCIMO1", 0},
                   {"ACRESCIMO2", 0}, {"DESCONTO1", 0}, {"DESCONTO2", 0}, {"CONTA_ACRESCIMO1", 0}, {"CONTA_ACRESCIMO2", 0},
                   {"CONTA_DESCONTO1", 0}, {"CONTA_DESCONTO2", 0}, {"DATA", quando}, {"DATA_RECEBIMENTO", quando}, {"USUARIO", kDemoUser}});
}

} // namespace

void loadLiquidacaoDemoData(db::Connection& c)
{
    loadTipos(c);
    loadParametros(c);
    loadTitulos(c);
    loadCheques(c);
    loadConversoes(c);
    // The demo user may cancel settlements.
    Query::run(c, QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET CANCELAR_LIQUIDACAO = 1 WHERE USERNAME = :u"),
               {{QStringLiteral("u"), QString::fromLatin1(kDemoUser)}});
}

} // namespace zorva::dbside
