#include "DemoModelos.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "platform/db/Query.h"
#include "platform/office/SimpleDocument.h"
#include "platform/report/Report.h"

namespace zorva::dbside {

namespace {

report::LabelItem& rotulo(report::Band& faixa, const QString& texto, double esquerda, double topo, double largura)
{
    auto& item = faixa.add<report::LabelItem>();
    item.text = texto;
    item.setGeometry(esquerda, topo, largura, 6);
    return item;
}

void campo(report::Band& faixa, const QString& nome, double esquerda, double topo, double largura)
{
    auto& item = faixa.add<report::FieldItem>(nome);
    item.dataset = QStringLiteral("CONTRATO");
    item.field = nome;
    item.setGeometry(esquerda, topo, largura, 6);
}

} // namespace

QByteArray layoutContratoDemo()
{
    report::Report contrato;
    contrato.name = QStringLiteral("Contrato de Prestação de Serviço de Transporte");
    contrato.dataset = QStringLiteral("CONTRATO");
    report::Band& titulo = contrato.titleBand();
    titulo.height = 14;
    auto& cabecalho = rotulo(titulo, QStringLiteral("CONTRATO DE PRESTAÇÃO DE SERVIÇO DE TRANSPORTE"), 0, 2, 190);
    cabecalho.font.size = 14;
    cabecalho.font.bold = true;
    cabecalho.align = report::Align::Center;
    report::Band& corpo = contrato.detail();
    corpo.height = 40;
    rotulo(corpo, QStringLiteral("Contratante:"), 0, 0, 35);
    campo(corpo, QStringLiteral("RAZAO_SOCIAL"), 36, 0, 150);
    rotulo(corpo, QStringLiteral("CNPJ:"), 0, 7, 35);
    campo(corpo, QStringLiteral("CGC"), 36, 7, 80);
    rotulo(corpo, QStringLiteral("Contratado:"), 0, 14, 35);
    campo(corpo, QStringLiteral("CONTRATADO"), 36, 14, 150);
    rotulo(corpo, QStringLiteral("Valor do frete:"), 0, 21, 35);
    campo(corpo, QStringLiteral("VALOR"), 36, 21, 60);
    rotulo(corpo, QStringLiteral("Data:"), 0, 28, 35);
    campo(corpo, QStringLiteral("DATA_CONTRATO"), 36, 28, 60);
    return contrato.saveTemplate();
}

QByteArray documentoDeclaracaoDemo()
{
    return office::simpleDocx({
        {QStringLiteral("DECLARAÇÃO DE TRANSPORTE")},
        {QStringLiteral("A "), QStringLiteral("<<RAZAO_SOCIAL>>"), QStringLiteral(", CNPJ <<C"), QStringLiteral("NPJ>>"),
         QStringLiteral(", declara que realizou o transporte do CT-e número <<NUMERO_DOCUMENTO>>,")},
        {QStringLiteral("emitido em <<DATA_EMISSAO>>, conforme as condições contratadas.")},
        {QStringLiteral("<<CIDADE>>, data da impressão.")},
    });
}

void loadModelosDemoData(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA.GRUPO_DOCUMENTO_PASTA"),
              {{QStringLiteral("ID_GRUPO_DOCUMENTO_PASTA"), 1}, {QStringLiteral("ID_GRUPO_DOCUMENTO"), 1},
               {QStringLiteral("DESCRICAO"), QStringLiteral("Documentos do transporte")}});
    insertRow(c, QStringLiteral("ZORVA.GRUPO_DOCUMENTO_USUARIO"),
              {{QStringLiteral("ID_GRUPO_DOCUMENTO"), 1}, {QStringLiteral("USUARIO"), QLatin1String(kDemoUser)}});

    insertRow(c, QStringLiteral("ZORVA.MODELO_DOCUMENTO"),
              {{QStringLiteral("ID_MODELO_DOCUMENTO"), kModeloContratoDemo},
               {QStringLiteral("DESCRICAO"), QStringLiteral("Contrato de Prestação de Serviço de Transporte")},
               {QStringLiteral("TIPO"), QStringLiteral("R")},
               {QStringLiteral("MODELO"), layoutContratoDemo()},
               {QStringLiteral("ID_GRUPO_DOCUMENTO_PASTA"), 1}});
    insertRow(c, QStringLiteral("ZORVA.MODELO_DOCUMENTO_QUERY"),
              {{QStringLiteral("ID_MODELO_DOCUMENTO_QUERY"), 1}, {QStringLiteral("ID_MODELO_DOCUMENTO"), kModeloContratoDemo},
               {QStringLiteral("NOME"), QStringLiteral("CONTRATO")},
               {QStringLiteral("COMANDO_SQL"),
                QStringLiteral("SELECT E.RAZAO_SOCIAL, E.CGC, :CONTRATADO CONTRATADO, :VALOR VALOR,\n"
                               "       TO_CHAR(:DATA_CONTRATO, 'DD/MM/YYYY') DATA_CONTRATO\n"
                               "  FROM ZORVA_FIS.EMPRESA E\n"
                               " WHERE E.CODIGO_EMPRESA = (SELECT MIN(CODIGO_EMPRESA) FROM ZORVA_FIS.EMPRESA)")}});
    const auto parametro = [&](int id, int modelo, const char* nome, const char* label, const QString& tipo,
                               const QVariant& padrao, int tamanho, int ordem, int interno) {
        insertRow(c, QStringLiteral("ZORVA.MODELO_DOCUMENTO_PARAMETRO"),
                  {{QStringLiteral("ID_MODELO_DOCUMENTO_PARAMETRO"), id}, {QStringLiteral("ID_MODELO_DOCUMENTO"), modelo},
                   {QStringLiteral("NOME"), QLatin1String(nome)}, {QStringLiteral("LABEL"), QString::fromUtf8(label)},
                   {QStringLiteral("TIPO"), tipo}, {QStringLiteral("VALOR_DEFAULT"), padrao},
                   {QStringLiteral("TAMANHO"), tamanho}, {QStringLiteral("ORDEM"), ordem},
                   {QStringLiteral("PESQUISA_DESCRICAO"), 0}, {QStringLiteral("PARAMETRO_INTERNO"), interno}});
    };
    parametro(1, kModeloContratoDemo, "CONTRATADO", "Contratado", QStringLiteral("Caracter"), QString(), 250, 1, 0);
    parametro(2, kModeloContratoDemo, "VALOR", "Valor do frete", QStringLiteral("Numérico"), QStringLiteral("0"), 100, 2, 0);
    parametro(3, kModeloContratoDemo, "DATA_CONTRATO", "Data", QStringLiteral("Data"), QVariant(), 100, 3, 0);

    // Both declarations read the same fields of the CT-es they are printed for.
    const auto declaracao = [&](int modelo, const QString& descricao, const QString& arquivo, const QString& nome,
                                const QString& ctes) {
        insertRow(c, QStringLiteral("ZORVA.MODELO_DOCUMENTO"),
                  {{QStringLiteral("ID_MODELO_DOCUMENTO"), modelo}, {QStringLiteral("DESCRICAO"), descricao},
                   {QStringLiteral("TIPO"), QStringLiteral("D")}, {QStringLiteral("MODELO"), documentoDeclaracaoDemo()},
                   {QStringLiteral("NOME_ARQUIVO"), arquivo}, {QStringLiteral("ID_GRUPO_DOCUMENTO_PASTA"), 1}});
        insertRow(c, QStringLiteral("ZORVA.MODELO_DOCUMENTO_QUERY"),
                  {{QStringLiteral("ID_MODELO_DOCUMENTO_QUERY"), modelo}, {QStringLiteral("ID_MODELO_DOCUMENTO"), modelo},
                   {QStringLiteral("NOME"), nome},
                   {QStringLiteral("COMANDO_SQL"),
                    QStringLiteral("SELECT E.RAZAO_SOCIAL, E.CGC CNPJ, C.NUMERO_DOCUMENTO,\n"
                                   "       TO_CHAR(C.DATA_EMISSAO, 'DD/MM/YYYY') DATA_EMISSAO, C.EMITENTE_CIDADE CIDADE\n"
                                   "  FROM ZORVA_FIS.CTE C, ZORVA_FIS.EMPRESA E\n"
                                   " WHERE E.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
                                   "   AND ") + ctes + QStringLiteral("\n ORDER BY C.NUMERO_DOCUMENTO")}});
    };
    // The CT-e numbers typed in the list parameter (order 1) come through the key list.
    declaracao(kModeloDeclaracaoDemo, QStringLiteral("Declaração de Transporte"), QStringLiteral("declaracao.docx"),
               QStringLiteral("DECLARACAO"),
               QStringLiteral("C.NUMERO_DOCUMENTO IN (SELECT TO_NUMBER(CARACTER) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 7730001)"));
    // The declaration that goes with each CT-e of the companion documents: its CT-e in key 17,
    // required by every payer of the demo CT-es.
    declaracao(kModeloDeclaracaoCteDemo, QStringLiteral("Declaração do Tomador"), QStringLiteral("declaracao_tomador.docx"),
               QStringLiteral("DECLARACAO_CTE"),
               QStringLiteral("C.ID_CTE IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 17)"));
    db::Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_VEN.DOCUMENTOS_TRANSPORTADORA (CODIGO_EMPRESA, ID_ENTIDADE, ID_MODELO_DOCUMENTO)\n"
        "SELECT DISTINCT CODIGO_EMPRESA, TOMADOR, :modelo FROM (\n"
        "  SELECT CODIGO_EMPRESA, DECODE(TOMADOR_PAPEL, 0, REMETENTE_ID_ENTIDADE, 1, EXPEDIDOR_ID_ENTIDADE,\n"
        "                                2, RECEBEDOR_ID_ENTIDADE, 3, DESTINATARIO_ID_ENTIDADE, 4, TOMADOR_ID_ENTIDADE) TOMADOR\n"
        "    FROM ZORVA_FIS.CTE)\n"
        " WHERE CODIGO_EMPRESA IS NOT NULL AND TOMADOR IS NOT NULL"),
        {{QStringLiteral("modelo"), kModeloDeclaracaoCteDemo}});
    parametro(5, kModeloDeclaracaoDemo, "NUMEROS", "Números CT-e", QStringLiteral("Lista de Valores"), QVariant(), 150, 1, 0);
}

} // namespace zorva::dbside
