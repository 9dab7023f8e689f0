#include "DemoModalidades.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

struct Banco {
    int codigo;
    const char* nome;
    const char* leiaute;
};

const Banco kBancos[] = {
    {1, "BANCO DO BRASIL S.A.", "CNAB 240"},          {33, "BANCO SANTANDER (BRASIL) S.A.", "CNAB 240"},
    {41, "BANCO DO ESTADO DO RIO GRANDE DO SUL S.A.", "CNAB 240"}, {237, "BANCO BRADESCO S.A.", "CNAB 240"},
    {341, "ITAÚ UNIBANCO S.A.", "CNAB 240"},          {356, "BANCO REAL S.A.", "CNAB 240"},
    {399, "HSBC BANK BRASIL S.A.", "CNAB 240"},       {409, "UNIBANCO - UNIÃO DE BANCOS BRASILEIROS S.A.", "CNAB 240"},
    {422, "BANCO SAFRA S.A.", "CNAB 240"},            {637, "BANCO SOFISA S.A.", "CNAB 240"},
    {745, "BANCO CITIBANK S.A.", "CNAB 240"},         {756, "BANCO COOPERATIVO DO BRASIL S.A. - SICOOB", "CNAB 240"},
};

struct Codigo {
    int banco;
    const char* codigo;
    const char* descricao;
};

// The codes of the banks whose modality lists are data.
const Codigo kCodigos[] = {
    {41, "01", "Crédito em Conta Corrente"}, {41, "03", "DOC"}, {41, "05", "Crédito em Conta Poupança"},
    {41, "10", "Ordem de Pagamento"}, {41, "11", "Pagamento de Contas e Tributos com Código de Barras"},
    {41, "16", "Tributo - DARF Normal"}, {41, "17", "Tributo - GPS"}, {41, "18", "Tributo - DARF Simples"},
    {41, "20", "Pagamento com Autenticação"}, {41, "30", "Liquidação de Títulos do Próprio Banco"},
    {41, "31", "Pagamento de Títulos de Outros Bancos"}, {41, "41", "TED - Outra Titularidade"},
    {41, "43", "TED - Mesma Titularidade"}, {41, "45", "Transferências via PIX"},
    {422, "CC", "Crédito em Conta Corrente"}, {422, "DOC", "DOC"}, {422, "TED", "TED"},
    {422, "CHQ", "Cheque Administrativo"}, {422, "CAB", "Liquidação de Títulos do Próprio Banco"},
    {422, "COB", "Liquidação de Cobrança de Outros Bancos"},
    {637, "01", "Crédito em Conta Corrente"}, {637, "03", "DOC"}, {637, "05", "Crédito em Conta Poupança"},
    {637, "11", "Pagamento de Contas e Tributos com Código de Barras"}, {637, "16", "Tributo - DARF Normal"},
    {637, "17", "Tributo - GPS"}, {637, "30", "Liquidação de Títulos do Próprio Banco"},
    {637, "31", "Pagamento de Títulos de Outros Bancos"}, {637, "41", "TED - Outra Titularidade"},
    {637, "43", "TED - Mesma Titularidade"}, {637, "45", "PIX Transferência"}, {637, "47", "PIX QR-Code"},
    {756, "01", "Crédito em Conta Corrente"}, {756, "03", "DOC"}, {756, "05", "Crédito em Conta Poupança"},
    {756, "11", "Pagamento de Contas e Tributos com Código de Barras"}, {756, "16", "Tributo - DARF Normal"},
    {756, "17", "Tributo - GPS"}, {756, "18", "Tributo - DARF Simples"},
    {756, "30", "Liquidação de Títulos do Próprio Banco"}, {756, "31", "Pagamento de Títulos de Outros Bancos"},
    {756, "41", "TED - Outra Titularidade"}, {756, "43", "TED - Mesma Titularidade"},
};

// The purpose, service and TED purpose lists of those banks, from their CNAB 240 manuals.
struct CodigoLista {
    const char* lista;
    const char* codigo;
    const char* descricao;
};
const CodigoLista kListas[] = {
    {"FINALIDADE_DOC", "01", "Crédito em Conta Corrente"}, {"FINALIDADE_DOC", "05", "Pagamento de Tributos"},
    {"FINALIDADE_DOC", "07", "Pagamento a Fornecedores"}, {"FINALIDADE_DOC", "20", "Pagamento a Fornecedores"},
    {"FINALIDADE_DOC", "3", "Pagamento de Títulos"}, {"FINALIDADE_DOC", "99", "Outros"},
    {"COMP_TIPO_SERVICO", "01", "Pagamento a Fornecedores"}, {"COMP_TIPO_SERVICO", "02", "Pagamento de Salários"},
    {"COMP_TIPO_SERVICO", "03", "Pagamento de Dividendos"},
    {"FINALIDADE_TED", "5", "Pagamento a Fornecedores"}, {"FINALIDADE_TED", "10", "Crédito em Conta"},
    {"FINALIDADE_TED", "11", "Pagamento de Salários"},
};

// Suppliers with a PIX key of each kind and an account whose agency keeps its leading zero.
struct FornecedorPix {
    int codigo;
    const char* nome;
    const char* cgc;
    const char* tipo;
    const char* chave;
};
const FornecedorPix kFornecedoresPix[] = {
    {52001, "TRANSPORTES TELEFONE LTDA", "11222333000181", "01", "+5511987654321"},
    {52002, "LOGÍSTICA E-MAIL LTDA", "45997418000153", "02", "financeiro@logistica-email.com.br"},
    {52003, "CARGAS CPF/CNPJ LTDA", "60701190000104", "03", "60701190000104"},
    {52004, "FRETES ALEATÓRIA LTDA", "33000167000101", "04", "123e4567-e89b-12d3-a456-426614174000"},
};

void loadBancos(db::Connection& c)
{
    for (const Banco& banco : kBancos) {
        const bool existe = Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :b"),
                                          {{QStringLiteral("b"), banco.codigo}})
                                .toInt()
                            > 0;
        if (!existe)
            insertRow(c, QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", banco.codigo}, {"NOME", QString::fromUtf8(banco.nome)}});
        // Every paying bank sends electronic-payment files; its register starts as a new bank's.
        Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.BANCO SET LEIAUTE_PAGFOR = :l,\n"
                                     "  REMESSA_PAGAMENTO_ELETRONICO = 'pagamentos.exe', RETORNO_PAGAMENTO_ELETRONICO = 'retornos.exe',\n"
                                     "  NUMERO_INICIAL_REMESSA_PAGFOR = '1', BANCO_CORRESPONDENTE = NVL(BANCO_CORRESPONDENTE, 0),\n"
                                     "  TIPO_NUMERACAO_BOLETO = NVL(TIPO_NUMERACAO_BOLETO, 'B'),\n"
                                     "  NUMERO_DOCUMENTO_BOLETO = NVL(NUMERO_DOCUMENTO_BOLETO, 'T'), ANO_QUANTIDADE_CASAS = 4,\n"
                                     "  DESCRICAO_VENCIMENTO = 'BOM PARA ', LINHA_VALOR = 1, COLUNA_VALOR = 60, LINHA_EXTENSO1 = 3,\n"
                                     "  COLUNA_EXTENSO1 = 12, LINHA_EXTENSO2 = 4, COLUNA_EXTENSO2 = 1, LINHA_NOMINAL = 6,\n"
                                     "  COLUNA_NOMINAL = 8, LINHA_DATA = 8, COLUNA_DATA = 30, LINHA_ANO = 8, COLUNA_ANO = 58,\n"
                                     "  QUANTIDADE_LINHAS = 12, LARGURA = 80, QUANTIDADE_CHEQUES = 1, IMPRESSAO_OITAVOS = 0\n"
                                     " WHERE CODIGO_BANCO = :b"),
                   {{QStringLiteral("l"), QString::fromUtf8(banco.leiaute)}, {QStringLiteral("b"), banco.codigo}});
    }
    for (const Codigo& codigo : kCodigos)
        insertRow(c, QStringLiteral("ZORVA_FIN.MODALIDADE_PAGAMENTO_BANCO"),
                  {{"CODIGO_BANCO", codigo.banco}, {"MODALIDADE_PAGAMENTO", codigo.codigo},
                   {"DESCRICAO_MODALIDADE", QString::fromUtf8(codigo.descricao)}});
    for (const int banco : {41, 422, 637, 756})
        for (const CodigoLista& codigo : kListas)
            insertRow(c, QStringLiteral("ZORVA_FIN.CODIGO_PAGAMENTO_BANCO"),
                      {{"CODIGO_BANCO", banco}, {"LISTA", codigo.lista}, {"CODIGO", codigo.codigo},
                       {"DESCRICAO", QString::fromUtf8(codigo.descricao)}});
    for (const auto& [id, codigo, descricao] :
         {std::tuple{1, 2100, "Empresas em Geral - CNPJ"}, {2, 1007, "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP"}})
        insertRow(c, QStringLiteral("ZORVA_RH.PARAMETRO_PAGAMENTO_INSS"),
                  {{"ID_PARAMETRO_PAGAMENTO_INSS", id}, {"CODIGO", codigo}, {"DESCRICAO", QString::fromUtf8(descricao)}});
}

// The bank register's own rows: financial products (two offered by Itaú) and the texts of Itaú's
// statements mapped to the bank histories.
void loadCadastroBancos(db::Connection& c)
{
    for (const auto& [id, descricao] : {std::pair{52500, "APLICAÇÃO CDB"}, {52501, "FUNDO DI"}, {52502, "POUPANÇA"}})
        insertRow(c, QStringLiteral("ZORVA_FIN.PRODUTO_FINANCEIRO"),
                  {{"ID_PRODUTO_FINANCEIRO", id}, {"DESCRICAO", QString::fromUtf8(descricao)}});
    for (const auto& [id, produto] : {std::pair{52500, 52500}, {52501, 52501}})
        insertRow(c, QStringLiteral("ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO"),
                  {{"ID_BANCO_PRODUTO_FINANCEIRO", id}, {"ID_PRODUTO_FINANCEIRO", produto}, {"CODIGO_BANCO", 341}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_MOVIMENTO"),
              {{"CODIGO_ESPECIE_MOVIMENTO", "TAR"}, {"DESCRICAO", "TARIFAS"}, {"TIPO", "D"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.HISTORICO_BANCARIO"),
              {{"CODIGO_HISTORICO_BANCARIO", 52500}, {"DESCRICAO", "TARIFA BANCÁRIA"}, {"CODIGO_ESPECIE_MOVIMENTO", "TAR"},
               {"PERMITE_ALTERAR_ESPECIE", 0}});
    // Bradesco's account at its agency has a homologated boleto layout: the register locks the
    // bank's code and name.
    insertRow(c, QStringLiteral("ZORVA_FIN.AGENCIA"), {{"SEQUENCIAL_AGENCIA", 52500}, {"CODIGO_BANCO", 237}, {"NOME", "AGÊNCIA CENTRO"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
              {{"SEQUENCIAL_CONTA_CORRENTE", 52500}, {"SEQUENCIAL_AGENCIA", 52500}, {"CODIGO_BANCO", 237},
               {"NUMERO_CONTA", "52500"}, {"DIGITO", "1"}, {"CODIGO_AGENCIA", "1234"}, {"CODIGO_EMPRESA", 1},
               {"NOME", "BRADESCO COBRANÇA"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
              {{"ID_HOMOLOGACAO_BOLETO", 52500}, {"ID_ESPECIE_COBRANCA", 52500}, {"SEQUENCIAL_CONTA_CORRENTE", 52500},
               {"HOMOLOGADO", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"),
              {{"ID_HISTOR_CONCILIACAO_EXTRATO", 52500}, {"CODIGO_BANCO", 341}, {"HISTORICO_CORRESPONDENTE", "TAR PACOTE"},
               {"CODIGO_HISTORICO_BANCARIO_DEB", 52500}, {"ATUALIZA_EXTRATO", 1}, {"FORMA_BUSCA_HIST_BANCARIO", 1}});
}

// One default bar-code layout type per paying bank: the FEBRABAN bar code and typeable line.
void loadLeiautes(db::Connection& c)
{
    struct Campo {
        int tipo;
        const char* nome;
        int posicao;
        int tamanho;
        const char* descricao;
    };
    const Campo campos[] = {
        {0, "CODIGO_BANCO", 1, 3, "Banco"},          {0, "MOEDA", 4, 1, "Moeda"},
        {0, "DIGITO_CODIGO_BARRA", 5, 1, "Dígito Verificador"}, {0, "FATOR_VENCIMENTO", 6, 4, "Fator de Vencimento"},
        {0, "VALOR_DOCUMENTO", 10, 10, "Valor do Documento"}, {0, "NOSSO_NUMERO", 20, 25, "Campo Livre"},
        {1, "CODIGO_BANCO", 1, 3, "Banco"},          {1, "MOEDA", 4, 1, "Moeda"},
        {1, "DIGITO_CODIGO_BARRA", 33, 1, "Dígito Verificador"}, {1, "FATOR_VENCIMENTO", 34, 4, "Fator de Vencimento"},
        {1, "VALOR_DOCUMENTO", 38, 10, "Valor do Documento"},
    };
    int idCampo = 0;
    for (const Banco& banco : kBancos) {
        insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_CODBAR"),
                  {{"ID_TIPO_CODBAR", banco.codigo}, {"CODIGO_BANCO", banco.codigo}, {"DESCRICAO", "PADRÃO FEBRABAN"},
                   {"CODIGO_BARRA_PADRAO", 1}});
        // The order counts within each kind: the bar code's rows, then the typeable line's.
        int ordem[2] = {0, 0};
        for (const Campo& campo : campos)
            insertRow(c, QStringLiteral("ZORVA_FIN.CONFIG_BOLETO"),
                      {{"ID_CONFIG_BOLETO", ++idCampo}, {"ID_TIPO_CODBAR", banco.codigo}, {"TIPO", campo.tipo},
                       {"ORDEM", ++ordem[campo.tipo]}, {"NOME_CAMPO", campo.nome}, {"POSICAO", campo.posicao},
                       {"TAMANHO", campo.tamanho}, {"DESCRICAO", QString::fromUtf8(campo.descricao)}});
    }
}

// A payable title of the demo company as the payables list shows it, open and due in a month.
void tituloDemo(db::Connection& c, qint64 chave, const char* numero, double valor)
{
    const QDate hoje = QDate::currentDate();
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
              {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", kDemoCompany}, {"CODIGO_EMPRESA_LOCAL", kDemoCompany},
               {"NUMERO_TITULO", numero}, {"NUMERO_TITULO_BANCO", "."}, {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"ORIGEM", "D"},
               {"CODIGO_FORNECEDOR", kDemoFornecedorModalidades}, {"CODIGO_FAVORECIDO", 0},
               {"DATA_EMISSAO", QDateTime(hoje.addDays(-10), QTime(0, 0))},
               {"DATA_VENCIMENTO_ORIGINAL", QDateTime(hoje.addDays(30), QTime(0, 0))},
               {"DATA_VENCIMENTO", QDateTime(hoje.addDays(30), QTime(0, 0))}, {"VALOR", valor}, {"VALOR_CARTEIRA", 0.0},
               {"MULTA", 0}, {"MORA_DIARIA", 0}, {"DESCONTO", 0}, {"TIPO_DESCONTO", "P"}, {"ABATIMENTO", 0},
               {"DESPESAS", 0}, {"MODALIDADE_PAGAMENTO", "00"}, {"USUARIO_CRIACAO", QLatin1String(kDemoUser)},
               {"SITUACAO_APROVACAO", "N"}});
}

} // namespace

void loadModalidadesDemoData(db::Connection& c)
{
    loadBancos(c);
    loadLeiautes(c);
    loadCadastroBancos(c);
    insertRow(c, QStringLiteral("ZORVA_MAT.FORNECEDOR"),
              {{"CODIGO_FORNECEDOR", kDemoFornecedorModalidades}, {"ID_ENTIDADE", kDemoFornecedorModalidades},
               {"RAZAO_SOCIAL", "RODOVIÁRIO PARCEIRO LTDA"}, {"TIPO_PESSOA", "J"}, {"CGC", "77889900000166"},
               {"CODIGO_BANCO", 237}, {"CODIGO_AGENCIA", "1234"}, {"DIGITO_AGENCIA", "3"},
               {"CONTA_CORRENTE_FORNECEDOR", "1234567"}, {"DIGITO_CONTA_CORRENTE", "4"}, {"TIPO_CONTA", "1"},
               {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "77889900000166"}});
    for (const FornecedorPix& f : kFornecedoresPix)
        insertRow(c, QStringLiteral("ZORVA_MAT.FORNECEDOR"),
                  {{"CODIGO_FORNECEDOR", f.codigo}, {"ID_ENTIDADE", f.codigo}, {"RAZAO_SOCIAL", QString::fromUtf8(f.nome)},
                   {"TIPO_PESSOA", "J"}, {"CGC", f.cgc}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0123"},
                   {"DIGITO_AGENCIA", "4"}, {"CONTA_CORRENTE_FORNECEDOR", "0045678"}, {"DIGITO_CONTA_CORRENTE", "9"},
                   {"TIPO_CONTA", "1"}, {"TIPO_CHAVE", f.tipo}, {"CHAVE_PIX", f.chave}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_ENTIDADE"),
              {{"ID_CONTA_CORRENTE_ENTIDADE", 2}, {"ID_ENTIDADE", kDemoFornecedorModalidades}, {"CODIGO_BANCO", 341},
               {"AGENCIA", "0501"}, {"DIGITO_AGENCIA", "1"}, {"CONTA", "44556"}, {"DIGITO_CONTA", "7"}, {"ATIVA", 1}});
    tituloDemo(c, kDemoTituloModalidades, "MD-9001", 5000.0);
    const Values comum = {{"SEQUENCIAL_TITULO_PAGAR", kDemoTituloModalidades},
                          {"RAZAO_SOCIAL_FAVORECIDO", "RODOVIÁRIO PARCEIRO LTDA"}, {"TIPO_PESSOA_FAVORECIDO", "J"},
                          {"CNPJ_CPF_FAVORECIDO", "77889900000166"}, {"TIPO_CONTRIBUINTE", 2}, {"CODIGO_INDICE", 1},
                          {"PAGAMENTO_FGTS", 0}, {"VALOR_RECEITA_BRUTA_ACUMULADA", 0}, {"VALOR_OUTRAS_ENTIDADES", 0}};
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              withColumns(comum, {{"ID_TITULO_PAGAR_MODALIDADE", nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")},
                                  {"VALOR", 3000.0}, {"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "41"},
                                  {"DESCRICAO_MODALIDADE", "TED - OUTRO TITULAR"}, {"FINALIDADE_DOC", "20"},
                                  {"CODIGO_BANCO_FORNECEDOR", 341}, {"CODIGO_AGENCIA_FORNECEDOR", "0501"},
                                  {"DIGITO_AGENCIA_FORNECEDOR", "1"}, {"CONTA_CORRENTE_FORNECEDOR", "44556"},
                                  {"DIGITO_CONTA_FORNECEDOR", "7"}}));
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              withColumns(comum, {{"ID_TITULO_PAGAR_MODALIDADE", nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")},
                                  {"VALOR", 2000.0}, {"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "03"},
                                  {"DESCRICAO_MODALIDADE", "DOC/TED\t"}, {"FINALIDADE_DOC", "01"},
                                  {"CODIGO_BANCO_FORNECEDOR", 237}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                                  {"DIGITO_AGENCIA_FORNECEDOR", "3"}, {"CONTA_CORRENTE_FORNECEDOR", "1234567"},
                                  {"DIGITO_CONTA_FORNECEDOR", "4"}}));

    // A second title paid by an Itaú boleto and a water bill through Sicoob.
    tituloDemo(c, kDemoTituloModalidades + 1, "MD-9002", 273.75);
    const Values boleto = withColumns(comum, {{"SEQUENCIAL_TITULO_PAGAR", kDemoTituloModalidades + 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              withColumns(boleto, {{"ID_TITULO_PAGAR_MODALIDADE", nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")},
                                   {"VALOR", 150.75}, {"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "31"},
                                   {"DESCRICAO_MODALIDADE", "PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS"},
                                   {"FINALIDADE_DOC", "20"}, {"CODIGO_BANCO_FORNECEDOR", 341}, {"ID_TIPO_CODBAR", 341},
                                   {"CODIGO_BANCO", 341}, {"MOEDA", "9"}, {"DIGITO_CODIGO_BARRA", "9"},
                                   {"FATOR_VENCIMENTO", "9876"}, {"VALOR_DOCUMENTO", 150.75},
                                   {"NOSSO_NUMERO", "1091234567801234567890001"},
                                   {"CODIGO_BARRA_BOLETO", "34199987600000150751091234567801234567890001"}}));
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              withColumns(boleto, {{"ID_TITULO_PAGAR_MODALIDADE", nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")},
                                   {"VALOR", 123.00}, {"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "11"},
                                   {"DESCRICAO_MODALIDADE", "Pagamento de Contas e Tributos com Código de Barras"},
                                   {"CODIGO_BANCO", 756},
                                   {"CODIGO_BARRA_BOLETO", "82640000001230000012026123100000000000000000"},
                                   {"LINHA_DIGITAVEL_BOLETO", "826400000012230000012024612310000007000000000000"},
                                   {"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2026, 12, 31), QTime())},
                                   {"DATA_PAGAMENTO_BOLETO", QDateTime(QDate(2026, 12, 31), QTime())}}));

    // A GPS paid through Unibanco: companies in general (CNPJ), the social-security code 2100.
    tituloDemo(c, kDemoTituloGps, "GPS-52010", 845.30);
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              withColumns(comum, {{"SEQUENCIAL_TITULO_PAGAR", kDemoTituloGps},
                                  {"ID_TITULO_PAGAR_MODALIDADE", nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")},
                                  {"VALOR", 845.30}, {"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "07"},
                                  {"DESCRICAO_MODALIDADE", "Tributo - GPS (Guia da Previdência Social)"},
                                  {"CODIGO_RECEITA_TRIBUTO", "2100"}, {"TIPO_DOCUMENTO", "3"},
                                  {"ID_PARAMETRO_PAGAMENTO_INSS", 1}, {"EXERCICIO", "112026"}}));
}

} // namespace zorva::dbside
