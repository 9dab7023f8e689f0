#include "DemoCte.h"

#include "DemoDatabase.h"
#include "DemoImportacaoCte.h"
#include "DemoRows.h"
#include "dbside/routines/PkgCte.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;
void update(db::Connection& c, qint64 idCte, const Values& values)
{
    QStringList assignments;
    for (const auto& entry : values)
        assignments << entry.first + QStringLiteral(" = :") + entry.first;
    Values params = values;
    params.emplace_back(QStringLiteral("ID_CTE_ALVO"), idCte);
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET %1 WHERE ID_CTE = :ID_CTE_ALVO")
                      .arg(assignments.join(QLatin1String(", "))), params);
}

struct City {
    int id;
    const char* nome;
    const char* uf;
    int ibge;
    const char* cep;
};

const City kCities[] = {
    {1, "CHAPECO", "SC", 4204202, "89801-000"},   {2, "JOINVILLE", "SC", 4209102, "89201-000"},
    {3, "FLORIANOPOLIS", "SC", 4205407, "88010-000"}, {4, "CURITIBA", "PR", 4106902, "80010-000"},
    {5, "CASCAVEL", "PR", 4104808, "85801-000"},  {6, "PORTO ALEGRE", "RS", 4314902, "90010-000"},
    {7, "SAO PAULO", "SP", 3550308, "01001-000"},
};

void loadPlaces(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_FIS.PAIS"), {{"ID_PAIS", 1}, {"DESCRICAO", "BRASIL"}, {"CODIGO_BACEN", 1058}, {"CODIGO_SISCOMEX", 105}});
    for (const auto& [uf, nome, codigo] : {std::tuple{"SC", "SANTA CATARINA", 42}, {"PR", "PARANÁ", 41},
                                          {"RS", "RIO GRANDE DO SUL", 43}, {"SP", "SÃO PAULO", 35}}) {
        insertRow(c, QStringLiteral("ZORVA_MAT.ESTADO"), {{"UF", uf}, {"DESCRICAO", nome}, {"CODIGO_ORGAO_SEFAZ", codigo}});
    }
    for (const City& city : kCities) {
        insertRow(c, QStringLiteral("ZORVA_FIN.CIDADE"), {{"ID_CIDADE", city.id}, {"CODIGO", city.id}, {"DESCRICAO", city.nome},
                                                      {"UF", city.uf}, {"CODIGO_MUNICIPIO_IBGE", city.ibge}});
        insertRow(c, QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", city.cep}, {"LOGRADOURO", "CENTRO"}, {"CODIGO_CIDADE", city.id}, {"BAIRRO", "CENTRO"}});
    }
    insertRow(c, QStringLiteral("ZORVA_FIN.CIDADE_REGIAO"), {{"ID_CIDADE_REGIAO", 1}, {"ID_CIDADE", 1}, {"KM_ROTA", 12.5}});
}

struct Entity {
    int id;
    const char* nome;
    const char* fantasia;
    const char* documento;
    const char* inscricao;
    int cidade; // index into kCities
    const char* endereco;
};

// Carriers 100 to 102 (100 issues for company 1, 101 for company 2, 102 is subcontracted);
// parties 200 to 205. Entity codes equal the ids.
// The function of the employees who drive.
constexpr int kFuncaoMotorista = 10;

const Entity kEntities[] = {
    {100, "TRANSPORTADORA DEMONSTRAÇÃO LTDA", "DEMO TRANSPORTES", "11.222.333/0001-81", "255.123.456", 0, "RUA MARECHAL DEODORO"},
    {101, "TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL", "DEMO PARANÁ", "11.222.333/0002-62", "90.123.456-7", 3, "AV. DAS TORRES"},
    {102, "RODOVIÁRIO PARCEIRO LTDA", "PARCEIRO", "77.889.900/0001-66", "255.987.654", 1, "RUA DO PORTO"},
    {200, "COOPERATIVA AGROINDUSTRIAL OESTE", "COOPEROESTE", "22.334.455/0001-86", "254.111.222", 0, "RODOVIA SC 283 KM 5"},
    {201, "MERCADO SUL ALIMENTOS LTDA", "MERCADO SUL", "33.445.566/0001-86", "90.222.333-4", 3, "RUA XV DE NOVEMBRO"},
    {202, "INDÚSTRIA DE MÁQUINAS GAÚCHA S.A.", "MAQGAÚCHA", "44.556.677/0001-86", "096.333.444", 5, "AV. BORGES DE MEDEIROS"},
    {203, "JOÃO CARLOS PRODUTOR RURAL", "", "123.456.789-09", "", 4, "LINHA SÃO PEDRO"},
    {204, "ATACADISTA PAULISTA LTDA", "ATACAPAULO", "55.667.788/0001-86", "110.444.555.111", 6, "RUA DA CONSOLAÇÃO"},
    {205, "DISTRIBUIDORA LITORAL LTDA", "DISTRILITORAL", "66.778.899/0001-86", "255.555.666", 2, "AV. BEIRA MAR"},
};

void loadEntities(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL"},
                                                   {"CGC", "11.222.333/0002-62"}, {"UF", "PR"}, {"RAMO_ATIVIDADE", "TRANSPORTE"}});
    for (const Entity& e : kEntities) {
        const City& city = kCities[e.cidade];
        insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
               {{"ID_ENTIDADE", e.id}, {"CODIGO_ENTIDADE", e.id}, {"NOME", e.nome}, {"FANTASIA", e.fantasia},
                {"CPF_CNPJ", e.documento}, {"RG_INSCRICAO", e.inscricao}, {"ENDERECO", e.endereco},
                {"NUMERO", QString::number(100 + e.id)}, {"BAIRRO", "CENTRO"}, {"CIDADE", city.nome}, {"CEP", city.cep},
                {"UF", city.uf}, {"ID_PAIS", 1}, {"FONE", "4933000" + QString::number(e.id)},
                {"EMAIL", QStringLiteral("contato%1@exemplo.com.br").arg(e.id)}, {"ATIVA", 1}});
        if (e.id >= 200)
            insertRow(c, QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", e.id}, {"ID_ENTIDADE", e.id}, {"RAZAO_SOCIAL", e.nome},
                                                            {"LIMITE_CREDITO", 250000}});
    }
    insertRow(c, QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA"),
           {{"SEQUENCIAL_LOCAL_ENTREGA", Query::scalar(c, QStringLiteral("SELECT ZORVA_FIN.SQ_LOCAL_ENTREGA.NEXTVAL FROM DUAL"))},
            {"CODIGO_CLIENTE", 201}, {"CODIGO_LOCAL", 1}, {"CEP", "85801-000"}, {"ENDERECO", "RUA PARANÁ"}, {"NUMERO", "2000"},
            {"BAIRRO", "CENTRO"}, {"CIDADE", "CASCAVEL"}, {"UF", "PR"}, {"CODIGO_CIDADE", 5}});
    insertRow(c, QStringLiteral("ZORVA_PEC.PROPRIEDADE_RURAL"),
           {{"ID_PROPRIEDADE_RURAL", 1}, {"ID_ENTIDADE", 203}, {"NOME", "SÍTIO BOA VISTA"}, {"INSCRICAO_ESTADUAL", "90.777.888-1"},
            {"ENDERECO", "ESTRADA GERAL KM 12"}, {"CEP", "85801-000"}, {"ID_CIDADE", 5}});
    // The drivers: employees of the driver function, each an entity of his own (the driver
    // look-up reads his CPF there), unblocked, with a valid licence and insurance.
    for (const auto& [codigo, nome, cpf] : {std::tuple{501, "JOSÉ DA SILVA", "987.654.321-00"},
                                            {502, "CARLOS PEREIRA", "456.789.123-64"}}) {
        const City& city = kCities[0];
        insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
               {{"ID_ENTIDADE", codigo}, {"CODIGO_ENTIDADE", codigo}, {"NOME", nome}, {"CPF_CNPJ", cpf},
                {"ENDERECO", "RUA DOS MOTORISTAS"}, {"NUMERO", QString::number(codigo)}, {"BAIRRO", "CENTRO"},
                {"CIDADE", city.nome}, {"CEP", city.cep}, {"UF", city.uf}, {"ID_PAIS", 1}, {"ATIVA", 1}});
        insertRow(c, QStringLiteral("ZORVA_RH.FUNCIONARIO"),
               {{"CODIGO_FUNCIONARIO", codigo}, {"NOME", nome}, {"CPF", cpf}, {"ID_ENTIDADE", codigo},
                {"CODIGO_FUNCAO", kFuncaoMotorista}, {"SITUACAO_BLOQUEIO", "D"}});
    }
    Query::run(c, QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET DATA_VALIDADE_CNH = TRUNC(SYSDATE) + 730,\n"
                                 "       DATA_VIGENCIA_SEGURO = TRUNC(SYSDATE) + 365\n"
                                 " WHERE CODIGO_FUNCAO = :funcao"),
               {{QStringLiteral("funcao"), kFuncaoMotorista}});
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_FUNCAO_MOTORISTA = :funcao"),
               {{QStringLiteral("funcao"), kFuncaoMotorista}});
}

void loadCarriers(db::Connection& c)
{
    for (const auto& [sequencial, entidade, nome] : {std::tuple{1, 100, kEntities[0].nome}, {2, 101, kEntities[1].nome},
                                                     {3, 102, kEntities[2].nome}}) {
        insertRow(c, QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
               {{"SEQUENCIAL_TRANSPORTADORA", sequencial}, {"ID_ENTIDADE", entidade}, {"RAZAO_SOCIAL", nome},
                {"SERIE_TRANSPORTE", 1}, {"SERIE_TRANSPORTE_FORA_ESTADO", 2}, {"UTILIZA_SERIE_TRAN_FORA_ESTADO", 0},
                {"GERAR_CONHECIMENTO_TRANSPORTE", entidade == 102 ? 0 : 1}, {"SITUACAO_TRIBUTARIA_PIS_COFINS", "01"},
                {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6}});
    }
    for (const auto& [empresa, emitente] : {std::pair{kDemoCompany, kDemoEmitente}, {2, 101}}) {
        insertRow(c, QStringLiteral("ZORVA_VEN.PARAMETROS"),
               {{"CODIGO_EMPRESA", empresa}, {"EMITENTE_ID_ENTIDADE", emitente}, {"VALIDA_DADOS_DOC_FISCAL", 1},
                {"OBRIGATORIO_DADOS_DOC_FISCAL", 0}, {"OBRIGATORIO_MOTORISTA_CTE", 1}, {"VALIDA_SEGURO_MOTORISTA", 0},
                {"DIAS_ALERTA_VECTO_SEGURO", 15}});
        insertRow(c, QStringLiteral("ZORVA_NFE.PARAMETROS"),
               {{"CODIGO_EMPRESA", empresa}, {"VERSAO_CTE_MODAL", "4.00"}, {"IDENTIFICACAO_AMBIENTE_CTE", 2}});
    }
}

void loadTaxCodes(db::Connection& c)
{
    for (const auto& [codigo, nome, tipo] : {std::tuple{5353, "PREST. SERV. TRANSPORTE A ESTAB. COMERCIAL", "DE"},
                                             {6353, "PREST. SERV. TRANSPORTE A ESTAB. COMERCIAL", "FE"},
                                             {7358, "PRESTAÇÃO DE SERVIÇO DE TRANSPORTE", "EI"}}) {
        insertRow(c, QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
               {{"CODIGO_NATUREZA_OPERACAO", codigo}, {"NOME", nome}, {"TIPO_NATUREZA", tipo}, {"OPERACAO", "S"}});
    }
    for (const auto& [cst, nome, tipo, reducao] : {std::tuple{"000", "TRIBUTADA INTEGRALMENTE", 1, 0},
                                                   {"020", "COM REDUÇÃO DE BASE DE CÁLCULO", 1, 1},
                                                   {"040", "ISENTA", 2, 0}, {"041", "NÃO TRIBUTADA", 3, 0},
                                                   {"090", "OUTROS (SIMPLES NACIONAL)", 9, 0}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"),
               {{"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"DESCRICAO", nome}, {"CODIGO_TIPO_TRIBUTACAO", tipo}, {"CODIGO_TIPO_REDUCAO", reducao}});
    }
    for (const auto& [cst, nome, tipo] : {std::tuple{"01", "OPERAÇÃO TRIBUTÁVEL COM ALÍQUOTA BÁSICA", 1},
                                          {"06", "OPERAÇÃO TRIBUTÁVEL A ALÍQUOTA ZERO", 2},
                                          {"07", "OPERAÇÃO ISENTA DA CONTRIBUIÇÃO", 3}, {"49", "OUTRAS OPERAÇÕES DE SAÍDA", 9}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
               {{"CODIGO_SITUACAO_PIS_COFINS", cst}, {"DESCRICAO", nome}, {"OPERACAO", "S"}, {"CODIGO_TIPO_TRIBUTACAO", tipo}});
    }
    int regra = 0;
    for (const char* uf : {"SC", "PR", "RS", "SP"}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.CTE_PARAMETRO_ICMS"),
               {{"ID_CTE_PARAMETRO_ICMS", ++regra}, {"ID_ENTIDADE", kDemoEmitente}, {"UF_DESTINATARIO", uf},
                {"CODIGO_NATUREZA_OPERACAO", QLatin1String(uf) == QLatin1String("SC") ? 5353 : 6353},
                {"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"ALIQUOTA", 12.0}, {"ALIQUOTA_REDUCAO", 0.0}});
    }
    for (const auto& [ano, origem, destino] : {std::tuple{2016, 60, 40}, {2017, 40, 60}, {2018, 20, 80}, {2019, 0, 100}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.ICMS_TRANSITORIO"),
               {{"ANO_BASE", ano}, {"PERC_ALIQUOTA_ORIGEM", origem}, {"PERC_ALIQUOTA_DESTINO", destino}});
    }
}

void loadCodes(db::Connection& c)
{
    for (const auto& [id, nome, receber, contaCorrente, manual] : {std::tuple{1, "FRETE RODOVIÁRIO", 1, 0, 0},
                                                                  {2, "SUBCONTRATAÇÃO", 0, 1, 0},
                                                                  {3, "CONHECIMENTO MANUAL", 0, 0, 1}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
               {{"ID_CATEGORIA_CTE", id}, {"DESCRICAO", nome}, {"ESPECIE", manual ? QVariant("CTM") : QVariant()},
                {"SERIE", manual ? QVariant(900) : QVariant()}, {"DOCUMENTO_MANUAL", manual},
                {"GERAR_CONTA_CORRENTE_ENTIDADE", contaCorrente}, {"GERAR_CONTAS_RECEBER", receber},
                {"GERAR_CONTAS_PAGAR", contaCorrente}});
    }
    int modelo = 0;
    for (const auto& [codigo, nome] : {std::pair{"00", "SEM DOCUMENTO"}, {"01", "NOTA FISCAL MODELO 1/1A"},
                                       {"04", "NOTA FISCAL DE PRODUTOR"}, {"10", "CONHECIMENTO AÉREO"},
                                       {"55", "NOTA FISCAL ELETRÔNICA"}, {"99", "OUTROS"}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.MODELO_DOCUMENTO_EFD"), {{"ID_MODELO_DOCUMENTO_EFD", ++modelo}, {"CODIGO", codigo}, {"DESCRICAO", nome}});
    }
    insertRow(c, QStringLiteral("ZORVA_FIS.SEGURADORA"), {{"ID_SEGURADORA", 1}, {"NOME", "SEGURADORA DEMONSTRAÇÃO S.A."}, {"CNPJ", "88.990.011/0001-07"}});
    for (const auto& [id, codigo, nome] : {std::tuple{1, "DUP", "DUPLICATA"}, {2, "CTE", "CONHECIMENTO DE TRANSPORTE"}})
        insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), {{"SEQUENCIAL_ESPECIE_TITULO", id}, {"CODIGO_ESPECIE", codigo}, {"DESCRICAO", nome}});
    for (const auto& [codigo, nome] : {std::pair{1, "BANCO DO BRASIL S.A."}, {341, "ITAÚ UNIBANCO S.A."}})
        insertRow(c, QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", codigo}, {"NOME", nome}});
    for (const auto& [id, nome] : {std::pair{1, "FRETE PESO"}, {2, "FRETE VALOR"}, {3, "PEDÁGIO"}, {4, "GRIS"}}) {
        insertRow(c, QStringLiteral("ZORVA_MAT.MATERIAL"), {{"CODIGO_MATERIAL", 9000 + id}, {"NOME", nome}});
        insertRow(c, QStringLiteral("ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE"), {{"ID_CTE_COMPONENTE_TRANSPORTE", id}, {"CODIGO_MATERIAL", 9000 + id}});
    }
    for (const auto& [id, nome] : {std::pair{1, "FRETE SUBCONTRATADO"}, {2, "DESCARGA"}})
        insertRow(c, QStringLiteral("ZORVA_FRO.TIPO_DESPESA"), {{"SEQUENCIAL_TIPO_DESPESA", id}, {"DESCRICAO", nome}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"), {{"SEQUENCIAL_ESPECIE_COMISSAO", 1}, {"NOME", "SUBCONTRATAÇÃO DE FRETE"}});
}

void loadFleet(db::Connection& c)
{
    for (const auto& [codigo, descricao, placa, rodado, tara, motorista] : {
             std::tuple{70, "CAVALO MECÂNICO VOLVO FH 540", "QRS1A23", 3, 9000, 501},
             {71, "CAVALO MECÂNICO SCANIA R 450", "QRT2B34", 3, 8800, 502},
             {72, "CAMINHÃO TRUCK MB ATEGO 2430", "MMC3C45", 2, 7500, 0},
             {80, "SEMIRREBOQUE GRANELEIRO 3 EIXOS", "QRU4D56", 6, 7200, 0},
             {81, "SEMIRREBOQUE BAÚ 3 EIXOS", "QRV5E67", 6, 7600, 0}}) {
        insertRow(c, QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
               {{"CODIGO_EQUIPAMENTO", codigo}, {"DESCRICAO", descricao}, {"NUMERO_PLACA", placa}, {"UF", "SC"},
                {"RENAVAM", QStringLiteral("0098765%1").arg(codigo)}, {"TARA_KG", tara}, {"CAPACIDADE_KG", 32000},
                {"CAPACIDADE_M3", 90}, {"TIPO_RODADO", rodado}, {"SITUACAO_BLOQUEIO", "D"}, {"CONDICAO_EQUIPAMENTO", "P"}});
        if (motorista)
            insertRow(c, QStringLiteral("ZORVA_VEN.PARAMETRO_EQUIPAMENTO"), {{"CODIGO_EQUIPAMENTO", codigo}, {"CODIGO_FUNCIONARIO", motorista}});
    }
    int rota = 0;
    for (const auto& [origem, destino, km] : {std::tuple{1, 4, 480}, {1, 6, 460}, {2, 7, 520}, {5, 1, 300}, {1, 3, 550}, {4, 7, 410}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA"),
               {{"ID_ROTA_TRANSPORTADORA", ++rota}, {"DESCRICAO", QStringLiteral("%1 X %2").arg(kCities[origem - 1].nome, kCities[destino - 1].nome)},
                {"ID_CIDADE_ORIGEM", origem}, {"ID_CIDADE_DESTINO", destino}, {"KM", km}, {"ATIVO", 1}});
    }
}

// --- CT-es -----------------------------------------------------------------------------------

// The access key of an electronic document: state, year and month, CNPJ, model, series, number,
// emission mode and a code, then the check digit (modulo 11, weights 2 to 9 from the right).
QString chaveAcesso(int ufIbge, const QDate& data, const QString& cnpj, int modelo, int serie, qint64 numero, int codigo)
{
    const QString semDigito = QStringLiteral("%1%2%3%4%5%6%7%8")
                                  .arg(ufIbge, 2, 10, QChar(u'0')).arg(data.toString(QStringLiteral("yyMM")))
                                  .arg(cnpj.rightJustified(14, u'0')).arg(modelo, 2, 10, QChar(u'0'))
                                  .arg(serie, 3, 10, QChar(u'0')).arg(numero, 9, 10, QChar(u'0'))
                                  .arg(1).arg(codigo, 8, 10, QChar(u'0'));
    int soma = 0;
    int peso = 2;
    for (qsizetype i = semDigito.size() - 1; i >= 0; --i) {
        soma += semDigito[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return semDigito + QString::number(resto < 2 ? 0 : 11 - resto);
}

QString digits(const char* text)
{
    QString out;
    for (const QChar ch : QString::fromUtf8(text)) {
        if (ch.isDigit())
            out += ch;
    }
    return out;
}

const Entity& entity(int id)
{
    return *std::find_if(std::begin(kEntities), std::end(kEntities), [id](const Entity& e) { return e.id == id; });
}

const City& cityOf(int entityId)
{
    return kCities[entity(entityId).cidade];
}

// Each day of the demo has a CT-e in every state; the last CT-es belong to company 2.
const char* const kEstados[] = {"D", "A", "P", "C", "G", "A", "D", "A"};
const char* const kProdutos[] = {"SOJA EM GRÃOS", "MILHO", "CARNE CONGELADA", "MÁQUINAS AGRÍCOLAS", "BEBIDAS", "RAÇÃO"};
constexpr int kCtes = 40;
constexpr int kCtesEmpresa2 = 5;

struct DemoCte {
    int indice;
    qint64 id;
    int empresa;
    int emitente;
    qint64 numero;
    int remetente;
    int destinatario;
    int papel;
    QDateTime emissao;
    QString situacao;
};

DemoCte describe(db::Connection& c, int i, const QDateTime& hoje)
{
    DemoCte d;
    d.indice = i;
    d.id = nextval(c, "ZORVA_FIS.SQ_CTE");
    const bool empresa2 = i >= kCtes - kCtesEmpresa2;
    d.empresa = empresa2 ? 2 : kDemoCompany;
    d.emitente = empresa2 ? 101 : kDemoEmitente;
    d.numero = empresa2 ? 501 + i : 1001 + i;
    d.remetente = 200 + i % 6;
    d.destinatario = 200 + (i + 3) % 6;
    d.papel = i % 5;
    d.emissao = hoje.addDays(-(i / 8)).addSecs(3600 * (7 + i % 12) + 60 * (7 * i % 60));
    d.situacao = QLatin1String(kEstados[i % 8]);
    return d;
}

void insertCte(db::Connection& c, const DemoCte& d)
{
    const City& inicio = cityOf(d.remetente);
    const City& fim = cityOf(d.destinatario);
    const QVariant rota = Query::scalar(c, QStringLiteral(
        "SELECT ZORVA_FIS.PKG_CTE.BUSCA_ROTA_TRANSPORTADORA(NULL, NULL, :o, :d) FROM DUAL"),
        {{QStringLiteral("o"), inicio.cep}, {QStringLiteral("d"), fim.cep}});
    const int i = d.indice;
    const int categoria = i % 9 == 4 ? 2 : 1;
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE"),
           {{"ID_CTE", d.id}, {"CODIGO_EMPRESA", d.empresa}, {"USUARIO_CRIACAO", kDemoUser}, {"DATA_CRIACAO", d.emissao},
            {"ORIGEM", i == 13 ? "I" : (i % 7 == 3 ? "V" : "M")}, {"MODELO_DOCUMENTO_FISCAL", 57}, {"ESPECIE", "CTe"},
            {"SERIE", 1}, {"NUMERO_DOCUMENTO", d.numero}, {"DATA_EMISSAO", d.emissao}, {"DATA_SAIDA", d.emissao},
            {"DATA_PRESTACAO_SERVICO", d.emissao}, {"SITUACAO", "D"}, {"FECHADO", 0}, {"TIPO_CTE", 0}, {"TIPO_SERVICO", 0},
            {"FORMA_PAGAMENTO", i % 2}, {"MODAL", "01"}, {"VERSAO_MODAL", "4.00"}, {"FORMA_EMISSAO", 1},
            {"TIPO_IMPRESSAO", 1}, {"TIPO_AMBIENTE", 2}, {"PROCESSO_EMISSAO_CTE", 0}, {"PROCESSO_EMISSAO_CTE_VERSAO", "1.0"},
            {"ID_CATEGORIA_CTE", categoria}, {"CFOP", QLatin1String(inicio.uf) == QLatin1String(fim.uf) ? 5353 : 6353},
            {"ID_CIDADE_LOCAL_EMISSAO", cityOf(d.emitente).id}, {"ID_CIDADE_INICIO_PRESTACAO", inicio.id},
            {"ID_CIDADE_FIM_PRESTACAO", fim.id}, {"ID_ROTA_TRANSPORTADORA", rota}, {"EMITENTE_ID_ENTIDADE", d.emitente},
            {"TOMADOR_PAPEL", d.papel}, {"REMETENTE_MODELO_DOCUMENTO", i % 2 == 0 ? 55 : 1},
            {"REMETENTE_ID_CIDADE_REGIAO", inicio.id == 1 ? QVariant(1) : QVariant()},
            {"SUBCONTRATADO_ID_ENTIDADE", categoria == 2 ? QVariant(102) : QVariant()},
            {"DESATIVAR_VALIDACAO_CND_REMET", 0}, {"DESATIVAR_VALIDACAO_CND_DEST", 0}, {"RETIRADA_DIFERENTE", 0},
            {"VALOR_TOTAL_CARGA", 45000 + 1000 * i}, {"PRODUTO_PREDOMINANTE", kProdutos[i % 6]},
            {"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 12.0}, {"ICMS_ALIQUOTA_REDUCAO", 0.0}, {"ICMS_SIMPLES_NACIONAL", 0},
            {"ICMS_BASE_ZERO", 0}, {"SITUACAO_TRIBUTARIA_PIS_COFINS", "01"}, {"ALIQUOTA_PIS", 1.65},
            {"ALIQUOTA_COFINS", 7.6}, {"FORMA_CALCULO_DIFAL", "U"}, {"CTESUB_CONTRIBUINTE", 1},
            {"CTESUB_NAO_CONTRIBUINTE", 0}, {"CTESUB_CHV_CTE_EMITIDO_TOMADOR", 1}, {"MRODO_RNTRC", "12345678"},
            {"MRODO_LOTACAO", 1}, {"MRODO_CODIGO_VEICULO", 70 + i % 3},
            {"MRODO_DATA_PREVISAO_ENTREGA", d.emissao.date().addDays(3).startOfDay()}});
}

void addParties(db::Connection& c, const DemoCte& d)
{
    pkg_cte::atualizarParte(c, d.id, pkg_cte::Parte::Remetente, d.remetente);
    pkg_cte::atualizarParte(c, d.id, pkg_cte::Parte::Destinatario, d.destinatario);
    if (d.papel == 1)
        pkg_cte::atualizarParte(c, d.id, pkg_cte::Parte::Expedidor, 200 + (d.indice + 1) % 6);
    if (d.papel == 2)
        pkg_cte::atualizarParte(c, d.id, pkg_cte::Parte::Recebedor, 200 + (d.indice + 4) % 6);
    if (d.papel == 4)
        pkg_cte::atualizarParte(c, d.id, pkg_cte::Parte::Tomador, 200 + (d.indice + 2) % 6);
}

void addDocument(db::Connection& c, const DemoCte& d)
{
    const int i = d.indice;
    const bool nfe = i % 2 == 0;
    const QString cnpj = digits(entity(d.remetente).documento);
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
           {{"ID_CTE_DOCUMENTO", nextval(c, "ZORVA_FIS.SQ_CTE_DOCUMENTO")}, {"ID_CTE", d.id},
            {"NFE_CHAVE_ACESSO", nfe ? QVariant(chaveAcesso(42, d.emissao.date(), cnpj, 55, 1, 5000 + i, 20000 + i)) : QVariant()},
            {"MODELO_DOCUMENTO", nfe ? "55" : "01"}, {"NUMERO", nfe ? QVariant() : QVariant(QString::number(3000 + i))},
            {"SERIE", "1"}, {"DATA_EMISSAO", d.emissao.date().startOfDay()}, {"VALOR_TOTAL", 45000 + 1000 * i}});
}

void addChildren(db::Connection& c, const DemoCte& d)
{
    const int i = d.indice;
    for (const auto& [componente, valor] : {std::pair{1, 800.0 + 37.5 * i}, {3, 45.9}}) {
        insertRow(c, QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"),
               {{"ID_CTE_SERVICO", nextval(c, "ZORVA_FIS.SQ_CTE_SERVICO_COMPONENTE")}, {"ID_CTE", d.id},
                {"ID_COMPONENTE_TRANSPORTE", componente}, {"VALOR", valor}});
    }
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_CARGA"),
           {{"ID_CTE_CARGA", nextval(c, "ZORVA_FIS.SQ_CTE_CARGA")}, {"ID_CTE", d.id}, {"CODIGO_UNIDADE_MEDIDA", "01"},
            {"QUANTIDADE", 12000 + 100 * i}, {"TIPO_MEDIDA", "KG"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_SEGURO"),
           {{"ID_CTE_SEGURO", nextval(c, "ZORVA_FIS.SQ_CTE_SEGURO")}, {"ID_CTE", d.id}, {"RESPONSAVEL_SEGURO", 4},
            {"NOME_SEGURADORA", "SEGURADORA DEMONSTRAÇÃO S.A."}, {"NUMERO_APOLICE", "APL-2026-0001"}, {"ID_SEGURADORA", 1},
            {"VALOR_CARGA", 45000 + 1000 * i}, {"ORIGEM_AVERBACAO", "M"}, {"AUTORIZADO", d.situacao == QLatin1String("D") ? 0 : 1}});
    addDocument(c, d);
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, CODIGO_EQUIPAMENTO, PLACA_VEICULO, UF, RENAVAM, "
        "       TARA_KG, CAPACIDADE_KG, CAPACIDADE_M3, TIPO_PROPRIEDADE_VEICULO, TIPO_PROPRIETARIO, TIPO_RODADO) "
        "SELECT ZORVA_FIS.SQ_CTE_VEICULO.NEXTVAL, :id, CODIGO_EQUIPAMENTO, NUMERO_PLACA, UF, RENAVAM, TARA_KG, "
        "       CAPACIDADE_KG, CAPACIDADE_M3, 'P', 'J', TIPO_RODADO "
        "  FROM ZORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO IN (:trator, :reboque) ORDER BY CODIGO_EQUIPAMENTO"),
        {{QStringLiteral("id"), d.id}, {QStringLiteral("trator"), 70 + i % 3}, {QStringLiteral("reboque"), 80 + i % 2}});
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.CTE_MOTORISTA (ID_CTE_MOTORISTA, ID_CTE, CODIGO_MOTORISTA, CPF, NOME) "
        "SELECT ZORVA_FIS.SQ_CTE_MOTORISTA.NEXTVAL, :id, CODIGO_FUNCIONARIO, CPF, NOME "
        "  FROM ZORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :motorista"),
        {{QStringLiteral("id"), d.id}, {QStringLiteral("motorista"), 501 + i % 2}});
    if (!Query::scalar(c, QStringLiteral("SELECT SUBCONTRATADO_ID_ENTIDADE FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"),
                       {{QStringLiteral("id"), d.id}}).isNull()) {
        insertRow(c, QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"),
               {{"SEQUENCIAL_CARTA_FRETE", d.id}, {"NUMERO_CARTA_FRETE", 7000 + i}, {"ID_CTE", d.id}});
    }
}

// The state the electronic-document manager or the cancellation would have left.
void setState(db::Connection& c, const DemoCte& d)
{
    const QString& s = d.situacao;
    // Every numbered CT-e has its access key; the manager sends the one stored.
    const QString chave = chaveAcesso(d.empresa == 2 ? 41 : 42, d.emissao.date(), digits(entity(d.emitente).documento), 57, 1,
                                      d.numero, 10000000 + d.indice);
    if (s == QLatin1String("D")) {
        update(c, d.id, {{"SITUACAO", d.indice % 16 == 0 ? QVariant() : QVariant(s)}, {"FECHADO", d.indice % 3 == 0 ? 1 : 0},
                         {"CHAVE_ACESSO", chave}, {"CHAVE_ACESSO_DV", chave.right(1).toInt()}});
        return;
    }
    const bool transmitido = s == QLatin1String("A") || s == QLatin1String("C") || s == QLatin1String("G");
    Values state{{"SITUACAO", s}, {"FECHADO", 1}, {"CHAVE_ACESSO", chave}, {"CHAVE_ACESSO_DV", chave.right(1).toInt()}};
    if (transmitido) {
        state.insert(state.end(), {{"NUMERO_PROTOCOLO", QStringLiteral("14226%1").arg(d.id, 10, 10, QChar(u'0'))},
                                   {"DATA_AUTORIZACAO", d.emissao.addSecs(90)}, {"USUARIO_TRANSMISSAO", kDemoUser}});
    }
    if (s == QLatin1String("C")) {
        state.insert(state.end(), {{"NUMERO_PROTOCOLO_CANCELAMENTO", QStringLiteral("14227%1").arg(d.id, 10, 10, QChar(u'0'))},
                                   {"DATA_CANCELAMENTO", d.emissao.addSecs(3600)}, {"USUARIO_CANCELAMENTO", kDemoUser},
                                   {"JUSTIFICATIVA_CANCELAMENTO", "Erro na digitação dos valores do frete."}});
    }
    update(c, d.id, state);
}

void loadCtes(db::Connection& c)
{
    const QDateTime hoje = Query::scalar(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    for (int i = 0; i < kCtes; ++i) {
        const DemoCte d = describe(c, i, hoje);
        insertCte(c, d);
        pkg_cte::atualizarParte(c, d.id, pkg_cte::Parte::Emitente, d.emitente);
        addParties(c, d);
        addChildren(c, d);
        pkg_cte::atualizarCte(c, d.id);
        setState(c, d);
    }
}

} // namespace

void loadCteDemoData(db::Connection& c)
{
    loadPlaces(c);
    loadEntities(c);
    loadCarriers(c);
    loadTaxCodes(c);
    loadCodes(c);
    loadFleet(c);
    loadCtes(c);
    loadImportacaoCteDemoData(c);
}

// Every payer of the demo CT-es has a billing address, so that each e-mail of a CT-e can be tried.
void loadPayerEmailsDemoData(db::Connection& c)
{
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
        "SELECT ZORVA_VEN.SQ_ENTIDADE_EMAIL.NEXTVAL, ID, 'FA', 'financeiro' || ID || '@exemplo.com.br' FROM ("
        "SELECT DISTINCT DECODE(TOMADOR_PAPEL, 0, REMETENTE_ID_ENTIDADE, 1, EXPEDIDOR_ID_ENTIDADE, 2, RECEBEDOR_ID_ENTIDADE, "
        "3, DESTINATARIO_ID_ENTIDADE, 4, TOMADOR_ID_ENTIDADE) ID FROM ZORVA_FIS.CTE) P "
        "WHERE P.ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ENTIDADE_EMAIL E WHERE E.ID_ENTIDADE = P.ID "
        "AND E.TIPO_MAIL = 'FA')"));
}

} // namespace zorva::dbside
