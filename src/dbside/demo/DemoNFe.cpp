#include "DemoNFe.h"

#include "DemoRows.h"
#include "dbside/routines/PkgCte.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

namespace zorva::dbside {

namespace {

using db::Query;

// The key of a supplier's NF-e of the given number (and numeric code).
QString chaveEntrada(int numero)
{
    const QString n = QString::number(numero);
    const QString corpo = QStringLiteral("4225037766554400010555001") + n.rightJustified(9, QLatin1Char('0')) + QLatin1Char('1')
                          + n.rightJustified(8, QLatin1Char('0'));
    return corpo + QString::number(pkg_cte::digitoChaveAcesso(corpo));
}

QVariant coluna(const Values& linha, const char* nome)
{
    for (const auto& [c, v] : linha)
        if (c == QLatin1String(nome))
            return v;
    return {};
}

bool temColuna(const Values& linha, const char* nome)
{
    return std::any_of(linha.begin(), linha.end(), [nome](const auto& c) { return c.first == QLatin1String(nome); });
}

// The model code of the demo's document models that carry an access key.
QString modeloDaChave(int idModelo)
{
    switch (idModelo) {
    case 5:
        return QStringLiteral("55");
    case 101:
        return QStringLiteral("57");
    case 103:
        return QStringLiteral("65");
    default:
        return {};
    }
}

// An invoice row with the access key its own fields make (the state of the issuer's city, the
// month of issue, the issuer, model, series, number, emission mode and numeric code) and the
// key's check digit; a paper invoice, whose key is given as null, has none.
void inserirNota(db::Connection& c, const Values& linha)
{
    if (temColuna(linha, "CHAVE_ACESSO")) {
        insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL"), linha);
        return;
    }
    pkg_cte::CamposChave campos;
    campos.uf = coluna(linha, "CODIGO_MUNICIPIO_EMIT").toInt() / 100000;
    campos.emissao = coluna(linha, "DATA_EMISSAO");
    campos.cnpj = coluna(linha, "CNPJ_EMIT");
    campos.modelo = modeloDaChave(coluna(linha, "ID_MODELO_DOCUMENTO_EFD").toInt());
    campos.serie = coluna(linha, "SERIE");
    campos.numero = coluna(linha, "NUMERO_DOCUMENTO");
    campos.formaEmissao = coluna(linha, "FORMA_EMISSAO");
    campos.codigoNumerico = coluna(linha, "SENHA_CHAVE_ACESSO").toLongLong();
    const QString chave = pkg_cte::chaveAcesso(campos);
    insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL"),
              withColumns(linha, {{"CHAVE_ACESSO", chave}, {"DV_CHAVE_ACESSO", chave.right(1).toInt()}}));
}

QString chaveDaNota(db::Connection& c, int id)
{
    return Query::scalar(c, QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"),
                         {{QStringLiteral("id"), id}})
        .toString();
}

QDateTime quando(int dia, int hora = 10)
{
    return QDateTime(QDate(2025, 3, dia), QTime(hora, 15, 0));
}

void carregarVigencias(db::Connection& c)
{
    int id = 0;
    for (const auto& [nota, modelo, versao, data] :
         {std::tuple{"2020.005", "55", 1.00, QDate(2021, 4, 5)}, {"2020.005", "55", 1.20, QDate(2021, 6, 1)},
          {"2020.006", "55", 1.00, QDate(2021, 4, 5)}, {"2020.006", "55", 1.10, QDate(2021, 4, 5)},
          {"2020.006", "55", 1.20, QDate(2022, 4, 4)}, {"2020.006", "65", 1.00, QDate(2021, 4, 5)},
          {"2020.006", "65", 1.10, QDate(2021, 4, 5)}, {"2020.006", "65", 1.20, QDate(2022, 4, 4)},
          {"2021.001", "58", 1.01, QDate(2021, 8, 2)}}) {
        for (const char* ambiente : {"H", "P"})
            insertRow(c, QStringLiteral("ZORVA_PDV.VIGENCIA_NOTA_TECNICA"),
                    {{"ID_VIGENCIA_NOTA_TECNICA", ++id}, {"CODIGO_TECNICO", nota}, {"MODELO_DOCUMENTO", modelo},
                     {"VERSAO", versao}, {"AMBIENTE", ambiente}, {"DATA_VIGENCIA", QDateTime(data, QTime(0, 0))}});
    }
}

void carregarCadastros(db::Connection& c)
{
    Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET VERSAO_XML = CASE CODIGO_EMPRESA WHEN 2 THEN '3.10' ELSE '4.00' END,\n"
                                 "       VERSAO_PROCEDIMENTO = 'ZORVA 4.0', IDENTIFICACAO_AMBIENTE_NFE = 2,\n"
                                 "       CNPJ_RESP_TECNICO = '99888777000100', NOME_RESP_TECNICO = 'SUPORTE ZORVA',\n"
                                 "       EMAIL_RESP_TECNICO = 'suporte@zorva.com.br', FONE_RESP_TECNICO = '4733334444'"));
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET REGIME_TRIBUTARIO = CASE CODIGO_EMPRESA WHEN 2 THEN 1 ELSE 3 END,"
                                 " TIPO_PESSOA = 'J'"));
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.MODELO_DOCUMENTO_EFD SET ELETRONICO = CASE CODIGO WHEN '55' THEN 1 ELSE 0 END"));
    int modelo = 100;
    for (const auto& [codigo, nome, eletronico] : {std::tuple{"57", "CONHECIMENTO DE TRANSPORTE ELETRÔNICO", 1},
                                                   {"2D", "CUPOM FISCAL", 0}, {"65", "NFC-E", 1}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MODELO_DOCUMENTO_EFD"),
                {{"ID_MODELO_DOCUMENTO_EFD", ++modelo}, {"CODIGO", codigo}, {"DESCRICAO", nome}, {"ELETRONICO", eletronico}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET CONSUMIDOR_FINAL = 0, E_MAIL = 'fiscal' || ID_ENTIDADE || '@exemplo.com.br'"));
    insertRow(c, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
            {{"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"DESCRICAO", "VENDA PELA INTERNET"}, {"SUB_OPERACAO", "VEN"},
             {"CNPJ_INTERMEDIADOR", "12345678000195"}, {"IDENTIFICACAO_PERFIL", "LOJA-DEMO"}});
    insertRow(c, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
            {{"SEQUENCIAL_CATEGORIA_PEDIDO", 2}, {"DESCRICAO", "EXPORTAÇÃO"}, {"SUB_OPERACAO", "EXP"}, {"VENDA_EXPORTACAO_INDIRETA", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), {{"CODIGO_ESPECIE", 1}, {"DESCRICAO", "BOLETO"}, {"TIPO", "CO"}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
            {{"ID_ENTIDADE", 300}, {"CODIGO_ENTIDADE", 300}, {"NOME", "GLOBAL MACHINERY INC"}, {"CPF_CNPJ", "US-778899"},
             {"CIDADE", "HOUSTON"}, {"UF", "EX"}, {"ATIVA", 1}});
    for (const auto& [id, entidade, email] : {std::tuple{900, 201, "nfe@mercadosul.com.br"}, {901, 201, "compras@mercadosul.com.br"},
                                              {902, 100, "logistica@demotransportes.com.br"}, {903, 203, "joao@exemplo.com.br"}})
        insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"),
                {{"ID_ENTIDADE_EMAIL", id}, {"ID_ENTIDADE", entidade}, {"TIPO_MAIL", "FA"}, {"EMAIL", email}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 1}, {"PLACA_CARRETA", "mkz-4b21"}});
    insertRow(c, QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
            {{"CODIGO_EQUIPAMENTO", 900}, {"DESCRICAO", "CARRETA GRANELEIRA"}, {"NUMERO_PLACA", "MKZ-4B21"}, {"UF", "SC"}});
}

// The issuer of company 1 (Chapecó, SC) and a recipient in Curitiba, PR.
Values notaBase(int id, int numero)
{
    return {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "P"}, {"ORIGEM", "F"}, {"EMITENTE", 1}, {"ESPECIE", "NFE"},
            {"SENHA_CHAVE_ACESSO", QStringLiteral("%1").arg(id * 7, 8, 10, QLatin1Char('0'))},
            {"NATUREZA_OPERACAO", "VENDA DE MERCADORIA"}, {"ID_MODELO_DOCUMENTO_EFD", 5}, {"SERIE", "1"},
            {"NUMERO_DOCUMENTO", numero}, {"DATA_EMISSAO", quando(10)}, {"DATA_SAIDA_ENTRADA", quando(10, 14)},
            {"TIPO_DOCUMENTO", 1}, {"FORMA_EMISSAO", 1}, {"FINALIDADE_EMISSAO", 1}, {"TIPO_PESSOA", "J"},
            {"CNPJ_EMIT", "11222333000181"}, {"NOME_EMIT", "TRANSPORTADORA DEMONSTRAÇÃO LTDA"}, {"FANTASIA_EMIT", "DEMO"},
            {"LOGRADOURO_EMIT", "RUA MARECHAL DEODORO"}, {"NUMERO_EMIT", "100"}, {"BAIRRO_EMIT", "CENTRO"},
            {"CODIGO_MUNICIPIO_EMIT", 4204202}, {"MUNICIPIO_EMIT", "CHAPECO"}, {"UF_EMIT", "SC"}, {"CEP_EMIT", "89801000"},
            {"CODIGO_PAIS_EMIT", 1058}, {"PAIS_EMIT", "BRASIL"}, {"FONE_EMIT", "4933000100"}, {"IE_EMIT", "255123456"},
            {"ID_ENTIDADE_DEST", 201}, {"TIPO_DEST", "J"}, {"CNPJ_CPF_DEST", "33445566000186"}, {"NOME_DEST", "MERCADO SUL ALIMENTOS LTDA"},
            {"IDENTIFICACAO_IE_DESTINATARIO", 1}, {"INSCRICAO_ESTADUAL_DEST", "902223334"}, {"LOGRADOURO_DEST", "RUA XV DE NOVEMBRO"},
            {"NUMERO_DEST", "301"}, {"BAIRRO_DEST", "CENTRO"}, {"CODIGO_MUNICIPIO_DEST", 4106902}, {"MUNICIPIO_DEST", "CURITIBA"},
            {"UF_DEST", "PR"}, {"CEP_DEST", "80010000"}, {"CODIGO_PAIS_DEST", 1058}, {"PAIS_DEST", "BRASIL"},
            {"TELEFONE_DEST", "4133000201"}, {"BASE_CALCULO_ICMS", 1000}, {"VALOR_ICMS", 120}, {"TOTAL_PRODUTOS", 1000},
            {"VALOR_TOTAL", 1000}, {"VALOR_PIS", 16.5}, {"VALOR_COFINS", 76}, {"VALOR_TOTAL_IMPOSTOS", 212.5},
            {"MODALIDADE_FRETE", 9}, {"QUANTIDADE_VOLUMES", 10}, {"ESPECIE_VOLUMES", "CAIXA"}, {"PESO_LIQUIDO", 250},
            {"PESO_BRUTO", 262.5}};
}

// An item of CST 00 at 12%, PIS and COFINS of CST 01.
Values itemBase(int id, int nota)
{
    return {{"ID_ITEM_NOTA", id}, {"ID_NOTA_FISCAL", nota}, {"CODIGO_PRODUTO", QStringLiteral("P%1").arg(id)},
            {"EAN", "7891234567895"}, {"DESCRICAO", "ÓLEO DE SOJA REFINADO 900ML"}, {"NCM", "15079011"}, {"CFOP", 6102},
            {"UNIDADE_MEDIDA", "UN"}, {"UNIDADE_TRIBUTAVEL", "UN"}, {"QUANTIDADE", 100}, {"QUANTIDADE_TRIBUTAVEL", 100},
            {"VALOR_UNITARIO", 10}, {"VALOR_UNITARIO_TRIBUTAVEL", 10}, {"TOTAL_ITEM", 1000}, {"VALOR_FRETE", 0}, {"INDTOT", 1},
            {"ORIGEM", 0}, {"CST_ICMS", "00"}, {"TAG_ICMS", "000"}, {"MODALIDADE_ICMS", 3}, {"BASE_CALCULO_ICMS", 1000},
            {"ALIQUOTA_ICMS_V310", 12}, {"VALOR_ICMS", 120}, {"CODIGO_ENQUADRAMENTO", "999"}, {"CST_IPI", "53"}, {"TAG_IPI", "04"},
            {"CST_PIS", "01"}, {"BASE_CALCULO_PIS", 1000}, {"ALIQUOTA_PIS_V310", 1.65}, {"VALOR_PIS", 16.5},
            {"CST_COFINS", "01"}, {"BASE_CALCULO_COFINS", 1000}, {"ALIQUOTA_COFINS_V310", 7.6}, {"VALOR_COFINS", 76},
            {"VALOR_TOTAL_IMPOSTOS", 212.5}};
}

void carregarVenda(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1001, 5001), {{"CATEGORIA", 1}, {"UTILIZA_INTERMEDIADOR", 1}, {"SEQUENCIAL_TRANSPORTADORA", 1},
                                       {"MODALIDADE_FRETE", 0}, {"CPF_CNPJ_TRANS", "11222333000181"},
                                       {"XNOME_TRANS", "TRANSPORTADORA DEMONSTRAÇÃO LTDA"}, {"IE_TRANS", "255123456"},
                                       {"XENDER_TRANS", "RUA MARECHAL DEODORO, 100"}, {"XMUN_TRANS", "CHAPECO"}, {"UF_TRANS", "SC"},
                                       {"PLACA", "MKZ4A10"}, {"UF_PLACA", "SC"}, {"BASE_CALCULO_ICMS", 1300}, {"VALOR_ICMS", 156},
                                       {"VALOR_ICMS_ST", 45}, {"BASE_CALCULO_ICMS_ST", 420}, {"VALOR_FCPST", 6},
                                       {"TOTAL_PRODUTOS", 1300}, {"VALOR_TOTAL", 1345}, {"VALOR_PIS", 21.45}, {"VALOR_COFINS", 98.8},
                                       {"VALOR_TOTAL_IMPOSTOS", 321.25},
                                       {"INFORMACOES_COMPLEMENTARES", "Pedido do cliente 4512.\r\nEntrega no período da manhã."}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(1, 1001), {{"PEDIDO_CLIENTE", "PC-4512"}, {"PEDIDO_CLIENTE_ITEM", 1}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(2, 1001), {{"DESCRICAO", "MARGARINA 500G"}, {"EAN", QVariant()}, {"CODIGO_CEST", "1704900"},
                                    {"CFOP", 6403}, {"QUANTIDADE", 60}, {"QUANTIDADE_TRIBUTAVEL", 60}, {"VALOR_UNITARIO", 5},
                                    {"VALOR_UNITARIO_TRIBUTAVEL", 5}, {"TOTAL_ITEM", 300}, {"CST_ICMS", "10"}, {"TAG_ICMS", "010"},
                                    {"BASE_CALCULO_ICMS", 300}, {"VALOR_ICMS", 36}, {"MODALIDADE_ICMS_ST", 4}, {"MARGEM_LUCRO", 40},
                                    {"BASE_CALCULO_ST", 420}, {"ALIQUOTA_ICMS_ST_V310", 19}, {"VALOR_ICMS_ST", 45},
                                    {"BASE_FCPST", 420}, {"PERC_FCPST", 2}, {"VALOR_FCPST", 6}, {"BASE_CALCULO_PIS", 300},
                                    {"VALOR_PIS", 4.95}, {"BASE_CALCULO_COFINS", 300}, {"VALOR_COFINS", 22.8},
                                    {"VALOR_TOTAL_IMPOSTOS", 108.75}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL_DUPLICATA"),
            {{"ID_NOTA_FISCAL_DUPLICATA", 1}, {"ID_NOTA_FISCAL", 1001}, {"DATA_VENCIMENTO", quando(31, 0).addDays(30)}, {"VALOR", 672.5}});
    insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL_DUPLICATA"),
            {{"ID_NOTA_FISCAL_DUPLICATA", 2}, {"ID_NOTA_FISCAL", 1001}, {"DATA_VENCIMENTO", quando(31, 0)}, {"VALOR", 672.5}});
    insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL_AUTORIZA_XML"),
            {{"ID_NOTA_FISCAL_AUTORIZA_XML", 1}, {"ID_NOTA_FISCAL", 1001}, {"ID_ENTIDADE", 901}});
    insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL_AUTORIZA_XML"),
            {{"ID_NOTA_FISCAL_AUTORIZA_XML", 2}, {"ID_NOTA_FISCAL", 1001}, {"ID_ENTIDADE", 900}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
            {{"ID_ENTIDADE", 900}, {"CODIGO_ENTIDADE", 900}, {"NOME", "ESCRITÓRIO CONTÁBIL"}, {"CPF_CNPJ", "98765432000198"}, {"ATIVA", 1}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
            {{"ID_ENTIDADE", 901}, {"CODIGO_ENTIDADE", 901}, {"NOME", "MARIA CONTADORA"}, {"CPF_CNPJ", "98765432100"}, {"ATIVA", 1}});
    insertRow(c, QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", 4512}, {"OBS_CONT", "  FILIAL CURITIBA  "}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
            {{"SEQUENCIAL_NOTA", 1}, {"ID_NOTA_FISCAL", 1001}, {"NUMERO_PEDIDO", 4512}, {"SEQUENCIAL_ROMANEIO", 1}, {"ESPECIE_COBRANCA", 1}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA_DOCUMENTOS"),
            {{"ID_NOTA_SAIDA_DOCUMENTOS", 1}, {"SEQUENCIAL_NOTA", 1}, {"CHAVE_ACESSO", "42250299887766000105550010000009991000009991"}});
}

void carregarDevolucao(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1010, 4010), {{"SITUACAO", "A"}}));
    inserirNota(c, withColumns(notaBase(1011, 4011), {{"SITUACAO", "C"}}));
    inserirNota(c, withColumns(notaBase(1012, 312), {{"SITUACAO", "F"}, {"ORIGEM", "M"}, {"CHAVE_ACESSO", QVariant()}, {"ID_MODELO_DOCUMENTO_EFD", 2},
                                      {"SERIE", "A1"}, {"DATA_EMISSAO", QDateTime(QDate(2024, 11, 5), QTime(8, 0))}}));
    inserirNota(c, withColumns(notaBase(1013, 77), {{"SITUACAO", "F"}, {"ORIGEM", "FE"}, {"ESPECIE", "NFP"}, {"CHAVE_ACESSO", QVariant()},
                                     {"ID_MODELO_DOCUMENTO_EFD", 3}, {"SERIE", "2"}, {"TIPO_DEST", "F"},
                                     {"CNPJ_CPF_DEST", "12345678909"}, {"INSCRICAO_ESTADUAL_DEST", "9077788"},
                                     {"DATA_EMISSAO", QDateTime(QDate(2025, 1, 20), QTime(8, 0))}}));
    inserirNota(c, withColumns(notaBase(1014, 123), {{"SITUACAO", "A"}, {"ID_MODELO_DOCUMENTO_EFD", 101}}));
    inserirNota(c, withColumns(notaBase(1002, 5002), {{"TIPO_DOCUMENTO", 0}, {"FINALIDADE_EMISSAO", 4}, {"ORIGEM", "A"},
                                       {"NATUREZA_OPERACAO", "DEVOLUÇÃO DE VENDA"}}));
    insertRow(c, QStringLiteral("ZORVA_FIN.PDV"), {{"CODIGO_PDV", 1}, {"DESCRICAO", "CAIXA 01"}});
    inserirNota(c, withColumns(notaBase(1015, 88), {{"SITUACAO", "F"}, {"ORIGEM", "P"}, {"CHAVE_ACESSO", QVariant()}, {"ID_MODELO_DOCUMENTO_EFD", 102},
                                     {"SERIE", "7"}}));
    inserirNota(c, withColumns(notaBase(1016, 89), {{"SITUACAO", "A"}, {"ORIGEM", "P"}, {"ID_MODELO_DOCUMENTO_EFD", 103}, {"SERIE", "1"}}));
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
            {{"SEQUENCIAL_NOTA", 15}, {"ID_NOTA_FISCAL", 1015}, {"NOTA_SAIDA", 4321}, {"CODIGO_PDV", 1}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
            {{"SEQUENCIAL_NOTA", 16}, {"ID_NOTA_FISCAL", 1016}, {"NOTA_SAIDA", 4322}, {"CODIGO_PDV", 1},
             {"CHAVE_ACESSO_NFE", chaveDaNota(c, 1016)}});
    // The producer's second note is an NF-e of his own, its key made of his CPF.
    const QString corpoProdutor = QStringLiteral("4225020001234567890955001000000016100000016");
    const QString chaveProdutor = corpoProdutor + QString::number(pkg_cte::digitoChaveAcesso(corpoProdutor));
    for (const auto& [id, chave, numero] : {std::tuple{1, QVariant(), 15}, {2, QVariant(chaveProdutor), 16}})
        insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL_PRODUTOR"),
                {{"ID_NOTA_FISCAL_PRODUTOR", id}, {"ID_NOTA_FISCAL", 1002}, {"UF", "SC"},
                 {"DATA_EMISSAO", QDateTime(QDate(2025, 2, 14), QTime(0, 0))}, {"CPF_CNPJ", "12345678909"},
                 {"INSCRICAO_PRODUTOR", "254999888"}, {"MODELO_FISCAL", "04"}, {"SERIE", "1"},
                 {"NUMERO_NOTA_FISCAL_PRODUTOR", numero}, {"CHAVE_ACESSO", chave}});
    inserirNota(c, withColumns(notaBase(1017, 4017), {{"SITUACAO", "A"}}));
    for (const auto& [sequencial, nota] : {std::pair{10, 1010}, {17, 1017}})
        insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
                {{"SEQUENCIAL_NOTA", sequencial}, {"ID_NOTA_FISCAL", nota}, {"CHAVE_ACESSO_NFE", chaveDaNota(c, nota)}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 20}, {"NOTA_ENTRADA", 5002}, {"ID_NOTA_FISCAL", 1002}});
    for (const auto& [id, saida] : {std::pair{1, 10}, {2, 17}})
        insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS"),
                {{"ID_NOTA_ENTRADA_DOCUMENTOS", id}, {"SEQUENCIAL_NOTA_ENTRADA", 20}, {"TIPO", "S"}, {"NOTA_SAIDA_RELACIONADA", saida}});
    for (int ref : {1010, 1011, 1012, 1013, 1014, 1015, 1016})
        insertRow(c, QStringLiteral("ZORVA_NFE.NOTA_FISCAL_DEVOLUCAO"),
                {{"ID_NOTA_FISCAL_DEVOLUCAO_REF", ref}, {"ID_NOTA_FISCAL_DEVOLUCAO", 1002}, {"ID_NOTA_FISCAL_REFERENCIADA", ref}});
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"), withColumns(itemBase(3, 1002), {{"CFOP", 1202}, {"TIPO_DEVOLUCAO", "V"}}));
}

void carregarImportacao(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1003, 5003), {{"TIPO_DOCUMENTO", 0}, {"ORIGEM", "A"}, {"NATUREZA_OPERACAO", "IMPORTAÇÃO"},
                                       {"ID_ENTIDADE_DEST", 300}, {"CNPJ_CPF_DEST", "US-778899"}, {"NOME_DEST", "GLOBAL MACHINERY INC"},
                                       {"IDENTIFICACAO_IE_DESTINATARIO", 9}, {"INSCRICAO_ESTADUAL_DEST", QVariant()},
                                       {"LOGRADOURO_DEST", "MAIN STREET"}, {"NUMERO_DEST", "1"}, {"BAIRRO_DEST", "DOWNTOWN"},
                                       {"CODIGO_MUNICIPIO_DEST", 9999999}, {"MUNICIPIO_DEST", "EXTERIOR"}, {"UF_DEST", "EX"},
                                       {"CEP_DEST", QVariant()}, {"CODIGO_PAIS_DEST", 2496}, {"PAIS_DEST", "ESTADOS UNIDOS"},
                                       {"VALOR_IMPOSTO_IMPORTACAO", 140}, {"VALOR_TOTAL", 1140}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(4, 1003), {{"DESCRICAO", "ROLAMENTO INDUSTRIAL"}, {"NCM", "84821010"}, {"CFOP", 3102}, {"ORIGEM", 1},
                                    {"TAG_ICMS", "100"}, {"BASE_CALCULO_IMPORTACAO", 1000}, {"DESPESAS_ADUANEIRAS", 35.5},
                                    {"VALOR_IMPOSTO_IMPORTACAO", 140}, {"IOF", 0}, {"NUMERO_DI", "2504567890"},
                                    {"DATA_DESEMBARACO", QDateTime(QDate(2025, 3, 3), QTime(0, 0))},
                                    {"LOCAL_DESEMBARACO", "PORTO DE ITAJAI"}, {"UF_DESEMBARACO", "SC"},
                                    {"TPVIA_TRANSPORTE_INTERMEDIARIO", 1}, {"IMPORT_TIPO_INTERMEDIADOR", 1},
                                    {"ID_ENTIDADE_EXPORTADOR", 300}, {"NUMERO_ACDRAW", "20250001234"}}));
    insertRow(c, QStringLiteral("ZORVA_MAT.ITEM_ENTRADA"), {{"ID_ITEM_ENTRADA", 1}, {"ID_ITEM_NOTA", 4}});
    insertRow(c, QStringLiteral("ZORVA_MAT.ITEM_ENTRADA_ADICAO"),
            {{"ID_ITEM_ENTRADA_ADICAO", 1}, {"ID_ITEM_ENTRADA", 1}, {"NUMERO_ADICAO", 1}, {"CODIGO_FABRICANTE", "GMI-01"}, {"DESCONTO", 0}});
    insertRow(c, QStringLiteral("ZORVA_MAT.ITEM_ENTRADA_ADICAO"),
            {{"ID_ITEM_ENTRADA_ADICAO", 2}, {"ID_ITEM_ENTRADA", 1}, {"NUMERO_ADICAO", 2}, {"CODIGO_FABRICANTE", "GMI-02"}, {"DESCONTO", 12.5}});
}

void carregarExportacao(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1004, 5004), {{"ORIGEM", "A"}, {"CATEGORIA", 2}, {"NATUREZA_OPERACAO", "7101 VENDA PARA O EXTERIOR"},
                                       {"ID_ENTIDADE_DEST", 300}, {"CNPJ_CPF_DEST", "US-778899"}, {"NOME_DEST", "GLOBAL MACHINERY INC"},
                                       {"IDENTIFICACAO_IE_DESTINATARIO", 9}, {"INSCRICAO_ESTADUAL_DEST", QVariant()},
                                       {"CODIGO_MUNICIPIO_DEST", 9999999}, {"MUNICIPIO_DEST", "EXTERIOR"}, {"UF_DEST", "EX"},
                                       {"CODIGO_PAIS_DEST", 2496}, {"PAIS_DEST", "ESTADOS UNIDOS"}, {"BASE_CALCULO_ICMS", QVariant()},
                                       {"VALOR_ICMS", QVariant()}, {"UF_EMBARQUE", "SC"}, {"LOCAL_EMBARQUE", "PORTO DE ITAJAI"},
                                       {"FORMA_PGTO_SEFAZ", "15"}, {"VALOR_PIS", 0}, {"VALOR_COFINS", 0}}));
    insertRow(c, QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", 4600}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 4}, {"ID_NOTA_FISCAL", 1004}, {"NUMERO_PEDIDO", 4600}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"), {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"NUMERO_PEDIDO", 4600}, {"NUMERO_DRAWNBACK", "20259876543"}});
    insertRow(c, QStringLiteral("ZORVA_VEN.CONTAINER"),
            {{"SEQUENCIAL_CONTAINER", 1}, {"NUMERO_PEDIDO", 4600}, {"NUMERO_RE", "25123456"}, {"EXPORTACAO_INDIRETA", 1}});
    for (int nota : {1, 2, 3}) {
        insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
                {{"SEQUENCIAL_NOTA_ENTRADA", nota}, {"NOTA_ENTRADA", 900 + nota}, {"SERIE", "1"}, {"SITUACAO", nota == 3 ? "D" : "F"},
                 {"CHAVE_ACESSO_NFE", chaveEntrada(900 + nota)}});
        insertRow(c, QStringLiteral("ZORVA_VEN.CONTAINER_EXPORT_INDIRETA"),
                {{"ID_CONTAINER_EXPORT_INDIRETA", nota}, {"SEQUENCIAL_CONTAINER", 1}, {"SEQUENCIAL_NOTA_ENTRADA", nota}});
    }
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(5, 1004), {{"CFOP", 7101}, {"CST_ICMS", "41"}, {"TAG_ICMS", "041"}, {"BASE_CALCULO_ICMS", QVariant()},
                                    {"ALIQUOTA_ICMS_V310", QVariant()}, {"VALOR_ICMS", QVariant()}, {"CST_PIS", "08"},
                                    {"CST_COFINS", "08"}, {"QUANTIDADE", 10}, {"QUANTIDADE_TRIBUTAVEL", 10},
                                    {"VALOR_UNITARIO", 100}, {"VALOR_UNITARIO_TRIBUTAVEL", 100}}));
}

void carregarCombustivel(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1005, 5005), {{"ID_ENTIDADE_DEST", 203}, {"TIPO_DEST", "F"}, {"CNPJ_CPF_DEST", "12345678909"},
                                       {"NOME_DEST", "JOÃO CARLOS PRODUTOR RURAL"}, {"IDENTIFICACAO_IE_DESTINATARIO", 9},
                                       {"INSCRICAO_ESTADUAL_DEST", QVariant()}, {"CODIGO_MUNICIPIO_DEST", 4104808},
                                       {"MUNICIPIO_DEST", "CASCAVEL"}, {"VALOR_FCP", 20}, {"VALOR_COMBATE_POBREZA", 20},
                                       {"VALOR_ICMS_INTER_UF_DESTINO", 50}, {"VALOR_ICMS_INTER_UF_REM", 0}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(6, 1005), {{"DESCRICAO", "ÓLEO DIESEL S10"}, {"NCM", "27101921"}, {"CFOP", 6656}, {"UNIDADE_MEDIDA", "L"},
                                    {"UNIDADE_TRIBUTAVEL", "L"}, {"CODIGO_PRODUTO_ANP", 820101034},
                                    {"DESCRICAO_PRODUTO_ANP", "ÓLEO DIESEL B S10 - COMUM"}, {"PERC_FCP", 2}, {"BASE_FCP", 1000},
                                    {"VALOR_FCP", 20}, {"BASE_CALCULO_ICMS_UF_DESTINO", 1000}, {"PERCENTUAL_COMBATE_POBREZA", 2},
                                    {"ALIQ_ICMS_INTERNA_UF_DESTINO", 17}, {"ALIQUOTA_ICMS_INTER", 12},
                                    {"PERCENTUAL_ICMS_INTER_PART", 100}, {"VALOR_COMBATE_POBREZA", 20},
                                    {"VALOR_ICMS_INTER_UF_DESTINO", 50}, {"VALOR_ICMS_INTER_UF_REM", 0}}));
}

void carregarSubstituicao(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1006, 5006), {{"NATUREZA_OPERACAO", "VENDA DE MERCADORIA COM ST"}, {"TOTAL_PRODUTOS", 2000},
                                                      {"BASE_CALCULO_ICMS", 666.7}, {"VALOR_ICMS", 80},
                                                      {"VALOR_DESONERACAO_ICMS", 12}, {"BASE_CALCULO_ICMS_ST", 900},
                                                      {"VALOR_ICMS_ST", 73}, {"VALOR_PIS", 33}, {"VALOR_COFINS", 152},
                                                      {"VALOR_TOTAL_IMPOSTOS", 425}, {"VALOR_TOTAL", 2061}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(7, 1006), {{"CFOP", 6405}, {"CST_ICMS", "60"}, {"TAG_ICMS", "060"}, {"BASE_CALCULO_ICMS", QVariant()},
                                    {"ALIQUOTA_ICMS_V310", QVariant()}, {"VALOR_ICMS", QVariant()}, {"ALIQUOTA_ICMS_ST_CF", 18},
                                    {"VALOR_ICMS_SUBSTITUTO", 15}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(8, 1006), {{"CFOP", 6401}, {"CST_ICMS", "70"}, {"TAG_ICMS", "070"}, {"ALIQUOTA_REDUCAO", 33.33},
                                    {"BASE_CALCULO_ICMS", 666.7}, {"VALOR_ICMS", 80}, {"MODALIDADE_ICMS_ST", 4},
                                    {"MARGEM_LUCRO", 35}, {"ALIQUOTA_REDUCAO_ST", 0}, {"BASE_CALCULO_ST", 900},
                                    {"ALIQUOTA_ICMS_ST_V310", 17}, {"VALOR_ICMS_ST", 73}, {"VALOR_DESONERACAO_ICMS", 12},
                                    {"MOTIVO_DESONERACAO_ICMS", 9}}));
}

void carregarSimplesNacional(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(1007, 7001), {{"CODIGO_EMPRESA", 2}, {"CNPJ_EMIT", "11222333000262"}, {"FORMA_PAGAMENTO", 0},
                                       {"NOME_EMIT", "TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL"}, {"CODIGO_MUNICIPIO_EMIT", 4106902},
                                       {"MUNICIPIO_EMIT", "CURITIBA"}, {"UF_EMIT", "PR"}, {"IE_EMIT", "901234567"},
                                       {"VALOR_PIS", 0.85}, {"VALOR_COFINS", 3.9}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
            withColumns(itemBase(9, 1007), {{"CFOP", 5102}, {"CST_ICMS", "102"}, {"TAG_ICMS", "102"}, {"BASE_CALCULO_ICMS", QVariant()},
                                    {"ALIQUOTA_ICMS_V310", 0}, {"VALOR_ICMS", 0}, {"CST_PIS", "03"}, {"BASE_CALCULO_PIS", QVariant()},
                                    {"VALOR_PIS", 0.85}, {"CST_COFINS", "03"}, {"VALOR_COFINS", 3.9}}));
}

// A sale the invoicing left in typing, as a new user finds it on the NF-e page: "Envia" sends it.
// Its two items make the totals of the note.
void carregarEmDigitacao(db::Connection& c)
{
    inserirNota(c, withColumns(notaBase(kDemoNFeDigitacao, 5007), {{"SITUACAO", "D"}, {"DATA_EMISSAO", quando(12)},
                                                                   {"DATA_SAIDA_ENTRADA", quando(12, 14)}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
              withColumns(itemBase(10, kDemoNFeDigitacao), {{"QUANTIDADE", 60}, {"QUANTIDADE_TRIBUTAVEL", 60}, {"TOTAL_ITEM", 600},
                                                           {"BASE_CALCULO_ICMS", 600}, {"VALOR_ICMS", 72}, {"BASE_CALCULO_PIS", 600},
                                                           {"VALOR_PIS", 9.9}, {"BASE_CALCULO_COFINS", 600}, {"VALOR_COFINS", 45.6},
                                                           {"VALOR_TOTAL_IMPOSTOS", 127.5}}));
    insertRow(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
              withColumns(itemBase(11, kDemoNFeDigitacao),
                          {{"DESCRICAO", "MARGARINA 500G"}, {"EAN", QVariant()}, {"NCM", "15171000"}, {"QUANTIDADE", 80}, {"QUANTIDADE_TRIBUTAVEL", 80},
                           {"VALOR_UNITARIO", 5}, {"VALOR_UNITARIO_TRIBUTAVEL", 5}, {"TOTAL_ITEM", 400}, {"BASE_CALCULO_ICMS", 400},
                           {"VALOR_ICMS", 48}, {"BASE_CALCULO_PIS", 400}, {"VALOR_PIS", 6.6}, {"BASE_CALCULO_COFINS", 400},
                           {"VALOR_COFINS", 30.4}, {"VALOR_TOTAL_IMPOSTOS", 85}}));
}

} // namespace

void loadNFeDemoData(db::Connection& c)
{
    carregarVigencias(c);
    carregarCadastros(c);
    carregarVenda(c);
    carregarDevolucao(c);
    carregarImportacao(c);
    carregarExportacao(c);
    carregarCombustivel(c);
    carregarSubstituicao(c);
    carregarSimplesNacional(c);
    carregarEmDigitacao(c);
}

} // namespace zorva::dbside
