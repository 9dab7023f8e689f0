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
    {6, "Código Interno do Veículo", "veic", "cInt", "Veículo", "CTE_VEICULO", "CODIGO_EQUIPAMENTO", 1, nullptr},
    {7, "UF do Veículo", "veic", "UF", "Veículo", "CTE_VEICULO", "UF", 1, nullptr},
    {8, "RENAVAM", "veic", "RENAVAM", "Veículo", "CTE_VEICULO", "RENAVAM", 1, nullptr},
    {9, "Tara (kg)", "veic", "tara", "Veículo", "CTE_VEICULO", "TARA_KG", 1, nullptr},
    {10, "Capacidade (kg)", "veic", "capKG", "Veículo", "CTE_VEICULO", "CAPACIDADE_KG", 1, nullptr},
    {11, "Capacidade (m³)", "veic", "capM3", "Veículo", "CTE_VEICULO", "CAPACIDADE_M3", 1, nullptr},
    {12, "Tipo de Propriedade", "veic", "tpProp", "Veículo", "CTE_VEICULO", "TIPO_PROPRIEDADE_VEICULO", 1, nullptr},
    {13, "Tipo do Proprietário", "prop", "tpProp", "Veículo", "CTE_VEICULO", "TIPO_PROPRIETARIO", 1, nullptr},
    {14, "CNPJ do Proprietário", "prop", "CNPJ", "Veículo", "CTE_VEICULO", "CNPJ_PROPRIETARIO", 1, nullptr},
    {15, "CPF do Proprietário", "prop", "CPF", "Veículo", "CTE_VEICULO", "CPF_PROPRIETARIO", 1, nullptr},
    {16, "IE do Proprietário", "prop", "IE", "Veículo", "CTE_VEICULO", "INSCRICAO_PROPRIETARIO", 1, nullptr},
    {17, "RNTRC do Proprietário", "prop", "RNTRC", "Veículo", "CTE_VEICULO", "RNTRC_PROPRIETARIO", 1, nullptr},
    {18, "Nome do Proprietário", "prop", "xNome", "Veículo", "CTE_VEICULO", "RAZAO_SOCIAL_PROPRIETARIO", 1, nullptr},
    {19, "UF do Proprietário", "prop", "UF", "Veículo", "CTE_VEICULO", "UF_PROPRIETARIO", 1, nullptr},
    {20, "CPF do Motorista", "moto", "CPF", "Motorista", "CTE_MOTORISTA", "CPF", 1, nullptr},
    {21, "Seguradora", "seg", "xSeg", "Seguro", "CTE_SEGURO", "NOME_SEGURADORA", 1, nullptr},
    {22, "Responsável pelo Seguro", "seg", "respSeg", "Seguro", "CTE_SEGURO", "RESPONSAVEL_SEGURO", 1, nullptr},
    {23, "Apólice", "seg", "nApol", "Seguro", "CTE_SEGURO", "NUMERO_APOLICE", 1, nullptr},
    {24, "Valor da Carga", "seg", "vCarga", "Seguro", "CTE_SEGURO", "VALOR_CARGA", 1, nullptr},
    {25, "Chave da NF-e", "infNFe", "chave", "Documentos", "CTE_DOCUMENTO", "NFE_CHAVE_ACESSO", 1, nullptr},
    {26, "PIN SUFRAMA", "infNFe", "PIN", "Documentos", "CTE_DOCUMENTO", "NFE_PIN", 1, nullptr},
    {27, "Série", "infNF", "serie", "Documentos", "CTE_DOCUMENTO", "SERIE", 1, nullptr},
    {28, "Número", "infNF", "nDoc", "Documentos", "CTE_DOCUMENTO", "NUMERO", 1, nullptr},
    {29, "Data de Emissão", "infNF", "dEmi", "Documentos", "CTE_DOCUMENTO", "DATA_EMISSAO", 1, nullptr},
    {30, "Base do ICMS", "infNF", "vBC", "Documentos", "CTE_DOCUMENTO", "BASE_CALCULO_ICMS", 1, nullptr},
    {31, "Valor do ICMS", "infNF", "vICMS", "Documentos", "CTE_DOCUMENTO", "VALOR_ICMS", 1, nullptr},
    {32, "Base do ICMS ST", "infNF", "vBCST", "Documentos", "CTE_DOCUMENTO", "BASE_CALCULO_ICMS_ST", 1, nullptr},
    {33, "Valor do ICMS ST", "infNF", "vST", "Documentos", "CTE_DOCUMENTO", "VALOR_ICMS_ST", 1, nullptr},
    {34, "Valor dos Produtos", "infNF", "vProd", "Documentos", "CTE_DOCUMENTO", "VALOR_TOTAL_PRODUTOS", 1, nullptr},
    {35, "Valor da Nota", "infNF", "vNF", "Documentos", "CTE_DOCUMENTO", "VALOR_TOTAL", 1, nullptr},
    {36, "CFOP da Nota", "infNF", "nCFOP", "Documentos", "CTE_DOCUMENTO", "CODIGO_NATUREZA_OPERACAO", 1, nullptr},
    {37, "Código do Município de Envio", "ide", "cMunEnv", "Local Emissão", "CTE", "EMITENTE_CIDADE_CODIGO_IBGE", 1, nullptr},
    {38, "Município de Envio", "ide", "xMunEnv", "Local Emissão", "CTE", "EMITENTE_CIDADE", 1, nullptr},
    {39, "UF de Envio", "ide", "UFEnv", "Local Emissão", "CTE", "EMITENTE_UF", 1, nullptr},
    {40, "Código do Município de Início", "ide", "cMunIni", "Local Início da Prestação", "CTE", "CIDADE_INI_CMUN", 1, nullptr},
    {41, "Município de Início", "ide", "xMunIni", "Local Início da Prestação", "CTE", "CIDADE_INI_XMUN", 1, nullptr},
    {42, "UF de Início", "ide", "UFIni", "Local Início da Prestação", "CTE", "CIDADE_INI_UF", 1, nullptr},
    {43, "Código do Município de Término", "ide", "cMunFim", "Local Final da Prestação", "CTE", "CIDADE_FIM_CMUN", 1, nullptr},
    {44, "Município de Término", "ide", "xMunFim", "Local Final da Prestação", "CTE", "CIDADE_FIM_XMUN", 1, nullptr},
    {45, "UF de Término", "ide", "UFFim", "Local Final da Prestação", "CTE", "CIDADE_FIM_UF", 1, nullptr},
    {46, "Tipo do Serviço", "ide", "tpServ", "Tipo do Serviço", "CTE", "TIPO_SERVICO", 1, nullptr},
};

// The address fields of each party: the group, its event group, the prefix of its CT-e columns
// and the codes of its street, city and rural property columns.
struct Endereco {
    const char* grupoCte;
    const char* grupoSefaz;
    const char* prefixo;
    const char* rua;
    const char* ibge;
    const char* propriedade;
};

const Endereco kEnderecos[] = {
    {"Endereço Remetente", "enderReme", "REMETENTE_", "LOGRADOURO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL"},
    {"Endereço Destinatário", "enderDest", "DESTINATARIO_", "LOGRADOURO", "CIDADE_COD_IBGE", "ID_PROPRIEDADE"},
    {"Endereço Expedidor", "enderExped", "EXPEDIDOR_", "ENDERECO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE"},
    {"Endereço Recebedor", "enderReceb", "RECEBEDOR_", "ENDERECO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL"},
    {"Endereço Tomador", "enderToma", "TOMADOR_", "LOGRADOURO", "CIDADE_CODIGO_IBGE", "ID_PROPRIEDADE_RURAL"},
};

void insereCampo(db::Connection& c, int id, const QString& descricao, const QString& grupoSefaz, const QString& campoSefaz,
                 const QString& grupoCte, const QString& tabela, const QString& coluna, int envia, const QVariant& dependencia,
                 const QVariant& tipo)
{
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.TAG_CCE_CTE (ID_TAG_CCE_CTE, DESCRICAO, GRUPO_SEFAZ, CAMPO_SEFAZ, GRUPO_CTE, TABELA_CTE, "
        "CAMPO_CTE, ENVIA_TAG_SEFAZ, EXISTE_DEPENDECIA_GRUPO_CTE, NOME_GRUPO_CTE_DEPENDENCIA, ATIVO, TIPO) "
        "VALUES (:id, :descricao, :grupo_sefaz, :campo_sefaz, :grupo_cte, :tabela, :coluna, :envia, :existe, :dependencia, 1, "
        ":tipo)"),
        {{QStringLiteral("id"), id}, {QStringLiteral("descricao"), descricao}, {QStringLiteral("grupo_sefaz"), grupoSefaz},
         {QStringLiteral("campo_sefaz"), campoSefaz}, {QStringLiteral("grupo_cte"), grupoCte},
         {QStringLiteral("tabela"), tabela}, {QStringLiteral("coluna"), coluna}, {QStringLiteral("envia"), envia},
         {QStringLiteral("existe"), dependencia.isNull() ? 0 : 1}, {QStringLiteral("dependencia"), dependencia},
         {QStringLiteral("tipo"), tipo}});
}

// The fleet's RENAVAM (as ten digits) followed by its check digit, on the register and on the
// CT-es, so that the demo's vehicles pass the public check of a corrected vehicle.
void renavamComDigito(db::Connection& c)
{
    Query q(c, QStringLiteral("SELECT CODIGO_EQUIPAMENTO, RENAVAM FROM ZORVA_FRO.EQUIPAMENTO WHERE RENAVAM IS NOT NULL"));
    q.exec();
    std::vector<std::pair<QVariant, QString>> corrigidos;
    while (q.next()) {
        const QString base = q.value(1).toString().right(10).rightJustified(10, QLatin1Char('0'));
        int soma = 0;
        int peso = 2;
        for (int i = 9; i >= 0; --i) {
            soma += base[i].digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        corrigidos.emplace_back(q.value(0), base + QString::number(soma * 10 % 11 % 10));
    }
    for (const auto& [codigo, renavam] : corrigidos)
        for (const char* tabela : {"ZORVA_FRO.EQUIPAMENTO", "ZORVA_FIS.CTE_VEICULO"})
            Query::run(c, QStringLiteral("UPDATE %1 SET RENAVAM = :renavam WHERE CODIGO_EQUIPAMENTO = :codigo")
                              .arg(QLatin1String(tabela)),
                       {{QStringLiteral("renavam"), renavam}, {QStringLiteral("codigo"), codigo}});
}

void insereCampos(db::Connection& c)
{
    for (const Campo& f : kCampos)
        insereCampo(c, f.id, QString::fromUtf8(f.descricao), QString::fromLatin1(f.grupoSefaz),
                    QString::fromLatin1(f.campoSefaz), QString::fromUtf8(f.grupoCte), QString::fromLatin1(f.tabela),
                    QString::fromLatin1(f.coluna), f.envia,
                    f.dependencia ? QVariant(QString::fromUtf8(f.dependencia)) : QVariant(),
                    f.id == 3 ? QVariant(QStringLiteral("N")) : f.id <= 2 ? QVariant(QStringLiteral("C")) : QVariant());
    int id = 100;
    for (const Endereco& e : kEnderecos) {
        const QString prefixo = QString::fromLatin1(e.prefixo);
        const std::pair<QString, const char*> campos[] = {
            {QString::fromLatin1(e.rua), "xLgr"}, {QStringLiteral("NUMERO"), "nro"}, {QStringLiteral("BAIRRO"), "xBairro"},
            {QString::fromLatin1(e.ibge), "cMun"}, {QStringLiteral("CIDADE"), "xMun"}, {QStringLiteral("CEP"), "CEP"},
            {QStringLiteral("UF"), "UF"}, {QString::fromLatin1(e.propriedade), "idPropriedade"},
            {QStringLiteral("TIPO_ENDERECO"), "tpEndereco"}};
        for (const auto& [sufixo, campoSefaz] : campos) {
            const bool interno = sufixo == QString::fromLatin1(e.propriedade) || sufixo == QLatin1String("TIPO_ENDERECO");
            insereCampo(c, id++, QString::fromUtf8(e.grupoCte) + QStringLiteral(" - ") + QString::fromLatin1(campoSefaz),
                        QString::fromLatin1(e.grupoSefaz), QString::fromLatin1(campoSefaz), QString::fromUtf8(e.grupoCte),
                        QStringLiteral("CTE"), prefixo + sufixo, interno ? 0 : 1, {}, {});
        }
    }
    for (const char* parte : {"Expedidor", "Recebedor"}) {
        const QString grupo = QString::fromLatin1(parte);
        const QString prefixo = grupo.toUpper() + QLatin1Char('_');
        const std::pair<const char*, const char*> campos[] = {{"CNPJ", "CNPJ"}, {"CPF", "CPF"}, {"INSCRICAO_ESTADUAL", "IE"},
                                                              {"FONE", "fone"}, {"RAZAO_SOCIAL", "xNome"},
                                                              {"ID_ENTIDADE", "idEntidade"}};
        for (const auto& [sufixo, campoSefaz] : campos)
            insereCampo(c, id++, grupo + QStringLiteral(" - ") + QString::fromLatin1(campoSefaz),
                        grupo == QLatin1String("Expedidor") ? QStringLiteral("exped") : QStringLiteral("receb"),
                        QString::fromLatin1(campoSefaz), grupo, QStringLiteral("CTE"), prefixo + QLatin1String(sufixo),
                        QLatin1String(sufixo) == QLatin1String("ID_ENTIDADE") ? 0 : 1, {}, {});
    }
}

} // namespace

void loadCCeDemoData(db::Connection& c)
{
    Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CTE_CCE_CONDICAO_USO = :texto"),
               {{QStringLiteral("texto"), QString::fromLatin1(kCondicaoUso)}});
    Query::run(c, QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE (USUARIO, CODIGO_EMPRESA) "
                                 "SELECT :usuario, CODIGO_EMPRESA FROM ZORVA_VEN.PARAMETROS"),
               {{QStringLiteral("usuario"), QString::fromLatin1(kDemoUser)}});
    insereCampos(c);
    renavamComDigito(c);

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
