#include "DemoPagar.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <tuple>

namespace zorva::dbside {

namespace {

using db::Query;

constexpr int kEmpresaGrupo = 3;
constexpr qint64 kFornecedorPecas = 9101;
constexpr qint64 kFornecedorBloqueado = 9102;
constexpr qint64 kOficina = 9103;
constexpr int kIndiceReal = 1;
constexpr int kIndiceDolar = 2;

QDateTime dia(int dias)
{
    return QDateTime(QDate::currentDate().addDays(dias), QTime(0, 0));
}

void fornecedor(db::Connection& c, qint64 codigo, const char* nome, const char* cnpj, const char* financeira)
{
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", codigo}, {"NOME", nome}, {"CPF_CNPJ", cnpj}, {"ATIVA", 1}});
    insertRow(c, QStringLiteral("ZORVA_MAT.FORNECEDOR"),
              {{"CODIGO_FORNECEDOR", codigo}, {"RAZAO_SOCIAL", nome}, {"NOME_FANTASIA", nome}, {"CGC", cnpj},
               {"TIPO_PESSOA", "J"}, {"SITUACAO", "A"}, {"SITUACAO_FINANCEIRA", financeira}, {"ID_ENTIDADE", codigo}});
}

struct Titulo {
    int empresa;
    const char* numero;
    const char* origem;
    const char* aprovacao; // SITUACAO_APROVACAO; its history rows follow it
    qint64 fornecedor;
    int vence;             // days from today
    double valor;
    bool liquidado;
};

const Titulo kTitulos[] = {
    {1, "PC-1001", "D", "N", kFornecedorPecas, 15, 1850.00, false},
    {1, "PC-1002", "D", "V", kFornecedorPecas, -3, 420.50, false},
    {1, "PC-1003", "D", "A", kFornecedorPecas, 7, 3200.00, false},
    {1, "PC-1004", "D", "R", kFornecedorPecas, 20, 99.90, false},
    {1, "PR-2001", "P", "N", kFornecedorPecas, 45, 5000.00, false},
    {1, "NF-3001", "M", "N", kFornecedorPecas, 10, 1275.35, false},
    {1, "CT-4001", "T", "A", kFornecedorPecas, 30, 7600.00, false},
    {1, "FP-5001", "L", "N", kOficina, 5, 2300.00, false},
    {1, "AD-6001", "A", "N", kFornecedorPecas, -10, 800.00, true},
    {2, "CV-7001", "O", "N", kOficina, 12, 640.00, false},
    {2, "PC-8001", "D", "N", kOficina, -15, 155.00, true},
    {kEmpresaGrupo, "HD-9001", "D", "N", kOficina, 9, 12000.00, false},
};

// The first title's split, occurrences of each kind and one attachment.
void loadExtrasPrimeiroTitulo(db::Connection& c, qint64 chave)
{
    for (const auto& [empenho, objeto, valor] : {std::tuple{4201, 11, 1200.00}, {4202, 11, 650.00}})
        insertRow(c, QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"),
                  {{"ID_CUSTO_TITULO_PAGAR", nextval(c, "ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR")}, {"SEQUENCIAL_TITULO_PAGAR", chave},
                   {"CODIGO_EMPENHO", empenho}, {"CODIGO_OBJETO_CUSTO", objeto}, {"VALOR", valor}});
    int dias = 5;
    for (const auto& [tipo, complemento] : {std::pair{1, "."}, {2, "PC-1001"}, {3, "15082026"}, {4, "LIGAR ANTES"}, {5, "0"}}) {
        insertRow(c, QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"),
                  {{"ID_HISTORICO_OCORRENCIA", nextval(c, "ZORVA_FIN.SQ_HISTORICO_OCORRENCIA")}, {"SEQUENCIAL_TITULO_PAGAR", chave},
                   {"ID_OCORRENCIA_PAGAR", tipo}, {"DATA", dia(-dias)}, {"DATA_CRIACAO", dia(-dias)},
                   {"USUARIO", QLatin1String(kDemoUser)}, {"COMPLEMENTO", complemento}});
        --dias;
    }
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_ANEXOS"),
              {{"ID_TITULO_PAGAR_ANEXOS", nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR_ANEXOS")}, {"SEQUENCIAL_TITULO_PAGAR", chave},
               {"NOME_ARQUIVO", "orcamento-pecas.txt"}, {"DESCRICAO", "ORÇAMENTO APROVADO PELO GERENTE"},
               {"ARQUIVO", QByteArray("Orcamento de pecas: 1.850,00\n")}});
}

qint64 chaveTitulo(db::Connection& c, const char* numero)
{
    return Query::scalar(c, QStringLiteral("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = :n"),
                         {{QStringLiteral("n"), QString::fromLatin1(numero)}})
        .toLongLong();
}

// What was paid: the settled titles' payments (one reversed and paid again), an inbound invoice
// with three due dates, a conversion, an advance that paid a title, a cancelled settlement; the
// receipts print layout B.
void loadPagamentosDemo(db::Connection& c)
{
    const QString usuario = QLatin1String(kDemoUser);
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET RECIBO_TITULO_PAGAR = 1, IMPRIME_RECIBO_PAGAR = 'LAYOUT_B'"));
    Query::run(c, QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET ENDERECO = 'AV. DAS INDÚSTRIAS', NUMERO = '1200',"
                                 " CIDADE = 'CAMPO GRANDE', UF = 'MS', FONE = '(67) 3321-4455' WHERE CODIGO_FORNECEDOR IN (:a, :b)"),
               {{QStringLiteral("a"), kFornecedorPecas}, {QStringLiteral("b"), kOficina}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
              {{"SEQUENCIAL_CONTA_CORRENTE", 53001}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0912"},
               {"NUMERO_CONTA", "88120"}, {"NOME", "CONTA MOVIMENTO"}, {"CODIGO_EMPRESA", kDemoCompany}});
    const std::tuple<qint64, const char*, qint64, const char*> movimentos[] = {
        {53001, "CH", 4410, "C"}, {53002, "TED", 7781, nullptr}, {53003, "EST", 7781, nullptr}, {53004, "TED", 7790, nullptr}};
    for (const auto& [chave, especie, documento, situacao] : movimentos)
        insertRow(c, QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"),
                  {{"SEQUENCIAL_MOVIMENTO", chave}, {"SEQUENCIAL_CONTA_CORRENTE", 53001}, {"DATA_MOVIMENTO", dia(-1)},
                   {"ESPECIE", especie}, {"DOCUMENTO", documento}, {"SITUACAO", situacao ? QVariant(situacao) : QVariant()}});
    const auto pagamento = [&](qint64 chave, const char* titulo, qint64 movimento, double valor, int dias) {
        insertRow(c, QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", chave}, {"SEQUENCIAL_TITULO_PAGAR", chaveTitulo(c, titulo)},
                   {"SEQUENCIAL_MOVIMENTO", movimento}, {"DATA_PAGAMENTO", dia(dias)}, {"DATA_CRIACAO", dia(dias)},
                   {"CODIGO_TIPO_BAIXA", 1}, {"VALOR_BRUTO", valor}, {"VALOR_LIQUIDO", valor}, {"VALOR_PAGO", valor},
                   {"USUARIO", usuario}});
    };
    pagamento(53001, "PC-8001", 53001, 155.00, -1);
    pagamento(53002, "AD-6001", 53004, 800.00, -1);
    insertRow(c, QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO"),
              {{"SEQUENCIAL_ESTORNO", 53001}, {"SEQUENCIAL_MOVIMENTO", 53003}, {"DATA_ESTORNO", dia(-2)},
               {"DATA_CRIACAO", dia(-2)}, {"USUARIO", "GERENTE"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO"),
              {{"SEQUENCIAL_ESTORNO_TITULO", 53001}, {"SEQUENCIAL_ESTORNO", 53001},
               {"SEQUENCIAL_TITULO_PAGAR", chaveTitulo(c, "AD-6001")}, {"SEQUENCIAL_MOVIMENTO", 53002},
               {"DATA_PAGAMENTO", dia(-4)}, {"DATA_CRIACAO", dia(-4)}, {"USUARIO", usuario}, {"CODIGO_TIPO_BAIXA", 1},
               {"VALOR_BRUTO", 800.00}, {"VALOR_LIQUIDO", 800.00}});
    insertRow(c, QStringLiteral("ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA"),
              {{"ID_HISTORICO_CANCELAMENTO", 53001}, {"TIPO", "P"}, {"ID_DOCUMENTO", chaveTitulo(c, "PC-8001")},
               {"DATA_BAIXA", dia(-3)}, {"VALOR", 155.00}, {"USUARIO", usuario}, {"DATA_CRIACAO", dia(-2)}});

    // An inbound invoice paid in three due dates.
    const qint64 notaTitulo = chaveTitulo(c, "NF-3001");
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
              {{"SEQUENCIAL_NOTA_ENTRADA", 53001}, {"NOTA_ENTRADA", 53001}, {"SERIE", "1"}, {"CODIGO_FORNECEDOR", kFornecedorPecas},
               {"DATA_EMISSAO", dia(-20)}, {"DATA_ENTRADA", dia(-19)}, {"VALOR_TOTAL", 3825.35}, {"CODIGO_EMPRESA", kDemoCompany},
               {"ORIGEM", "M"}});
    // The invoice's cost split, which its titles take since the invoices keep theirs.
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET DATA_SISTEMA_CUSTO_NE = :d"), {{QStringLiteral("d"), dia(-60)}});
    for (const auto& [chave, empenho, valor] : {std::tuple{53001, 4201, 2677.75}, {53002, 4202, 1147.60}})
        insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_ENTRADA_CUSTO"),
                  {{"ID_NOTA_ENTRADA_CUSTO", chave}, {"SEQUENCIAL_NOTA_ENTRADA", 53001}, {"CODIGO_EMPENHO", empenho},
                   {"CODIGO_OBJETO_CUSTO", 11}, {"VALOR", valor}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 53001 WHERE SEQUENCIAL_TITULO_PAGAR = :t"),
               {{QStringLiteral("t"), notaTitulo}});
    int parcela = 2;
    for (const qint64 chave : {qint64(53010), qint64(53011)}) {
        insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                  {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
                   {"NUMERO_TITULO", QStringLiteral("NF-3001/%1").arg(parcela)}, {"NUMERO_TITULO_BANCO", "."},
                   {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"ORIGEM", "M"}, {"CODIGO_FORNECEDOR", kFornecedorPecas},
                   {"DATA_EMISSAO", dia(-20)}, {"DATA_VENCIMENTO_ORIGINAL", dia(10 + 30 * (parcela - 1))},
                   {"DATA_VENCIMENTO", dia(10 + 30 * (parcela - 1))}, {"VALOR", 1275.00}, {"TIPO_DESCONTO", "P"},
                   {"CODIGO_INDICE", kIndiceReal},
                   {"MODALIDADE_PAGAMENTO", "00"}, {"USUARIO_CRIACAO", usuario}, {"SITUACAO_APROVACAO", "N"}});
        ++parcela;
    }
    for (const qint64 chave : {notaTitulo, qint64(53010), qint64(53011)})
        insertRow(c, QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", 53001}, {"SEQUENCIAL_TITULO_PAGAR", chave}, {"VALOR", 1275.00},
                   {"VALOR_PAGO", 1275.00}});

    // A conversion of company 2 and an advance that paid a title.
    insertRow(c, QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_PAGAR"),
              {{"SEQUENCIAL_CONVERSAO", 53001}, {"CODIGO_EMPRESA", 2}, {"DATA_CONVERSAO", dia(-8)}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_PAGAR"),
              {{"SEQUENCIAL_CONVERSAO", 53001}, {"SEQUENCIAL_TITULO_ORIGEM", chaveTitulo(c, "PC-8001")},
               {"SEQUENCIAL_TITULO_DESTINO", chaveTitulo(c, "CV-7001")}, {"VALOR_CONVERTIDO", 155.00}});
    insertRow(c, QStringLiteral("ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO"),
              {{"ID_PAGAMENTO_TIT_ADIANTAMENTO", 53001}, {"SEQUENCIAL_TITULO_PAGAR", chaveTitulo(c, "PC-1003")},
               {"SEQUENCIAL_TITULO_ADIANTAMENTO", chaveTitulo(c, "AD-6001")}, {"VALOR_PAGO", 800.00}});

    // A title paid in two parts through a paying settlement type, each part with its observation:
    // the receipts that ask for the payment date (layouts C and D) print one or the other.
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA"),
              {{"CODIGO_TIPO_BAIXA", 53501}, {"DESCRICAO", "PAGAMENTO EM CONTA"}, {"TIPO", "B"}, {"PAGAR", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
              {{"SEQUENCIAL_TITULO_PAGAR", 53501}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
               {"NUMERO_TITULO", "PC-8101"}, {"NUMERO_TITULO_BANCO", "."}, {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"ORIGEM", "D"},
               {"CODIGO_FORNECEDOR", kOficina}, {"DATA_EMISSAO", dia(-30)}, {"DATA_VENCIMENTO_ORIGINAL", dia(-2)},
               {"DATA_VENCIMENTO", dia(-2)}, {"VALOR", 600.00}, {"TIPO_DESCONTO", "P"}, {"MODALIDADE_PAGAMENTO", "00"},
               {"CODIGO_INDICE", kIndiceReal},
               {"USUARIO_CRIACAO", usuario}, {"SITUACAO_APROVACAO", "A"}, {"DATA_BAIXA", dia(-1)}, {"VALOR_PAGO", 600.00}});
    const std::tuple<qint64, int, double, const char*> partes[] = {{53501, -6, 250.00, "Primeira parte, conforme combinado."},
                                                                   {53502, -1, 350.00, "Quitação do saldo."}};
    for (const auto& [chave, dias, valor, observacao] : partes)
        insertRow(c, QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", chave}, {"SEQUENCIAL_TITULO_PAGAR", 53501}, {"SEQUENCIAL_MOVIMENTO", 53001},
                   {"DATA_PAGAMENTO", dia(dias)}, {"DATA_CRIACAO", dia(dias)}, {"CODIGO_TIPO_BAIXA", 53501},
                   {"VALOR_BRUTO", valor}, {"VALOR_LIQUIDO", valor}, {"VALOR_PAGO", valor}, {"OBSERVACAO", observacao},
                   {"USUARIO", usuario}});

    // An import paid in dollars, at the rates of its emission and of today.
    for (const auto& [dias, taxa] : {std::pair{-20, 5.1234}, {0, 5.2510}})
        insertRow(c, QStringLiteral("ZORVA_FIN.COTACAO_INDICE"), {{"CODIGO_INDICE", kIndiceDolar}, {"DATA", dia(dias)}, {"VALOR", taxa}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
              {{"SEQUENCIAL_TITULO_PAGAR", 53502}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
               {"NUMERO_TITULO", "IM-9201"}, {"NUMERO_TITULO_BANCO", "."}, {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"ORIGEM", "D"},
               {"CODIGO_FORNECEDOR", kFornecedorPecas}, {"DATA_EMISSAO", dia(-20)}, {"DATA_VENCIMENTO_ORIGINAL", dia(25)},
               {"DATA_VENCIMENTO", dia(25)}, {"VALOR", 1000.00}, {"TIPO_DESCONTO", "P"}, {"MODALIDADE_PAGAMENTO", "00"},
               {"CODIGO_INDICE", kIndiceDolar}, {"USUARIO_CRIACAO", usuario}, {"SITUACAO_APROVACAO", "N"},
               {"MULTA", 0}, {"MORA_DIARIA", 0}, {"DESCONTO", 0}, {"ABATIMENTO", 0}, {"DESPESAS", 0}, {"DESCONTO_DIARIO", 0},
               {"JUROS_MULTA", 0}, {"JUROS_MORA", 0}, {"VALOR_JUROS", 0}, {"TAXA_BOLETO", 0}, {"VALOR_FECHAMENTO_CAMBIO", 0}});
    // The invoice's scanned copy.
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_ENTRADA_ANEXOS"),
              {{"ID_NOTA_ENTRADA_ANEXOS", 53001}, {"SEQUENCIAL_NOTA_ENTRADA", 53001}, {"DESCRICAO", "DANFE DA NOTA 53001"},
               {"NOME_ARQUIVO", "danfe-53001.txt"}, {"ARQUIVO", QByteArray("Nota de entrada 53001: 3.825,35\n")}});

    // An apportionment table of the fleet's costs.
    insertRow(c, QStringLiteral("ZORVA_GER.TABELA_RATEIO"), {{"ID_TABELA_RATEIO", 53501}, {"DESCRICAO", "RATEIO DA FROTA"}});
    const std::tuple<qint64, int, int, double> itens[] = {{53501, 4201, 11, 70.0}, {53502, 4202, 11, 30.0}};
    for (const auto& [chave, empenho, objeto, percentual] : itens)
        insertRow(c, QStringLiteral("ZORVA_GER.TABELA_RATEIO_ITEM"),
                  {{"ID_TABELA_RATEIO_ITEM", chave}, {"ID_TABELA_RATEIO", 53501}, {"CODIGO_EMPENHO", empenho},
                   {"CODIGO_OBJETO_CUSTO", objeto}, {"PERCENTUAL", percentual}});
}

} // namespace

void loadPagarDemoData(db::Connection& c)
{
    const QString usuario = QLatin1String(kDemoUser);
    insertRow(c, QStringLiteral("ZORVA_FIS.EMPRESA"),
              {{"CODIGO_EMPRESA", kEmpresaGrupo}, {"RAZAO_SOCIAL", "PARTICIPAÇÕES DEMONSTRAÇÃO S.A."}, {"UF", "MS"}});
    for (int empresa : {kDemoCompany, 2})
        insertRow(c, QStringLiteral("ZORVA.EMPRESA_USUARIO"), {{"USUARIO", usuario}, {"CODIGO_EMPRESA", empresa}});
    for (int especie : {1, 2})
        insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_TITULO_USUARIO"),
                  {{"SEQUENCIAL_ESPECIE_TITULO", especie}, {"USUARIO", usuario}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1 WHERE USERNAME = :u"),
               {{QStringLiteral("u"), usuario}});
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET APROVACAO_PAGAMENTO = 1, ATIVA_LOG_AUDITORIA = 1"));

    fornecedor(c, kFornecedorPecas, "DISTRIBUIDORA DE PEÇAS ALFA LTDA", "12.345.678/0001-95", "L");
    fornecedor(c, kFornecedorBloqueado, "POSTO DE COMBUSTÍVEL BETA LTDA", "23.456.789/0001-08", "B");
    fornecedor(c, kOficina, "OFICINA MECÂNICA GAMA LTDA", "34.567.890/0001-10", "L");
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_ENTIDADE"),
              {{"ID_CONTA_CORRENTE_ENTIDADE", 1}, {"ID_ENTIDADE", kFornecedorPecas}, {"ID_ENTIDADE_FAVORECIDO", kOficina},
               {"CODIGO_BANCO", 341}, {"AGENCIA", "0912"}, {"DIGITO_AGENCIA", "3"}, {"CONTA", "45120"},
               {"DIGITO_CONTA", "7"}, {"TIPO_PESSOA", "J"}, {"ATIVA", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_CONTRATO"), {{"ID_TIPO_CONTRATO", 1}, {"DESCRICAO", "FORNECIMENTO"}, {"TIPO", "FO"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTRATO"),
              {{"ID_CONTRATO", 1}, {"CODIGO_EMPRESA", kDemoCompany}, {"ID_TIPO_CONTRATO", 1},
               {"CODIGO_FORNECEDOR", kFornecedorPecas}, {"DATA_EMISSAO", dia(-60)}, {"DATA_VENCIMENTO", dia(300)},
               {"VALOR", 91200.00}});

    insertRow(c, QStringLiteral("ZORVA_GER.GRUPO_EMPENHO"), {{"CODIGO_GRUPO_EMPENHO", 9}, {"DESCRICAO", "DESPESAS DE FROTA"}, {"TIPO", "D"}});
    for (const auto& [codigo, descricao] : {std::pair{4201, "MANUTENÇÃO DE FROTA"}, {4202, "COMBUSTÍVEIS"}})
        insertRow(c, QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", codigo}, {"DESCRICAO", descricao}, {"ATIVO", 1},
                                                          {"TIPO_EMPENHO_FINANCEIRO", 1}, {"CODIGO_GRUPO_EMPENHO", 9}});
    for (const auto& [codigo, descricao] : {std::pair{11, "FROTA PESADA"}, {12, "ADMINISTRATIVO"}}) {
        insertRow(c, QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), {{"CODIGO_OBJETO_CUSTO", codigo}, {"DESCRICAO", descricao}, {"ATIVO", 1}});
        Query::run(c, QStringLiteral("INSERT INTO ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_OBJETO_CUSTO)"
                                     " SELECT CODIGO_FUNCIONARIO, :objeto FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = :u"),
                   {{QStringLiteral("objeto"), codigo}, {QStringLiteral("u"), usuario}});
        for (int empenho : {4201, 4202})
            insertRow(c, QStringLiteral("ZORVA_GER.EMPENHO_CONTA"),
                      {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_OBJETO_CUSTO", codigo}});
    }
    Query::run(c, QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1, PERMITE_EXCLUIR_OCORRENCIA = 1"
                                 " WHERE USERNAME = :u"),
               {{QStringLiteral("u"), usuario}});
    const std::tuple<int, const char*, int, const char*, const char*, int> tipos[] = {
        {1, "PROTESTO", 0, "", "", 0},         {2, "TROCA DE NÚMERO", 1, "C", "U", 0},
        {3, "PRORROGAÇÃO", 1, "D", "", 0},     {4, "ANOTAÇÃO", 1, "X", "", 0},
        {5, "ABATIMENTO", 1, "N", "A", 1},
    };
    for (const auto& [id, descricao, complemento, tipo, campo, atualiza] : tipos)
        insertRow(c, QStringLiteral("ZORVA_FIN.OCORRENCIA_PAGAR"),
                  {{"ID_OCORRENCIA_PAGAR", id}, {"DESCRICAO", descricao}, {"COMPLEMENTO", complemento}, {"TIPO_COMPLEMENTO", tipo},
                   {"CAMPO_MODIFICACAO", campo}, {"TIPO_MODIFICACAO", id == 5 ? "A" : ""}, {"ATUALIZA_TITULO", atualiza}});

    for (const Titulo& t : kTitulos) {
        const qint64 chave = nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR");
        insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                  {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", t.empresa}, {"CODIGO_EMPRESA_LOCAL", t.empresa},
                   {"NUMERO_TITULO", t.numero}, {"NUMERO_TITULO_BANCO", "."}, {"SEQUENCIAL_ESPECIE_TITULO", 1},
                   {"ORIGEM", t.origem}, {"CODIGO_FORNECEDOR", t.fornecedor},
                   {"ID_CONTRATO", QString::fromLatin1(t.origem) == QLatin1String("T") ? QVariant(1) : QVariant()},
                   {"DATA_EMISSAO", dia(-20)}, {"DATA_VENCIMENTO_ORIGINAL", dia(t.vence)}, {"DATA_VENCIMENTO", dia(t.vence)},
                   {"VALOR", t.valor}, {"MULTA", 0}, {"MORA_DIARIA", 0}, {"DESCONTO", 0}, {"TIPO_DESCONTO", "P"},
                   {"ABATIMENTO", 0}, {"DESPESAS", 0}, {"DESCONTO_DIARIO", 0}, {"JUROS_MULTA", 0}, {"JUROS_MORA", 0},
                   {"VALOR_JUROS", 0}, {"TAXA_BOLETO", 0}, {"VALOR_FECHAMENTO_CAMBIO", 0}, {"CODIGO_INDICE", kIndiceReal},
                   {"MODALIDADE_PAGAMENTO", "00"}, {"USUARIO_CRIACAO", usuario},
                   {"SITUACAO_APROVACAO", t.aprovacao},
                   {"DATA_BAIXA", t.liquidado ? QVariant(dia(-1)) : QVariant()},
                   {"VALOR_PAGO", t.liquidado ? QVariant(t.valor) : QVariant()}});
        const QString aprovacao = QString::fromLatin1(t.aprovacao);
        const QStringList historico = aprovacao == QLatin1String("A")   ? QStringList{"V", "A"}
                                      : aprovacao == QLatin1String("V") ? QStringList{"V"}
                                      : aprovacao == QLatin1String("R") ? QStringList{"R"}
                                                                        : QStringList{};
        for (const QString& tipo : historico)
            insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_APROVACAO"),
                      {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"TIPO", tipo}, {"USUARIO", "GERENTE"}, {"DATA", dia(-2)}});
        if (QLatin1String(t.numero) == QLatin1String("PC-1001"))
            loadExtrasPrimeiroTitulo(c, chave);
    }
    loadPagamentosDemo(c);
}

} // namespace zorva::dbside
