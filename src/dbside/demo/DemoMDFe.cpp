#include "DemoMDFe.h"

#include "DemoCte.h"
#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

// The header both manifests share: the demo carrier (entity 100) of Chapecó as the emitter.
Values cabecalho(int id, int numero, const char* chave, const QDateTime& emissao)
{
    return {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"MODELO_CODIGO_DOCUMENTO", "58"}, {"SERIE", 1},
            {"NUMERO_MDFE", numero}, {"CHAVE_ACESSO", chave}, {"CHAVE_ACESSO_DIGITO", QString::fromLatin1(chave).right(1).toInt()},
            {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"}, {"TIPO_AMBIENTE", 2}, {"TIPO_EMITENTE", 1},
            {"TIPO_TRANSPORTADOR", "ETC"}, {"MODALIDADE_TRANSPORTE", 1}, {"DATA_EMISSAO", emissao}, {"FORMA_EMISSAO", 1},
            {"PROCESSO_EMISSAO", 0}, {"PROCESSO_EMISSAO_VERSAO", "3.00"},
            {"EMITENTE_CNPJ", "11.222.333/0001-81"}, {"EMITENTE_INSCRICAO_ESTADUAL", "255.123.456"},
            {"EMITENTE_RAZAO_SOCIAL", "TRANSPORTADORA DEMONSTRAÇÃO LTDA"}, {"EMITENTE_NOME_FANTASIA", "DEMO TRANSPORTES"},
            {"EMITENTE_ENDERECO", "RUA MARECHAL DEODORO"}, {"EMITENTE_ENDERECO_NUMERO", "200"}, {"EMITENTE_BAIRRO", "CENTRO"},
            {"EMITENTE_MUNICIPIO_CODIGO", 4204202}, {"EMITENTE_MUNICIPIO_NOME", "CHAPECO"}, {"EMITENTE_CEP", "89801-000"},
            {"EMITENTE_UF", "SC"}, {"EMITENTE_UF_CODIGO_IBGE", 42}, {"EMITENTE_FONE", "(49) 3300-0100"},
            {"EMITENTE_EMAIL", "mdfe@demo-transportes.com.br"}, {"ID_ENTIDADE_EMITENTE", kDemoEmitente},
            {"RNTRC", "1234567"}, {"TOTAL_UNIDADE_MEDIDA_CARGA", "01"}, {"TIPO_CARGA", 5}};
}

Values veiculo(int id, int ordem, const char* codigo, const char* placa, int tara, const char* rodado, const char* carroceria)
{
    return {{"ID_MDFE", id}, {"ORDEM", ordem}, {"CODIGO", codigo}, {"PLACA", placa}, {"TARA", tara}, {"CAPACIDADEKG", 32000},
            {"CAPACIDADEM3", 90}, {"OUTRO_PROPRIETARIO", 0}, {"TIPO_RODADO", rodado}, {"TIPO_CARROCERIA", carroceria}, {"UF", "SC"}};
}

void documento(db::Connection& c, int id, int idMdfe, int modelo, const Values& extra)
{
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_DOCUMENTO"),
              withColumns({{"ID_MDFE_DOCUMENTO", id}, {"ID_MDFE", idMdfe}, {"MODELO_TIPO", modelo}}, extra));
}

void completo(db::Connection& c)
{
    const int id = kDemoMDFeCompleto;
    insertRow(c, QStringLiteral("ZORVA_FIS.CLASSIFICACAO_FISCAL"),
              {{"ID_CLASSIFICACAO_FISCAL", 1}, {"CODIGO_NCM", "1005.90.10"}, {"DESCRICAO", "MILHO EM GRÃO"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE"),
              withColumns(cabecalho(id, 101, "42250311222333000181580010000001011000000018",
                                    QDateTime(QDate(2025, 3, 10), QTime(8, 30, 15))),
                          {{"UF_CARREGAMENTO_INICIAL", "SC"}, {"UF_DESCARREGAMENTO_FINAL", "RS"},
                           {"TOTAL_QUANTIDADE_CTE", 2}, {"TOTAL_QUANTIDADE_CT", 0}, {"TOTAL_QUANTIDADE_NFE", 1},
                           {"TOTAL_QUANTIDADE_NF", 1}, {"TOTAL_VALOR_MERCADORIA_TRANSP", 185430.5},
                           {"TOTAL_PESO_BRUTO_CARGA", 1250.5}, {"INFORMACAO_FISCO", "ICMS DIFERIDO CONFORME RICMS/SC"},
                           {"INFORMACAO_COMPLEMENTAR", "CARGA COM LONA; ENTREGA EM DOIS PONTOS"},
                           {"PRODUTO_PREDOMINANTE", "MILHO EM GRÃO"}, {"CEAN", "SEM GTIN"}, {"ID_CLASSIFICACAO_FISCAL", 1},
                           {"CEP_INICIAL", "89801-000"}, {"CEP_FINAL", "90010-000"}}));
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_VEICULO"), veiculo(id, 1, "301", "ABC1D23", 8500, "03", "00"));
    Values reboque = veiculo(id, 2, "302", "DEF4G56", 6200, "00", "02");
    reboque = withColumns(reboque, {{"OUTRO_PROPRIETARIO", 1}, {"PROPRIETARIO_TIPO", "J"},
                                    {"PROPRIETARIO_CPF_CNPJ", "77889900000166"}, {"PROPRIETARIO_RNTC", "765432"},
                                    {"PROPRIETARIO_NOME", "RODOVIÁRIO PARCEIRO LTDA"}, {"PROPRIETARIO_IE", "255987654"},
                                    {"PROPRIETARIO_UF", "SC"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_VEICULO"), reboque);
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_VEICULO"), veiculo(id, 4, "304", "GHI7J89", 6100, "00", "03"));

    for (const auto& [lid, codigo, nome] : {std::tuple{1, 4204202, "CHAPECO"}, {2, 4204202, "CHAPECO"}, {3, 4209102, "JOINVILLE"}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_LOCAL_CARREGAMENTO"),
                  {{"ID_MDFE_LOCAL_CARREGAMENTO", lid}, {"ID_MDFE", id}, {"MUNICIPIO_CODIGO", codigo}, {"MUNICIPIO_NOME", nome}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_UF_PERCURSO"), {{"ID_MDFE_UF_PERCURSO", 1}, {"ID_MDFE", id}, {"UF", "PR"}});

    // Unloaded in Porto Alegre (city 6) and Curitiba (city 4); one CT-e of the demo console.
    const QVariant cteAutorizado = Query::scalar(
        c, QStringLiteral("SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE SITUACAO = 'A' AND CODIGO_EMPRESA = 1"));
    documento(c, 1, id, 1, {{"ID_CTE", cteAutorizado}, {"MUNICIPIO_DESCARREGAMENTO_ID", 6}});
    documento(c, 2, id, 1, {{"CHAVE_ACESSO", "42250377889900000166570010000045671000045676"},
                            {"MUNICIPIO_DESCARREGAMENTO_ID", 6}, {"ID_ENTIDADE_DESTINATARIO", 202}});
    documento(c, 3, id, 3, {{"CHAVE_ACESSO", "42250344556677000186550010000123451000012343"},
                            {"MUNICIPIO_DESCARREGAMENTO_ID", 4}, {"ID_ENTIDADE_DESTINATARIO", 201}});
    documento(c, 4, id, 4, {{"NUMERO_DOCUMENTO", 8812}, {"SERIE", "1"}, {"DATA_EMISSAO", QDateTime(QDate(2025, 3, 9), QTime(0, 0))},
                            {"VALOR_TOTAL_CARGA", "12500.00"}, {"EMITENTE_CNPJ", "22334455000186"},
                            {"MUNICIPIO_DESCARREGAMENTO_ID", 4}});

    for (const auto& [lid, lacre] : {std::pair{1, "LAC-0001"}, {2, "LAC-0002"}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_LACRE"), {{"ID_MDFE_LACRE", lid}, {"ID_MDFE", id}, {"LACRE", lacre}});
    for (const auto& [entidade, nome, cpf] : {std::tuple{501, "JOSÉ DA SILVA", "98765432100"}, {502, "CARLOS PEREIRA", "45678912364"}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_MOTORISTA"),
                  {{"ID_MDFE_MOTORISTA", nextval(c, "ZORVA_FIS.SQ_MDFE_MOTORISTA")}, {"ID_MDFE", id}, {"ID_ENTIDADE", entidade},
                   {"NOME", nome}, {"CPF", cpf}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_CIOT"),
              {{"ID_MDFE_CIOT", 1}, {"ID_MDFE", id}, {"REGISTRO_CIOT", "123456789"}, {"CNPJ_RESPONSAVEL_CIOT", "11222333000181"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_VALE_PEDAGIO"),
              {{"ID_MDFE_VALE_PEDAGIO", 1}, {"ID_MDFE", id}, {"VALE_PEDAGIO_FORNECEDOR_CNPJ", "99888777000100"},
               {"VALE_PEDAGIO_RESPONSAVEL_CNPJ", "11222333000181"}, {"VALE_PEDAGIO_NUM_COMPROVANTE", "VP2025031001"},
               {"VALOR", 342.8}, {"TIPO", "01"}, {"COMBINACAO_VEICULAR", 7}});
    // Contracting parties are not written while a CIOT or a toll voucher exists.
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_CONTRATANTE"),
              {{"ID_MDFE_CONTRATANTE", 1}, {"ID_MDFE", id}, {"CNPJ_CONTRATANTE", "22334455000186"},
               {"NOME_CONTRATANTE", "COOPERATIVA AGROINDUSTRIAL OESTE"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_SEGURO"),
              {{"ID_MDFE_SEGURO", 1}, {"ID_MDFE", id}, {"RESPONSAVEL_SEGURO", 4}, {"CNPJ_RESPONSAVEL", "11222333000181"},
               {"NOME_SEGURADORA", "SEGURADORA DEMO S.A."}, {"CNPJ_SEGURADORA", "33000167000101"}, {"NUMERO_APOLICE", "APL-77001"}});
    for (const auto& [aid, numero] : {std::pair{1, "AVB-0001"}, {2, "AVB-0002"}, {3, "   "}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_SEGURO_AVERBACAO"),
                  {{"ID_MDFE_SEGURO_AVERBACAO", aid}, {"ID_MDFE_SEGURO", 1}, {"NUMERO_AVERBACAO", numero}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_PAGAMENTO_FRETE"),
              {{"ID_MDFE_PAGAMENTO_FRETE", 1}, {"ID_MDFE", id}, {"ID_RESPONSAVEL_PAGAMENTO", 200}, {"VALOR_CONTRATO", 9800},
               {"TRANSPORTE_ALTO_DESEMPENHO", 0}, {"TIPO_PAGAMENTO", 1}, {"CODIGO_BANCO", "1"}, {"AGENCIA", "3456"},
               {"DIGITO_AGENCIA", "7"}, {"VALOR_ADIANTAMENTO", 2000}, {"PERMITE_ANTECIPAR_ADIANTAMENTO", 1},
               {"ANTECIPACAO_PARCELA", 0}});
    for (const auto& [cid, tipo, valor, descricao] :
         {std::tuple{1, "04", 9457.2, "FRETE"}, {2, "01", 342.8, "VALE PEDÁGIO"}, {3, "77", 10.0, "TIPO INEXISTENTE"}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_COMPONENTES_PAG_FRETE"),
                  {{"ID_MDFE_COMPONENTES_PAG_FRETE", cid}, {"ID_MDFE_PAGAMENTO_FRETE", 1}, {"TIPO_COMPONENTE", tipo},
                   {"VALOR_COMPONENTE", valor}, {"DESCRICAO", descricao}});
    for (const auto& [pid, dia, valor] : {std::tuple{2, 25, 3900.0}, {1, 10, 3900.0}})
        insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_PAGAMENTO_PRAZO"),
                  {{"ID_MDFE_PAGAMENTO_PRAZO", pid}, {"ID_MDFE_PAGAMENTO_FRETE", 1},
                   {"DATA_VENCIMENTO", QDateTime(QDate(2025, 4, dia), QTime(0, 0))}, {"VALOR_CONTRATO", valor}});
}

void simples(db::Connection& c)
{
    const int id = kDemoMDFeSimples;
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE"),
              withColumns(cabecalho(id, 102, "42250311222333000181580010000001021000000023",
                                    QDateTime(QDate(2025, 3, 11), QTime(14, 5, 0))),
                          {{"UF_CARREGAMENTO_INICIAL", "SC"}, {"UF_DESCARREGAMENTO_FINAL", "SC"}, {"TOTAL_QUANTIDADE_CTE", 1},
                           {"TOTAL_QUANTIDADE_CT", 0}, {"TOTAL_QUANTIDADE_NFE", 0}, {"TOTAL_QUANTIDADE_NF", 0},
                           {"TOTAL_VALOR_MERCADORIA_TRANSP", 4200}, {"TOTAL_PESO_BRUTO_CARGA", 800}, {"TIPO_CARGA", 6},
                           {"PRODUTO_PREDOMINANTE", "MÓVEIS"}}));
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_VEICULO"), veiculo(id, 1, "305", "JKL0M12", 4300, "02", "02"));
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_LOCAL_CARREGAMENTO"),
              {{"ID_MDFE_LOCAL_CARREGAMENTO", 4}, {"ID_MDFE", id}, {"MUNICIPIO_CODIGO", 4204202}, {"MUNICIPIO_NOME", "CHAPECO"}});
    documento(c, 5, id, 1, {{"CHAVE_ACESSO", "42250311222333000181570010000009871000009877"},
                            {"MUNICIPIO_DESCARREGAMENTO_ID", 3}, {"ID_ENTIDADE_DESTINATARIO", 205}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_MOTORISTA"),
              {{"ID_MDFE_MOTORISTA", nextval(c, "ZORVA_FIS.SQ_MDFE_MOTORISTA")}, {"ID_MDFE", id}, {"ID_ENTIDADE", 501},
               {"NOME", "JOSÉ DA SILVA"}, {"CPF", "98765432100"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_CONTRATANTE"),
              {{"ID_MDFE_CONTRATANTE", 2}, {"ID_MDFE", id}, {"CNPJ_CONTRATANTE", "66778899000186"},
               {"NOME_CONTRATANTE", "DISTRIBUIDORA LITORAL LTDA"}, {"NUMERO_CONTRATO", "CT-2025-07"},
               {"VALOR_GLOBAL_CONTRATO", 150000}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_SEGURO"),
              {{"ID_MDFE_SEGURO", 2}, {"ID_MDFE", id}, {"RESPONSAVEL_SEGURO", 5}, {"CNPJ_RESPONSAVEL", "66778899000186"},
               {"NOME_SEGURADORA", "SEGURADORA DEMO S.A."}, {"CNPJ_SEGURADORA", "33000167000101"}, {"NUMERO_APOLICE", "APL-77002"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_PAGAMENTO_FRETE"),
              {{"ID_MDFE_PAGAMENTO_FRETE", 2}, {"ID_MDFE", id}, {"ID_RESPONSAVEL_PAGAMENTO", 203}, {"VALOR_CONTRATO", 1500},
               {"TRANSPORTE_ALTO_DESEMPENHO", 1}, {"TIPO_PAGAMENTO", 0}, {"CHAVE_PIX", "pix@litoral.com.br"},
               {"CODIGO_BANCO", "237"}, {"AGENCIA", "1234"}, {"CNPJ_EPEF", "12345678000195"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.MDFE_COMPONENTES_PAG_FRETE"),
              {{"ID_MDFE_COMPONENTES_PAG_FRETE", 4}, {"ID_MDFE_PAGAMENTO_FRETE", 2}, {"TIPO_COMPONENTE", "04"},
               {"VALOR_COMPONENTE", 1500}, {"DESCRICAO", "FRETE"}});
}

} // namespace

void loadMDFeDemoData(db::Connection& c)
{
    Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET TIPO_ENTIDADE = CASE WHEN LENGTH(ZORVA.SO_NUMERO(CPF_CNPJ)) = 11 "
                                 "THEN 'F' ELSE 'J' END WHERE TIPO_ENTIDADE IS NULL"));
    // The parties the manifests name get an invoicing address when they have none yet.
    for (const auto& [id, email] : {std::pair{202, "fiscal@maqgaucha.com.br"}, {205, "nfe@distrilitoral.com.br"}})
        if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :id AND TIPO_MAIL = 'FA'"),
                          {{QStringLiteral("id"), id}})
                .toInt()
            == 0)
            insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"),
                      {{"ID_ENTIDADE_EMAIL", nextval(c, "ZORVA_VEN.SQ_ENTIDADE_EMAIL")}, {"ID_ENTIDADE", id}, {"TIPO_MAIL", "FA"},
                       {"EMAIL", email}});
    completo(c);
    simples(c);
}

} // namespace zorva::dbside
