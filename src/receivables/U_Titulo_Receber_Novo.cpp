#include "U_Titulo_Receber_Novo.h"

#include "U_Relatorio_Titulo_Receber.h"
#include "U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"

#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QHBoxLayout>
#include <QStringConverter>
#include <QTextStream>
#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Receber_Novo* F_Titulo_Receber_Novo = nullptr;

namespace {

// The titles of the companies the user may use, with the names and values the list and the
// editor show. Optional conditions stand as fragments (switched by the before-open handler),
// "==" being the operator chosen for the search field.
const QStringList kSqlTitulos = {
    QStringLiteral("SELECT /*PRG #4049*/ TITULO_RECEBER.*, TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER CHAVE,"),
    QStringLiteral("       ESPECIE_TITULO.CODIGO_ESPECIE, ESPECIE_TITULO.DESCRICAO DESCRICAO_ESPECIE_TITULO,"),
    QStringLiteral("       CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA, CLIENTE.CIDADE CIDADE_CLIENTE,"),
    QStringLiteral("       CLIENTE.CGC, CLIENTE.ID_ENTIDADE,"),
    QStringLiteral("       CASE WHEN TITULO_RECEBER.CODIGO_CLIENTE IS NULL THEN EMPENHO.DESCRICAO"),
    QStringLiteral("            ELSE CLIENTE.RAZAO_SOCIAL END DESCRICAO_TITULO,"),
    QStringLiteral("       EMITENTE.RAZAO_SOCIAL EMITENTE, REPRESENTANTE.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,"),
    QStringLiteral("       EMPENHO.DESCRICAO DESCRICAO_EMPENHO, OBJETO.DESCRICAO DESCRICAO_OBJETO_CUSTO,"),
    QStringLiteral("       EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EMPRESA.CGC CGC_EMPRESA,"),
    QStringLiteral("       EMPRESA.ENDERECO ENDERECO_EMPRESA, EMPRESA.CEP CEP_EMPRESA, EMPRESA.UF UF_EMPRESA,"),
    QStringLiteral("       EMPRESA.CIDADE CIDADE_EMPRESA, LOCAL.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM,"),
    QStringLiteral("       COBRANCA.TIPO TIPO_COBRANCA, COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,"),
    QStringLiteral("       INDICE.DESCRICAO DESCRICAO_INDICE, INDICE.CIFRA,"),
    QStringLiteral("       (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I, ZORVA.CONFIG_ZORVA CFG"),
    QStringLiteral("         WHERE I.CODIGO_INDICE = CFG.MOEDA_NACIONAL) CIFRA_MOEDA_NACIONAL,"),
    QStringLiteral("       BANCO.NOME NOME_BANCO, CONTA.NUMERO_CONTA, CONTA.NOME NOME_CONTA_CORRENTE,"),
    QStringLiteral("       CORRESP.NOME NOME_BANCO_CORRESPONDENTE, CONTA_CORRES.NUMERO_CONTA NUMERO_CONTA_CORRES,"),
    QStringLiteral("       CONTA_CORRES.NOME NOME_CONTA_CORRES, NOTA.NOTA_SAIDA, NOTA.ESPECIE_NOTA, NOTA.SERIE_NOTA,"),
    QStringLiteral("       ORIGEM_DOC.NUMERO_DOCUMENTO,"),
    QStringLiteral("       NVL(TITULO_RECEBER.VALOR, 0) - NVL(TITULO_RECEBER.VALOR_RECEBIDO, 0) VALOR_LIQUIDO,"),
    QStringLiteral("       TITULO_RECEBER.VALOR VALOR_CONVERTIDO, TITULO_RECEBER.VALOR VALOR_TOTAL_CONVERTIDO,"),
    QStringLiteral("       0 VALOR_CANCELADO,"),
    QStringLiteral("       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) VALOR_ATUALIZADO,"),
    QStringLiteral("       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO,"),
    QStringLiteral("       NVL(TITULO_RECEBER.VALOR_RECEBIDO, 0) VALOR_RECEBIDO_GRID,"),
    QStringLiteral("       1 VALOR_CAMBIO, 1 COTACAO_HOJE, '' COTACAO_DIA, '' COTACAO_EMISSAO,"),
    QStringLiteral("       DECODE(TITULO_RECEBER.SITUACAO_APROVACAO, 'P', 'Pendente', 'N', 'Aguardando Aprovação',"),
    QStringLiteral("              'R', 'Reprovado', 'Aprovado') DESCRICAO_SITUACAO_APROVACAO,"),
    QStringLiteral("       NVL(TITULO_RECEBER.SITUACAO_APROVACAO, 'A') SITUACAO_APROVA,"),
    QStringLiteral("       CASE WHEN TITULO_RECEBER.SITUACAO_APROVACAO IS NULL THEN TITULO_RECEBER.DATA_CRIACAO"),
    QStringLiteral("            WHEN TITULO_RECEBER.SITUACAO_APROVACAO = 'P' THEN NULL"),
    QStringLiteral("            ELSE TITULO_RECEBER.DATA_APROVACAO END DATA_APROVA,"),
    QStringLiteral("       CASE WHEN TITULO_RECEBER.SITUACAO_APROVACAO IS NULL THEN TITULO_RECEBER.USUARIO_CRIACAO"),
    QStringLiteral("            WHEN TITULO_RECEBER.SITUACAO_APROVACAO = 'P' THEN NULL"),
    QStringLiteral("            ELSE TITULO_RECEBER.USUARIO_APROVACAO END USUARIO_APROVA,"),
    QStringLiteral("       NVL(TITULO_RECEBER.RETORNADO_CARTEIRA_COBRANC, 0) RETORNADO_CARTEIRA_COBRANC_,"),
    QStringLiteral("       :empresa P_EMPRESA, :chave P_CHAVE, :aberto P_ABERTO, :liquidado P_LIQUIDADO,"),
    QStringLiteral("       :vencido P_VENCIDO, :hoje P_HOJE, :usuario P_USUARIO"),
    QStringLiteral("  FROM ZORVA_FIN.TITULO_RECEBER TITULO_RECEBER"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO ESPECIE_TITULO"),
    QStringLiteral("    ON ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO = TITULO_RECEBER.SEQUENCIAL_ESPECIE_TITULO"),
    QStringLiteral("  LEFT JOIN (SELECT C.CODIGO_CLIENTE, C.ID_ENTIDADE, E.NOME RAZAO_SOCIAL, E.FANTASIA NOME_FANTAZIA,"),
    QStringLiteral("                    E.CIDADE, E.CPF_CNPJ CGC"),
    QStringLiteral("               FROM ZORVA_FIN.CLIENTE C JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE) CLIENTE"),
    QStringLiteral("    ON CLIENTE.CODIGO_CLIENTE = TITULO_RECEBER.CODIGO_CLIENTE"),
    QStringLiteral("  LEFT JOIN (SELECT C.CODIGO_CLIENTE, E.NOME RAZAO_SOCIAL"),
    QStringLiteral("               FROM ZORVA_FIN.CLIENTE C JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE) EMITENTE"),
    QStringLiteral("    ON EMITENTE.CODIGO_CLIENTE = TITULO_RECEBER.CODIGO_CLIENTE_EMITENTE"),
    QStringLiteral("  LEFT JOIN (SELECT R.CODIGO_REPRESENTANTE, E.NOME RAZAO_SOCIAL"),
    QStringLiteral("               FROM ZORVA_FIN.REPRESENTANTE R JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE)"),
    QStringLiteral("       REPRESENTANTE ON REPRESENTANTE.CODIGO_REPRESENTANTE = TITULO_RECEBER.CODIGO_REPRESENTANTE"),
    QStringLiteral("  LEFT JOIN ZORVA_GER.EMPENHO EMPENHO ON EMPENHO.CODIGO_EMPENHO = TITULO_RECEBER.CODIGO_EMPENHO"),
    QStringLiteral("  LEFT JOIN ZORVA_GER.OBJETO_CUSTO OBJETO ON OBJETO.CODIGO_OBJETO_CUSTO = TITULO_RECEBER.CODIGO_OBJETO_CUSTO"),
    QStringLiteral("  LEFT JOIN ZORVA_FIS.EMPRESA EMPRESA ON EMPRESA.CODIGO_EMPRESA = TITULO_RECEBER.CODIGO_EMPRESA"),
    QStringLiteral("  LEFT JOIN ZORVA_FIS.EMPRESA LOCAL ON LOCAL.CODIGO_EMPRESA = TITULO_RECEBER.CODIGO_EMPRESA_LOCAL"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA COBRANCA ON COBRANCA.CODIGO_ESPECIE = TITULO_RECEBER.ID_ESPECIE_COBRANCA"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.INDICE INDICE ON INDICE.CODIGO_INDICE = TITULO_RECEBER.CODIGO_INDICE"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.BANCO BANCO ON BANCO.CODIGO_BANCO = TITULO_RECEBER.CODIGO_BANCO"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CONTA"),
    QStringLiteral("    ON CONTA.SEQUENCIAL_CONTA_CORRENTE = TITULO_RECEBER.SEQUENCIAL_CONTA_CORRENTE"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.BANCO CORRESP ON CORRESP.CODIGO_BANCO = TITULO_RECEBER.BANCO_CORRESPONDENTE"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CONTA_CORRES"),
    QStringLiteral("    ON CONTA_CORRES.SEQUENCIAL_CONTA_CORRENTE = TITULO_RECEBER.SEQ_CONTA_CORRESPONDENTE"),
    // The title's outgoing note: its number, species and series.
    QStringLiteral("  LEFT JOIN (SELECT R.SEQUENCIAL_TITULO_RECEBER, MIN(N.NOTA_SAIDA) NOTA_SAIDA,"),
    QStringLiteral("                    MIN(NF.ESPECIE) ESPECIE_NOTA, MIN(NVL(N.SERIE, NF.SERIE)) SERIE_NOTA"),
    QStringLiteral("               FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R"),
    QStringLiteral("               JOIN ZORVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA = R.SEQUENCIAL_NOTA"),
    QStringLiteral("               LEFT JOIN ZORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"),
    QStringLiteral("              GROUP BY R.SEQUENCIAL_TITULO_RECEBER) NOTA"),
    QStringLiteral("    ON NOTA.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER"),
    QStringLiteral("  LEFT JOIN (SELECT SEQUENCIAL_TITULO_RECEBER, MIN(NUMERO_DOCUMENTO) NUMERO_DOCUMENTO"),
    QStringLiteral("               FROM ZORVA_FIN.V_RELACIONAMENTO_TITULO_RECEB GROUP BY SEQUENCIAL_TITULO_RECEBER) ORIGEM_DOC"),
    QStringLiteral("    ON ORIGEM_DOC.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER"),
    QStringLiteral(" WHERE ZORVA.PERMISSAO_EMPRESA(TITULO_RECEBER.CODIGO_EMPRESA) = 1"),
    QStringLiteral("/*CRITERIO-00(R) AND TITULO_RECEBER.NUMERO_TITULO == ::NUMERO_TITULO CRITERIO-00(R)*/"),
    QStringLiteral("/*CRITERIO-01(R) AND TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER == ::CHAVE CRITERIO-01(R)*/"),
    QStringLiteral("/*CRITERIO-02(R) AND ESPECIE_TITULO.CODIGO_ESPECIE == ::CODIGO_ESPECIE CRITERIO-02(R)*/"),
    QStringLiteral("/*CRITERIO-03(R) AND TITULO_RECEBER.NUMERO_TITULO_BANCO == ::NUMERO_TITULO_BANCO CRITERIO-03(R)*/"),
    QStringLiteral("/*CRITERIO-04(R) AND CLIENTE.RAZAO_SOCIAL == ::FAVORECIDO CRITERIO-04(R)*/"),
    QStringLiteral("/*CRITERIO-05(R) AND CLIENTE.NOME_FANTAZIA == ::NOME_FANTAZIA CRITERIO-05(R)*/"),
    QStringLiteral("/*CRITERIO-06(R) AND NOTA.NOTA_SAIDA == ::nota_saida CRITERIO-06(R)*/"),
    QStringLiteral("/*CRITERIO-07(R) AND TRUNC(TITULO_RECEBER.DATA_EMISSAO) == ::DATA_EMISSAO CRITERIO-07(R)*/"),
    QStringLiteral("/*CRITERIO-08(R) AND TRUNC(TITULO_RECEBER.DATA_VENCIMENTO) == ::DATA_VENCIMENTO CRITERIO-08(R)*/"),
    QStringLiteral("/*CRITERIO-09(R) AND TRUNC(TITULO_RECEBER.DATA_VENCIMENTO_ORIGINAL) == ::DATA_VENCIMENTO_ORIGINAL CRITERIO-09(R)*/"),
    QStringLiteral("/*CRITERIO-10(R) AND TRUNC(TITULO_RECEBER.DATA_BAIXA) == ::DATA_BAIXA CRITERIO-10(R)*/"),
    QStringLiteral("/*CRITERIO-11(R) AND TITULO_RECEBER.VALOR == ::VALOR CRITERIO-11(R)*/"),
    QStringLiteral("/*CRITERIO-12(R) AND REPRESENTANTE.RAZAO_SOCIAL == ::AGENTE CRITERIO-12(R)*/"),
    QStringLiteral("/*CRITERIO-13(R) AND EMPENHO.DESCRICAO == ::EMPENHO CRITERIO-13(R)*/"),
    QStringLiteral("/*CRITERIO-14(R) AND TITULO_RECEBER.SEQUENCIAL_BORDERO == ::BORDERO CRITERIO-14(R)*/"),
    QStringLiteral("/*CRITERIO-15(R) AND TITULO_RECEBER.CODIGO_CLIENTE == ::CODIGO_CLIENTE CRITERIO-15(R)*/"),
    // Invoices and sales orders come from the export screens, which this installation has not:
    // no title holds either.
    QStringLiteral("/*CRITERIO-16(R) AND NULL == ::NUMERO_INVOICE CRITERIO-16(R)*/"),
    QStringLiteral("/*CRITERIO-17(R) AND NULL == ::NUMERO_ORDEM_VENDA CRITERIO-17(R)*/"),
    QStringLiteral("/*CRITERIO-A(R) AND TITULO_RECEBER.DATA_BAIXA IS NULL CRITERIO-A(R)*/"),
    QStringLiteral("/*CRITERIO-B(R) AND TITULO_RECEBER.DATA_VENCIMENTO >= ::HOJE CRITERIO-B(R)*/"),
    QStringLiteral("/*CRITERIO-C(R) AND TITULO_RECEBER.DATA_VENCIMENTO < ::HOJE CRITERIO-C(R)*/"),
    QStringLiteral("/*CRITERIO-D(R) AND TITULO_RECEBER.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') CRITERIO-D(R)*/"),
    QStringLiteral("/*CRITERIO-U(R) AND TITULO_RECEBER.USUARIO_CRIACAO = ::USUARIO CRITERIO-U(R)*/"),
    QStringLiteral("/*CRITERIO-E(R) AND TITULO_RECEBER.CODIGO_EMPRESA = ::EMPRESA CRITERIO-E(R)*/"),
    QStringLiteral("/*CRITERIO-F(R) AND (TITULO_RECEBER.DATA_VENCIMENTO >= ::HOJE OR TITULO_RECEBER.DATA_BAIXA IS NOT NULL) CRITERIO-F(R)*/"),
    // The key is never null: "NULLS FIRST" orders as the default would, and lets the database read
    // the titles in the order of their due-date index instead of sorting them all.
    QStringLiteral(" ORDER BY TITULO_RECEBER.DATA_VENCIMENTO, TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER NULLS FIRST"),
};

const QStringList kCamposPesquisa = {
    QStringLiteral("Numero Titulo"), QStringLiteral("Chave"), QStringLiteral("Codigo Especie"),
    QStringLiteral("Numero Titulo Banco"), QStringLiteral("Favorecido"), QStringLiteral("Nome Fantasia Cliente"),
    QStringLiteral("Nota Saida"), QStringLiteral("Data Emissao"), QStringLiteral("Data Vencimento"),
    QStringLiteral("Vencimento Original"), QStringLiteral("Data Baixa"), QStringLiteral("Valor"),
    QStringLiteral("Agente"), QStringLiteral("Conta Contabil - Empenho"), QStringLiteral("Borderô"),
    QStringLiteral("Código Cliente"), QStringLiteral("Invoice"), QStringLiteral("Ordem Venda")};

// The parameter of each search field's fragment, in the fields' order.
const char* const kParametrosPesquisa[] = {"NUMERO_TITULO", "CHAVE", "CODIGO_ESPECIE", "NUMERO_TITULO_BANCO",
                                           "FAVORECIDO", "NOME_FANTAZIA", "nota_saida", "DATA_EMISSAO",
                                           "DATA_VENCIMENTO", "DATA_VENCIMENTO_ORIGINAL", "DATA_BAIXA", "VALOR",
                                           "AGENTE", "EMPENHO", "BORDERO", "CODIGO_CLIENTE", "NUMERO_INVOICE",
                                           "NUMERO_ORDEM_VENDA"};

enum class TipoPesquisa { Texto, Numero, NumeroOuZero, Data };

TipoPesquisa tipoPesquisa(int campo)
{
    switch (campo) {
    case 1: case 6: case 11:
        return TipoPesquisa::Numero;
    case 14: case 17:
        return TipoPesquisa::NumeroOuZero;
    case 7: case 8: case 9: case 10:
        return TipoPesquisa::Data;
    default:
        return TipoPesquisa::Texto;
    }
}

const QStringList kOperadores = {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                 QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                                 QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};

QStringList fragmentosTodos()
{
    QStringList nomes;
    for (int i = 0; i < kCamposPesquisa.size(); ++i)
        nomes << QStringLiteral("CRITERIO-%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const char* letra : {"A", "B", "C", "D", "U", "E", "F"})
        nomes << QStringLiteral("CRITERIO-") + QLatin1String(letra);
    return nomes;
}

QStringList fragmentosDaSituacao(const QString& aberto, const QString& liquidado, const QString& vencido)
{
    const bool a = aberto == QLatin1String("S"), l = liquidado == QLatin1String("S"), v = vencido == QLatin1String("S");
    if (a && !l && !v)
        return {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B")};
    if (a && l && !v)
        return {QStringLiteral("CRITERIO-F")};
    if (a && !l && v)
        return {QStringLiteral("CRITERIO-A")};
    if (!a && l && !v)
        return {QStringLiteral("CRITERIO-D")};
    if (!a && l && v)
        return {QStringLiteral("CRITERIO-C")};
    if (!a && !l && v)
        return {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-C")};
    return {};
}

const QString kSqlEmpresas = QStringLiteral(
    "SELECT /*PRG #4049*/ 0 CODIGO_EMPRESA, '<Todas>' RAZAO_SOCIAL, ' ' ORDEM FROM DUAL\n"
    "UNION ALL\n"
    "SELECT CODIGO_EMPRESA, '(' || CODIGO_EMPRESA || ') ' || RAZAO_SOCIAL, RAZAO_SOCIAL\n"
    "  FROM ZORVA_FIS.EMPRESA WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
    " ORDER BY 3");

const QString kSqlInsert = QStringLiteral(
    "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA,\n"
    "  CODIGO_EMPRESA_LOCAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_CLIENTE, CODIGO_CLIENTE_EMITENTE, CODIGO_REPRESENTANTE,\n"
    "  CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE,\n"
    "  BANCO_CORRESPONDENTE, SEQ_CONTA_CORRESPONDENTE, CODIGO_INDICE, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL,\n"
    "  DATA_VENCIMENTO, DATA_DESCONTO, DATA_LUCRO_PERDA, VALOR, MULTA, MORA_DIARIA, DESCONTO, DESPESAS,\n"
    "  VALOR_RECEBIDO, COMISSAO, VALOR_LUCRO_PERDA, TERMO_RESPONSABILIDADE, NUMERO_COBRANCA, ABATIMENTO, ORIGEM,\n"
    "  MANUAL, DATA_BAIXA, USUARIO_BAIXA, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_TITULO_ANTERIOR,\n"
    "  USUARIO_REABERTURA, DATA_REABERTURA, SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA,\n"
    "  SEQUENCIAL_BORDERO, SEQUENCIAL_AD, NUMERO_RECNO_DATAFLEX, JUSTIFICATIVA, DATA_COMISSAO, OBSERVACAO,\n"
    "  CODIGO_INDICE_LUCRO_PERDA, DATA_FECHAMENTO_CAMBIO, VALOR_FECHAMENTO_CAMBIO, ID_CONTRATO, SEQUENCIAL_ROMANEIO)\n"
    "VALUES (:CHAVE, :NUMERO_TITULO, :CODIGO_EMPRESA,\n"
    "  :CODIGO_EMPRESA_LOCAL, :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_CLIENTE, :CODIGO_CLIENTE_EMITENTE, :CODIGO_REPRESENTANTE,\n"
    "  :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO, :ID_ESPECIE_COBRANCA, :CODIGO_BANCO, :SEQUENCIAL_CONTA_CORRENTE,\n"
    "  :BANCO_CORRESPONDENTE, :SEQ_CONTA_CORRESPONDENTE, :CODIGO_INDICE, TRUNC(:DATA_EMISSAO), TRUNC(:DATA_VENCIMENTO_ORIGINAL),\n"
    "  TRUNC(:DATA_VENCIMENTO), TRUNC(:DATA_DESCONTO), TRUNC(:DATA_LUCRO_PERDA), NVL(:VALOR, 0), NVL(:MULTA, 0),\n"
    "  NVL(:MORA_DIARIA, 0), NVL(:DESCONTO, 0), NVL(:DESPESAS, 0), NVL(:VALOR_RECEBIDO, 0), NVL(:COMISSAO, 0),\n"
    "  NVL(:VALOR_LUCRO_PERDA, 0), NVL(:TERMO_RESPONSABILIDADE, 0), NVL(:NUMERO_COBRANCA, 0), NVL(:ABATIMENTO, 0), :ORIGEM,\n"
    "  DECODE(:ORIGEM, 'D', 1, 0), :DATA_BAIXA, :USUARIO_BAIXA, :CODIGO_TIPO_BAIXA, :CODIGO_REPRESENTANTE_BAIXA,\n"
    "  :SEQUENCIAL_TITULO_ANTERIOR, :USUARIO_REABERTURA, :DATA_REABERTURA, :SEQUENCIAL_COBRANCA, :SEQUENCIAL_NOTA_SAIDA,\n"
    "  :SEQUENCIAL_TRANSPORTADORA, :SEQUENCIAL_BORDERO, :SEQUENCIAL_AD, :NUMERO_RECNO_DATAFLEX, :JUSTIFICATIVA,\n"
    "  :DATA_COMISSAO, :OBSERVACAO, :CODIGO_INDICE_LUCRO_PERDA, :DATA_FECHAMENTO_CAMBIO, NVL(:VALOR_FECHAMENTO_CAMBIO, 0),\n"
    "  :ID_CONTRATO, :SEQUENCIAL_ROMANEIO)");

const QString kSqlModify = QStringLiteral(
    "UPDATE ZORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO = :NUMERO_TITULO, CODIGO_EMPRESA = :CODIGO_EMPRESA,\n"
    "  CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,\n"
    "  CODIGO_CLIENTE = :CODIGO_CLIENTE, CODIGO_CLIENTE_EMITENTE = :CODIGO_CLIENTE_EMITENTE,\n"
    "  CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, CODIGO_EMPENHO = :CODIGO_EMPENHO,\n"
    "  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,\n"
    "  CODIGO_BANCO = :CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE,\n"
    "  BANCO_CORRESPONDENTE = :BANCO_CORRESPONDENTE, SEQ_CONTA_CORRESPONDENTE = :SEQ_CONTA_CORRESPONDENTE,\n"
    "  CODIGO_INDICE = :CODIGO_INDICE, DATA_EMISSAO = TRUNC(:DATA_EMISSAO),\n"
    "  DATA_VENCIMENTO_ORIGINAL = TRUNC(:DATA_VENCIMENTO_ORIGINAL), DATA_VENCIMENTO = TRUNC(:DATA_VENCIMENTO),\n"
    "  DATA_DESCONTO = TRUNC(:DATA_DESCONTO), DATA_LUCRO_PERDA = TRUNC(:DATA_LUCRO_PERDA), VALOR = NVL(:VALOR, 0),\n"
    "  MULTA = NVL(:MULTA, 0), MORA_DIARIA = NVL(:MORA_DIARIA, 0), DESCONTO = NVL(:DESCONTO, 0),\n"
    "  DESPESAS = NVL(:DESPESAS, 0), VALOR_RECEBIDO = NVL(:VALOR_RECEBIDO, 0), COMISSAO = NVL(:COMISSAO, 0),\n"
    "  VALOR_LUCRO_PERDA = NVL(:VALOR_LUCRO_PERDA, 0), TERMO_RESPONSABILIDADE = NVL(:TERMO_RESPONSABILIDADE, 0),\n"
    "  NUMERO_COBRANCA = NVL(:NUMERO_COBRANCA, 0), ORIGEM = :ORIGEM, USUARIO_BAIXA = :USUARIO_BAIXA,\n"
    "  CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE_BAIXA = :CODIGO_REPRESENTANTE_BAIXA,\n"
    "  SEQUENCIAL_TITULO_ANTERIOR = :SEQUENCIAL_TITULO_ANTERIOR, USUARIO_REABERTURA = :USUARIO_REABERTURA,\n"
    "  DATA_REABERTURA = :DATA_REABERTURA, SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA,\n"
    "  SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA,\n"
    "  SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO, SEQUENCIAL_AD = :SEQUENCIAL_AD,\n"
    "  NUMERO_RECNO_DATAFLEX = :NUMERO_RECNO_DATAFLEX, JUSTIFICATIVA = :JUSTIFICATIVA,\n"
    "  DATA_COMISSAO = :DATA_COMISSAO, OBSERVACAO = :OBSERVACAO,\n"
    "  CODIGO_INDICE_LUCRO_PERDA = :CODIGO_INDICE_LUCRO_PERDA, DATA_FECHAMENTO_CAMBIO = :DATA_FECHAMENTO_CAMBIO,\n"
    "  VALOR_FECHAMENTO_CAMBIO = NVL(:VALOR_FECHAMENTO_CAMBIO, 0)\n"
    " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER");

const QString kSqlDelete = QStringLiteral(
    "DELETE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER");

// Update-else-insert of the CT-e's link: each save keeps one row for the pair.
const QString kSqlAtualizaVinculo = QStringLiteral(
    "UPDATE /*PRG #4049*/ ZORVA_FIS.CTE_TITULO_RECEBER SET SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    " WHERE ID_CTE = :id_cte AND SEQUENCIAL_TITULO_RECEBER = :titulo");
const QString kSqlInsereVinculo = QStringLiteral(
    "INSERT /*PRG #4049*/ INTO ZORVA_FIS.CTE_TITULO_RECEBER (ID_CTE_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, ID_CTE)\n"
    "VALUES (ZORVA_FIS.SQ_CTE_TITULO_RECEBER.NEXTVAL, :titulo, :id_cte)");

const QString kSqlContaGrupo = QStringLiteral(
    "SELECT /*PRG #4049*/ COUNT(*) FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.GRUPO_EMPENHO G\n"
    "    ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
    " WHERE E.CODIGO_EMPENHO = :conta AND G.TIPO IN ('R', 'I')");

// The ledger account of the title's company (or of a company of which it is a branch): its cost
// centre flag and how many cost objects its apportionment lists.
const QString kSqlContaContabil = QStringLiteral(
    "SELECT /*PRG #4049*/ C.CONTA, C.CODIGO_EMPRESA, NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,\n"
    "       (SELECT COUNT(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O\n"
    "         WHERE O.CONTA = C.CONTA AND O.CODIGO_EMPRESA = C.CODIGO_EMPRESA) POSSUI_OBJETO_CUSTO\n"
    "  FROM ZORVA_FIS.CONTA_CONTABIL C\n"
    " WHERE C.CONTA = :conta\n"
    "   AND (C.CODIGO_EMPRESA = :empresa\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
    " ORDER BY DECODE(C.CODIGO_EMPRESA, :empresa, 0, 1)");

const QString kSqlObjetoPermitido = QStringLiteral(
    "SELECT /*PRG #4049*/ COUNT(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O JOIN ZORVA_GER.OBJETO_CUSTO OC\n"
    "    ON OC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
    " WHERE O.CONTA = :conta AND O.CODIGO_EMPRESA = :empresa AND O.CODIGO_OBJETO_CUSTO = :objeto AND OC.ATIVO = 1");

const QString kSqlContaFinanceira = QStringLiteral(
    "SELECT /*PRG #4049*/ COUNT(*) FROM ZORVA_GER.EMPENHO E JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO\n"
    " WHERE E.CODIGO_EMPENHO = :conta AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
    "   AND (C.CODIGO_EMPRESA = :empresa\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
    "   AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0");

const QString kSqlAdiantamento = QStringLiteral(
    "SELECT /*PRG #4049*/ A.ID_ADIANTAMENTO_FORNECEDOR, NVL(A.VALOR, 0) VALOR_ADIANTAMENTO, NVL(A.VALOR_PAGO, 0) VALOR_PAGO,\n"
    "       A.DATA_CRIACAO,\n"
    "       NVL((SELECT SUM(T.VALOR) FROM ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO O JOIN ZORVA_FIN.TITULO_RECEBER T\n"
    "                ON T.SEQUENCIAL_TITULO_RECEBER = O.SEQUENCIAL_TITULO_RECEBER\n"
    "             WHERE O.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR\n"
    "               AND O.SEQUENCIAL_TITULO_RECEBER <> :titulo), 0) VALOR_OUTROS\n"
    "  FROM ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO R JOIN ZORVA_FIN.ADIANTAMENTO_FORNECEDOR A\n"
    "    ON A.ID_ADIANTAMENTO_FORNECEDOR = R.ID_ADIANTAMENTO_FORNECEDOR\n"
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo");

const QString kClienteInativo = QStringLiteral(
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const QString kEmitenteInativo = QStringLiteral(
    "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const QString kAgenteInativo = QStringLiteral(
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");

bool vazio(const db::Field& campo)
{
    return campo.IsNull() || campo.AsString().trimmed().isEmpty();
}

double numero(const db::Field& campo)
{
    return campo.IsNull() ? 0 : campo.AsFloat();
}

db::Field& campo(db::Dataset& d, const char* nome)
{
    return d.FieldByName(QLatin1String(nome));
}

[[noreturn]] void recusa(const QString& texto, ui::TMsgDlgType tipo)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    throw ui::Abort();
}

QVariant valorConsulta(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    return db::Query::scalar(*db::Connection::byName(QStringLiteral("Data_Base")), sql, parametros);
}

QDateTime hojeEstacao()
{
    return QDateTime(ui::Now().date(), QTime(0, 0));
}

} // namespace

const QStringList& CamposPesquisaTitulos()
{
    return kCamposPesquisa;
}

double Arredonda(int decimais, double valor)
{
    text::Decimal d = text::Decimal::of(valor);
    if (d.isZero())
        return 0;
    // The digits kept and the first one dropped: a dropped part of exactly one half (a 5 and
    // nothing after it) goes to the even neighbour, more than a half goes up.
    const int mantidos = d.point + decimais;
    if (mantidos >= d.digits.size())
        return d.toDouble();
    if (mantidos < 0)
        return 0;
    const QChar primeiroFora = d.digits.at(mantidos);
    const bool resto = d.digits.size() > mantidos + 1;
    const int ultimoMantido = mantidos > 0 ? d.digits.at(mantidos - 1).digitValue() : 0;
    const bool sobe = primeiroFora > u'5' || (primeiroFora == u'5' && (resto || ultimoMantido % 2 == 1));
    QString inteiro = d.digits.left(mantidos);
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    qint64 escalado = inteiro.toLongLong() + (sobe ? 1 : 0);
    // The kept digits stand for escalado * 10^(point - mantidos) = escalado / 10^decimais.
    double resultado = double(escalado);
    for (int i = 0; i < decimais; ++i)
        resultado /= 10;
    resultado = QString::number(resultado, 'f', qMax(decimais, 0)).toDouble();
    return d.negative ? -resultado : resultado;
}

QString LinhaCsvTitulos(const QStringList& campos)
{
    QString linha;
    for (int i = 0; i < campos.size(); ++i) {
        QString campo = campos.at(i);
        if (campo.contains(u',') || campo.contains(u'"') || campo.contains(u'\n') || campo.contains(u'\r'))
            campo = u'"' + campo.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        linha += campo;
        if (i == campos.size() - 2)
            linha += QStringLiteral(", ");
        else if (i < campos.size() - 1)
            linha += u',';
    }
    return linha;
}

TF_Titulo_Receber_Novo::TF_Titulo_Receber_Novo(QWidget* owner)
    : TF_EntryGrid2(owner, QStringLiteral("F_Titulo_Receber_Novo"))
{
    setCaption(QStringLiteral("Títulos a Receber"));
    db::Connection* base = db::Connection::byName(QStringLiteral("Data_Base"));
    Q_Titulo_Receber = new db::Dataset(this);
    Q_Titulo_Receber->setObjectName(QStringLiteral("Q_Titulo_Receber"));
    Q_Titulo_Receber->SetConnection(base);
    Q_Titulo_Receber->SetCachedUpdates(true);
    Q_Titulo_Receber->SQL.SetLines(kSqlTitulos);
    // The creation or the approval date: an expression, which only its field tells for a date.
    Q_Titulo_Receber->AddField(QStringLiteral("DATA_APROVA"), db::FieldType::DateTime);
    Upd_Titulo_Receber = new db::UpdateSql(this);
    Upd_Titulo_Receber->setObjectName(QStringLiteral("Upd_Titulo_Receber"));
    Upd_Titulo_Receber->InsertSQL.SetText(kSqlInsert);
    Upd_Titulo_Receber->ModifySQL.SetText(kSqlModify);
    Upd_Titulo_Receber->DeleteSQL.SetText(kSqlDelete);
    Q_Titulo_Receber->SetUpdateObject(Upd_Titulo_Receber);
    DS_Titulo_Receber = new db::DataSource(this);
    DS_Titulo_Receber->setObjectName(QStringLiteral("DS_Titulo_Receber"));
    DS_Titulo_Receber->SetDataSet(Q_Titulo_Receber);
    Q_Empresa = new db::Dataset(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SetConnection(base);
    Q_Empresa->SQL.SetText(kSqlEmpresas);

    for (const char* parametro : {"empresa", "chave"})
        Q_Titulo_Receber->ParamByName(QLatin1String(parametro)).SetValue(0);
    for (const char* parametro : {"aberto", "liquidado", "vencido"})
        Q_Titulo_Receber->ParamByName(QLatin1String(parametro)).SetValue(QStringLiteral("N"));

    buildFiltro();
    buildGrid();

    Q_Titulo_Receber->BeforeOpen = [this](db::Dataset& d) { Q_Titulo_ReceberBeforeOpen(d); };
    Q_Titulo_Receber->AfterInsert = [this](db::Dataset& d) { Q_Titulo_ReceberAfterInsert(d); };
    Q_Titulo_Receber->BeforePost = [this](db::Dataset& d) { Q_Titulo_ReceberBeforePost(d); };
    Q_Titulo_Receber->AfterPost = [this](db::Dataset& d) { Q_Titulo_ReceberAfterPost(d); };
    Q_Titulo_Receber->AfterEdit = [this](db::Dataset& d) { Q_Titulo_ReceberAfterEdit(d); };

    B_Novo->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_ExcluiClick);
    B_Print->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_PrintClick);
    B_Print->setEnabled(true);
    OnShow = ui::handler(this, &TF_Titulo_Receber_Novo::FormShow);
    B_Pesquisa->setShortcut(Qt::Key_F9);

    MainTable = Q_Titulo_Receber;
    sql_anterior = Q_Titulo_Receber->SQL.Text();
    detalhe_ = new TF_Titulo_Receber_Novo_Detalhe(*this);
    abreEmpresas();
    // Large enough for a dozen titles and the grid's first columns.
    resize(1180, 640);
}

TF_Titulo_Receber_Novo::~TF_Titulo_Receber_Novo()
{
    if (detalhe_)
        std::exchange(detalhe_, nullptr)->Free();
    if (F_Titulo_Receber_Novo == this)
        F_Titulo_Receber_Novo = nullptr;
}

void TF_Titulo_Receber_Novo::buildFiltro()
{
    auto* painel = new ui::TPanel(this, QStringLiteral("Panel1"));
    auto* linha = new QHBoxLayout(painel);
    cbEmpresa = new ui::TComboBox(painel, QStringLiteral("cbEmpresa"));
    cbAbertos = new ui::TCheckBox(painel, QStringLiteral("cbAbertos"), QStringLiteral("Abertos"));
    cbLiquidados = new ui::TCheckBox(painel, QStringLiteral("cbLiquidados"), QStringLiteral("Liquidados"));
    cbVencidos = new ui::TCheckBox(painel, QStringLiteral("cbVencidos"), QStringLiteral("Vencidos"));
    cbAbertos->setChecked(true);
    ComboBox1 = new ui::TComboBox(painel, QStringLiteral("ComboBox1"));
    ComboBox1->addItems(kCamposPesquisa);
    ComboBox2 = new ui::TComboBox(painel, QStringLiteral("ComboBox2"));
    ComboBox2->addItems(kOperadores);
    Word_Search = new ui::TEdit(painel, QStringLiteral("Word_Search"));
    rgCaixa = new ui::TRadioGroup(painel, QStringLiteral("rgCaixa"));
    rgCaixa->setItems({QStringLiteral("&Maiúsculas"), QStringLiteral("Minúsc&ulas"), QStringLiteral("I&dêntico")});
    rgCaixa->setItemIndex(0);
    B_Pesquisa = new ui::TSpeedButton(painel, QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisa"));
    // The search word takes the room the row leaves; the company box keeps a name readable.
    cbEmpresa->setMinimumWidth(260);
    Word_Search->setMinimumWidth(180);
    for (QWidget* w : std::initializer_list<QWidget*>{cbEmpresa, cbAbertos, cbLiquidados, cbVencidos, ComboBox1,
                                                      ComboBox2, Word_Search, rgCaixa, B_Pesquisa})
        linha->addWidget(w, w == Word_Search ? 1 : 0);
    FormColumn(*this).addWidget(painel);

    b_reabertura = AddToolButton(*ToolBar1, QStringLiteral("b_reabertura"), QStringLiteral("&Reabertura"), QString());
    b_reabertura->setVisible(false);
    b_reabertura->setEnabled(false);
    B_Exportar = AddToolButton(*ToolBar1, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                               QStringLiteral("Exportar dados"));
    Exportar1 = PopupMenu1->addItem(QStringLiteral("Exportar1"), QStringLiteral("Exportar"));

    B_Pesquisa->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_PesquisaClick);
    ui::searchOnEnter(*Word_Search, [this] { B_Pesquisa->Click(); });
    B_Exportar->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_ExportarClick);
    b_reabertura->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::b_reaberturaClick);
    Exportar1->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_ExportarClick);
    cbEmpresa->OnChange = ui::handler(this, &TF_Titulo_Receber_Novo::cbEmpresaClick);
    ComboBox1->OnChange = ui::handler(this, &TF_Titulo_Receber_Novo::ComboBox1Change);
    for (ui::TCheckBox* caixa : {cbAbertos, cbLiquidados, cbVencidos})
        caixa->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo::StatusClick);
}

void TF_Titulo_Receber_Novo::buildGrid()
{
    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setFitColumnsToContent(true);
    DBGrid1->setDataSource(DS_Titulo_Receber);
    DBGrid1->setReadOnly(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        const char* formato;
    };
    const Coluna colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", ""}, {"CHAVE", "Chave", ""}, {"CODIGO_ESPECIE", "Esp.", ""},
        {"NUMERO_TITULO", "Número", ""}, {"CODIGO_CLIENTE", "Cliente", ""}, {"DESCRICAO_TITULO", "Favorecido", ""},
        {"CIDADE_CLIENTE", "Cidade", ""}, {"DATA_VENCIMENTO", "Vencimento", ""}, {"CIFRA", "Moeda", ""},
        {"VALOR", "Valor", ",0.00"}, {"VALOR_CANCELADO", "Valor Cancelado", ",0.00"},
        {"VALOR_RECEBIDO_GRID", "Valor Recebido", ",0.00"}, {"VALOR_ATUALIZADO", "Valor Atualizado", ",0.00"},
        {"DATA_EMISSAO", "Emissão", ""}, {"CODIGO_TIPO_BAIXA", "Tipo Baixa", ""}, {"CODIGO_EMPENHO", "Empenho", ""},
        {"DATA_BAIXA", "Liquidação", ""}, {"DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", ""},
        {"SEQUENCIAL_BORDERO", "Borderô", ""}};
    for (const Coluna& c : colunas) {
        DBGrid1->AddColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo));
        if (*c.formato)
            formatos_.emplace_back(QLatin1String(c.campo), QLatin1String(c.formato));
    }
    for (const char* quatro : {"MORA_DIARIA", "VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        formatos_.emplace_back(QLatin1String(quatro), QStringLiteral(",0.0000"));
    for (const char* valor : {"MULTA", "DESCONTO", "DESPESAS", "ABATIMENTO", "VALOR_ABERTO", "VALOR_RECEBIDO", "COMISSAO",
                              "VALOR_LUCRO_PERDA", "VALOR_LIQUIDO", "VALOR_CONVERTIDO", "VALOR_TOTAL_CONVERTIDO"})
        formatos_.emplace_back(QLatin1String(valor), QStringLiteral(",0.00"));
    Q_Titulo_Receber->AfterOpen = [this](db::Dataset& d) {
        for (const auto& [nome, formato] : formatos_)
            if (db::Field* f = d.FindField(nome))
                f->SetDisplayFormat(formato);
    };
    DBGrid1->OnCellStyle = [](const ui::GridRow& linha, ui::TColumn&, ui::TCellStyle& estilo) {
        estilo.FontColor = CorTitulo(linha.Value(QStringLiteral("DATA_BAIXA")), linha.Value(QStringLiteral("DATA_VENCIMENTO")),
                                     ui::Now().date());
    };
    DBGrid1->OnDblClick = ui::handler(this, &TF_Titulo_Receber_Novo::B_AlteraClick);
    Grid = DBGrid1;
    FormColumn(*this).addWidget(DBGrid1);
}

void TF_Titulo_Receber_Novo::abreEmpresas()
{
    Q_Empresa->Close();
    Q_Empresa->Open();
    cbEmpresa->clear();
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next())
        cbEmpresa->addItem(Q_Empresa->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                           Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    EscolheEmpresa(0);
}

int TF_Titulo_Receber_Novo::EmpresaEscolhida() const
{
    return cbEmpresa->currentIndex() < 0 ? 0 : cbEmpresa->currentData().toInt();
}

void TF_Titulo_Receber_Novo::EscolheEmpresa(int empresa)
{
    cbEmpresa->setCurrentIndex(qMax(cbEmpresa->findData(empresa), 0));
}

void TF_Titulo_Receber_Novo::FormShow(QObject*)
{
    B_PesquisaClick(nullptr);
    TF_EntryGrid2::FormShow(this);
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change(nullptr);
    consulta = false;
    CALCULO_FATURAMENTO = ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString();
    if (ValorConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt() == 1)
        if (ui::TColumn* coluna = DBGrid1->ColumnByField(QStringLiteral("CODIGO_EMPENHO")))
            coluna->setTitle(QStringLiteral("Conta Contábil"));
}

void TF_Titulo_Receber_Novo::B_PesquisaClick(QObject*)
{
    ui::WaitCursor espera;
    Q_Titulo_Receber->Close();
    Q_Titulo_Receber->SQL.SetText(sql_anterior);
    Q_Titulo_Receber->ParamByName(QStringLiteral("empresa")).SetValue(EmpresaEscolhida());
    Q_Titulo_Receber->ParamByName(QStringLiteral("chave")).SetValue(0);
    const auto marca = [](ui::TCheckBox* caixa) { return caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    Q_Titulo_Receber->ParamByName(QStringLiteral("aberto")).SetValue(marca(cbAbertos));
    Q_Titulo_Receber->ParamByName(QStringLiteral("liquidado")).SetValue(marca(cbLiquidados));
    Q_Titulo_Receber->ParamByName(QStringLiteral("vencido")).SetValue(marca(cbVencidos));
    Q_Titulo_Receber->Open();
}

void TF_Titulo_Receber_Novo::cbEmpresaClick(QObject*)
{
    Q_Titulo_Receber->Close();
    Q_Titulo_Receber->ParamByName(QStringLiteral("empresa")).SetValue(EmpresaEscolhida());
    Q_Titulo_Receber->Open();
}

void TF_Titulo_Receber_Novo::StatusClick(QObject* Sender)
{
    if (cbAbertos->isChecked() || cbLiquidados->isChecked() || cbVencidos->isChecked())
        return;
    (Sender == cbAbertos ? cbLiquidados : cbAbertos)->setChecked(true);
}

void TF_Titulo_Receber_Novo::ComboBox1Change(QObject*)
{
    const TipoPesquisa tipo = tipoPesquisa(ComboBox1->currentIndex());
    ComboBox2->clear();
    ComboBox2->addItems(tipo == TipoPesquisa::Texto ? kOperadores : kOperadores.mid(3));
    ComboBox2->setCurrentIndex(0);
}

QString TF_Titulo_Receber_Novo::operadorEscolhido() const
{
    return ComboBox2->currentText();
}

void TF_Titulo_Receber_Novo::AplicaOperadorCriterio(const QString& trecho)
{
    const QString operador = operadorEscolhido();
    const bool like = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado");
    QStringList linhas = Q_Titulo_Receber->SQL.Lines();
    for (QString& linha : linhas)
        if (linha.contains(trecho))
            linha.replace(QStringLiteral("=="), like ? QStringLiteral("LIKE") : operador);
    Q_Titulo_Receber->SQL.SetLines(linhas);
}

QString TF_Titulo_Receber_Novo::palavraPesquisa() const
{
    QString palavra = Word_Search->text().trimmed();
    if (rgCaixa->ItemIndex() == 0)
        palavra = palavra.toUpper();
    else if (rgCaixa->ItemIndex() == 1)
        palavra = palavra.toLower();
    const QString operador = operadorEscolhido();
    if (operador == QLatin1String("Contendo"))
        return u'%' + palavra + u'%';
    if (operador == QLatin1String("Iniciado"))
        return palavra + u'%';
    if (operador == QLatin1String("Finalizado"))
        return u'%' + palavra;
    return palavra;
}

bool TF_Titulo_Receber_Novo::RestringeTitulosUsuario() const
{
    const QVariant visualiza = valorConsulta(QStringLiteral("SELECT /*PRG #4049*/ NVL(VISUALIZAR_TITULO_RECEBER, 0) FROM "
                                                       "ZORVA_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)"),
                                        {});
    return visualiza.isNull() || visualiza.toInt() == 0;
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforeOpen(db::Dataset& DataSet)
{
    AtivaTrechoSQL(DataSet, fragmentosTodos(), false);
    const QString usuario = UsuarioBanco().trimmed();
    DataSet.ParamByName(QStringLiteral("hoje")).SetValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    DataSet.ParamByName(QStringLiteral("usuario")).SetValue(usuario);
    if (RestringeTitulosUsuario())
        AtivaTrechoSQL(DataSet, {QStringLiteral("CRITERIO-U")}, true);
    if (DataSet.ParamByName(QStringLiteral("empresa")).Value().toInt() != 0)
        AtivaTrechoSQL(DataSet, {QStringLiteral("CRITERIO-E")}, true);
    if (DataSet.ParamByName(QStringLiteral("chave")).Value().toDouble() > 0) {
        AtivaTrechoSQL(DataSet, {QStringLiteral("CRITERIO-01")}, true);
        ComboBox2->clear();
        ComboBox2->addItems(kOperadores.mid(3));
        ComboBox2->setCurrentIndex(0);
        AplicaOperadorCriterio(QStringLiteral("CRITERIO-01"));
        return;
    }
    AtivaTrechoSQL(DataSet,
                   fragmentosDaSituacao(DataSet.ParamByName(QStringLiteral("aberto")).Value().toString(),
                                        DataSet.ParamByName(QStringLiteral("liquidado")).Value().toString(),
                                        DataSet.ParamByName(QStringLiteral("vencido")).Value().toString()),
                   true);
    if (Word_Search->text().trimmed().isEmpty())
        return;
    const int campo = ComboBox1->currentIndex();
    const QString trecho = QStringLiteral("CRITERIO-%1").arg(campo, 2, 10, QLatin1Char('0'));
    AtivaTrechoSQL(DataSet, {trecho}, true);
    AplicaOperadorCriterio(trecho);
    const QString palavra = palavraPesquisa();
    db::Param& parametro = DataSet.ParamByName(QLatin1String(kParametrosPesquisa[campo]));
    switch (tipoPesquisa(campo)) {
    case TipoPesquisa::Texto:
        parametro.SetValue(palavra);
        break;
    case TipoPesquisa::Numero:
        parametro.SetValue(text::StrToFloat(palavra));
        break;
    case TipoPesquisa::NumeroOuZero: {
        bool ok = false;
        const double valor = palavra.toDouble(&ok);
        parametro.SetValue(ok ? valor : 0.0);
        break;
    }
    case TipoPesquisa::Data:
        parametro.SetValue(QDateTime(text::StrToDate(palavra), QTime(0, 0)));
        break;
    }
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterInsert(db::Dataset& DataSet)
{
    const auto define = [&DataSet](const char* nome, const QVariant& valor) { campo(DataSet, nome).SetValue(valor); };
    define("CHAVE", valorConsulta(QStringLiteral("SELECT /*PRG #4049*/ ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL SEQUENCIAL FROM DUAL"), {}));
    define("SEQUENCIAL_TITULO_RECEBER", campo(DataSet, "CHAVE").Value());
    const int empresa = EmpresaEscolhida() != 0 ? EmpresaEscolhida() : EmpresaAtual();
    define("CODIGO_EMPRESA", empresa);
    define("CODIGO_EMPRESA_LOCAL", empresa);
    if (!AdiantamentoFornecedorDetalhe && detalhe_)
        detalhe_->EmpresaLocalExit(nullptr);
    define("ORIGEM", QStringLiteral("D"));
    define("MANUAL", 1);
    define("SITUACAO_APROVACAO", QStringLiteral("P"));
    define("DESCRICAO_SITUACAO_APROVACAO", QStringLiteral("Pendente"));
    define("CODIGO_INDICE", BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_INDICE"),
                                            QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
    define("DATA_EMISSAO", hojeEstacao());
    db::Query especie(*db::Connection::byName(QStringLiteral("Data_Base")),
                      QStringLiteral("SELECT /*PRG #4049*/ CODIGO_ESPECIE, DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO\n"
                                     " WHERE CODIGO_ESPECIE = (SELECT MAX(CODIGO_ESPECIE) FROM ZORVA_FIN.ESPECIE_TITULO)"));
    especie.exec();
    if (especie.next()) {
        define("CODIGO_ESPECIE", especie.value(0));
        define("DESCRICAO_ESPECIE_TITULO", especie.value(1));
    }
    define("VALOR_FECHAMENTO_CAMBIO", 0);
    const QVariant cifra = valorConsulta(QStringLiteral("SELECT /*PRG #4049*/ I.CIFRA FROM ZORVA_FIN.INDICE I, ZORVA.CONFIG_ZORVA C"
                                                   " WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL"),
                                    {});
    if (!cifra.isNull())
        define("CIFRA_MOEDA_NACIONAL", cifra);
    define("NUMERO_TITULO_BANCO", QStringLiteral("."));
}

bool TF_Titulo_Receber_Novo::habilitarDataEmissao(db::Dataset& DataSet) const
{
    return DataSet.State() == db::DatasetState::Insert
        && campo(DataSet, "ORIGEM").AsString().startsWith(u'D') && DiasEmissaoTituloAvulso() > 0;
}

int TF_Titulo_Receber_Novo::DiasEmissaoTituloAvulso() const
{
    return valorConsulta(QStringLiteral("SELECT /*PRG #4049*/ VALOR_N FROM ZORVA_FIS.PARAMETRO_CONTABIL"
                                   " WHERE NOME = 'p$dias_emissao_titulo_avulso'"),
                    {})
        .toInt();
}

bool TF_Titulo_Receber_Novo::ValidaDataEmissao(db::Dataset& DataSet)
{
    if (!habilitarDataEmissao(DataSet))
        return true;
    const int dias = DiasEmissaoTituloAvulso();
    const QDate hoje = ui::Now().date();
    const QDate primeira = hoje.addDays(-dias);
    const QDate emissao = campo(DataSet, "DATA_EMISSAO").AsDateTime().date();
    if (!campo(DataSet, "DATA_EMISSAO").IsNull() && emissao >= primeira && emissao <= hoje) {
        if (detalhe_)
            detalhe_->TravaDataEmissao();
        return true;
    }
    ui::MessageBox(QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre ")
                       + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), primeira) + QStringLiteral(" e ")
                       + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), hoje),
                   QStringLiteral("Atenção"), ui::mbOK, ui::mtWarning);
    return false;
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforePost(db::Dataset& DataSet)
{
    const bool inserindo = DataSet.State() == db::DatasetState::Insert;
    const bool unificado = detalhe_ && detalhe_->plano_contas_unificado == 1;
    if (inserindo)
        campo(DataSet, "MANUAL").SetValue(campo(DataSet, "ORIGEM").AsString() == QLatin1String("D") ? 1 : 0);
    campo(DataSet, "SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(valorConsulta(QStringLiteral("SELECT /*PRG #4049*/ SEQUENCIAL_ESPECIE_TITULO FROM ZORVA_FIN.ESPECIE_TITULO"
                                          " WHERE CODIGO_ESPECIE = :especie"),
                           {{QStringLiteral("especie"), campo(DataSet, "CODIGO_ESPECIE").Value()}}));
    if (detalhe_)
        detalhe_->LeParametro(campo(DataSet, "CODIGO_EMPRESA").Value());
    if (inserindo && campo(DataSet, "ORIGEM").AsString() == QLatin1String("F"))
        recusa(QStringLiteral("Não é possível incluir títulos com a Origem Faturamento!"), ui::mtInformation);
    campo(DataSet, "DESCRICAO_TITULO")
        .SetValue(vazio(campo(DataSet, "CODIGO_CLIENTE")) ? campo(DataSet, "DESCRICAO_EMPENHO").Value()
                                                         : campo(DataSet, "RAZAO_SOCIAL_CLIENTE").Value());
    if (valorConsulta(kSqlContaGrupo, {{QStringLiteral("conta"), campo(DataSet, "CODIGO_EMPENHO").Value()}}).toInt() == 0)
        recusa(unificado ? QStringLiteral("A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")
                         : QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"),
               ui::mtError);
    verificaContaContabil(DataSet, inserindo);
    campo(DataSet, "TIPO_COBRANCA")
        .SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), QStringLiteral("TIPO"),
                                  QStringLiteral("CODIGO_ESPECIE"), QString(), campo(DataSet, "ID_ESPECIE_COBRANCA").Value()));
    if (detalhe_) {
        detalhe_->ValidaContaCorrente();
        detalhe_->MostraPainelCorrespondente();
    }
    verificaAdiantamento(DataSet);
    verificaEntidades(DataSet);
    if (detalhe_) {
        detalhe_->VerificaValor();
        if (inserindo)
            detalhe_->VerificaPeriodo();
    }
    if (!ValidaDataEmissao(DataSet))
        throw ui::Abort();
    if (campo(DataSet, "ORIGEM").AsString() != QLatin1String("F")) {
        if (vazio(campo(DataSet, "USUARIO_APROVA")))
            campo(DataSet, "USUARIO_APROVA").SetValue(campo(DataSet, "USUARIO_CRIACAO").Value());
        if (campo(DataSet, "DATA_APROVA").IsNull())
            campo(DataSet, "DATA_APROVA").SetValue(campo(DataSet, "DATA_CRIACAO").Value());
    }
}

void TF_Titulo_Receber_Novo::verificaContaContabil(db::Dataset& DataSet, bool inserindo)
{
    const bool obrigatorio = detalhe_ && detalhe_->ObjetoCustoObrigatorio();
    const bool semObjeto = vazio(campo(DataSet, "CODIGO_OBJETO_CUSTO"));
    if (!detalhe_ || detalhe_->plano_contas_unificado != 1) {
        if (inserindo && obrigatorio && semObjeto)
            recusa(QStringLiteral("Objeto de Custo Obrigatório"), ui::mtError);
        return;
    }
    const QVariant conta = campo(DataSet, "CODIGO_EMPENHO").Value();
    const QVariant empresa = campo(DataSet, "CODIGO_EMPRESA").Value();
    detalhe_->verifica_conta_contabil(conta);
    db::Query contabil(DataSet.GetConnection(), kSqlContaContabil);
    contabil.bind(QStringLiteral("conta"), conta);
    contabil.bind(QStringLiteral("empresa"), empresa);
    contabil.exec();
    const bool achou = contabil.next();
    const int objetos = achou ? contabil.value(QStringLiteral("POSSUI_OBJETO_CUSTO")).toInt() : 0;
    const int centro = achou ? contabil.value(QStringLiteral("POSSUI_CENTRO_CUSTO")).toInt() : 0;
    if (objetos >= 1) {
        if (inserindo && obrigatorio && vazio(campo(DataSet, "CODIGO_OBJETO_CUSTO")))
            recusa(QStringLiteral("Objeto de Custo Obrigatório"), ui::mtError);
        const int permitido = valorConsulta(kSqlObjetoPermitido, {{QStringLiteral("conta"), conta},
                                                             {QStringLiteral("empresa"), contabil.value(QStringLiteral("CODIGO_EMPRESA"))},
                                                             {QStringLiteral("objeto"), campo(DataSet, "CODIGO_OBJETO_CUSTO").Value()}})
                                  .toInt();
        if (permitido == 0)
            recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
                   ui::mtError);
    }
    if (achou && centro == 0 && !vazio(campo(DataSet, "CODIGO_OBJETO_CUSTO"))) {
        campo(DataSet, "CODIGO_OBJETO_CUSTO").Clear();
        campo(DataSet, "DESCRICAO_OBJETO_CUSTO").Clear();
    }
    if (!vazio(campo(DataSet, "CODIGO_EMPENHO"))
        && valorConsulta(kSqlContaFinanceira, {{QStringLiteral("conta"), conta}, {QStringLiteral("empresa"), empresa}}).toInt() == 0)
        recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                              "É necessário configurá-la no cadastro de Plano de Contas! "),
               ui::mtError);
}

void TF_Titulo_Receber_Novo::verificaAdiantamento(db::Dataset& DataSet)
{
    db::Query adiantamento(DataSet.GetConnection(), kSqlAdiantamento);
    adiantamento.bind(QStringLiteral("titulo"), campo(DataSet, "SEQUENCIAL_TITULO_RECEBER").Value());
    adiantamento.exec();
    if (!adiantamento.next())
        return;
    id_adiantamento_fornecedor = adiantamento.value(QStringLiteral("ID_ADIANTAMENTO_FORNECEDOR")).toDouble();
    const double pago = adiantamento.value(QStringLiteral("VALOR_PAGO")).toDouble();
    const double valor = numero(campo(DataSet, "VALOR"));
    const double outros = adiantamento.value(QStringLiteral("VALOR_OUTROS")).toDouble();
    const double total = pago + outros;
    const double valorAdiantamento = adiantamento.value(QStringLiteral("VALOR_ADIANTAMENTO")).toDouble();
    if (Arredonda(2, valor + total) <= Arredonda(2, valorAdiantamento))
        return;
    const auto f = [](double v) { return text::FormatFloat(QStringLiteral("####0.00"), v); };
    QString texto = QStringLiteral("A somatória dos ressarcimentos: ") + f(outros + valor)
        + QStringLiteral(" com valor compensado :") + f(pago) + QStringLiteral(", ultrapassa o valor do adiantamento:")
        + f(valorAdiantamento) + QStringLiteral(". Por Favor, verifique!");
    if (telaAdiantamentoFornecedor != 1)
        texto = QStringLiteral("Este título pertence a um Adiantamento de Fornecedores do dia ")
            + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), adiantamento.value(QStringLiteral("DATA_CRIACAO")).toDateTime())
            + QStringLiteral(".") + texto;
    recusa(texto, ui::mtWarning);
}

void TF_Titulo_Receber_Novo::verificaEntidades(db::Dataset& DataSet)
{
    struct Parte {
        const char* codigo;
        const char* nome;
        const char* tabela;
        const char* chave;
        const QString& mensagem;
    };
    const Parte partes[] = {{"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "ZORVA_FIN.CLIENTE", "CODIGO_CLIENTE", kClienteInativo},
                            {"CODIGO_CLIENTE_EMITENTE", "EMITENTE", "ZORVA_FIN.CLIENTE", "CODIGO_CLIENTE", kEmitenteInativo},
                            {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", "ZORVA_FIN.REPRESENTANTE",
                             "CODIGO_REPRESENTANTE", kAgenteInativo}};
    for (const Parte& parte : partes) {
        if (vazio(campo(DataSet, parte.codigo)) || numero(campo(DataSet, parte.codigo)) <= 0 || vazio(campo(DataSet, parte.nome)))
            continue;
        const QVariant entidade = BuscaValorCampo(QLatin1String(parte.tabela), QStringLiteral("ID_ENTIDADE"),
                                                  QLatin1String(parte.chave), QString(), campo(DataSet, parte.codigo).Value());
        if (EntidadeAtiva(entidade.toLongLong()) != 1)
            recusa(parte.mensagem, ui::mtError);
    }
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterPost(db::Dataset& DataSet)
{
    id_adiantamento_fornecedor = 0;
    if (cte == 1 && id_cte > 0)
        gravaVinculoCte(DataSet);
    if (detalhe_) {
        if (ValorConfiguracao(QStringLiteral("UTILIZA_REPLICACAO_DADOS")).toInt() == 1
            && !vazio(campo(DataSet, "CODIGO_EMPRESA")))
            detalhe_->TravaEmpresa();
        detalhe_->LembraContaCorrente();
    }
    prorrogaVencimento(DataSet);
}

// Written in the save's transaction, beside the title's own row: the title and its link are
// stored together or not at all.
void TF_Titulo_Receber_Novo::gravaVinculoCte(db::Dataset& DataSet)
{
    db::Connection& base = DataSet.GetConnection();
    const std::vector<std::pair<QString, QVariant>> parametros{
        {QStringLiteral("titulo"), campo(DataSet, "CHAVE").Value()}, {QStringLiteral("id_cte"), qint64(id_cte)}};
    db::Query atualiza(base, kSqlAtualizaVinculo);
    for (const auto& [nome, valor] : parametros)
        atualiza.bind(nome, valor);
    atualiza.exec();
    if (atualiza.rowsAffected() == 0)
        db::Query::run(base, kSqlInsereVinculo, parametros);
}

void TF_Titulo_Receber_Novo::prorrogaVencimento(db::Dataset& DataSet)
{
    const QVariant vencimento = campo(DataSet, "DATA_VENCIMENTO").Value();
    const QVariant prorrogado = valorConsulta(
        QStringLiteral("SELECT /*PRG #4049*/ ZORVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:empresa, :vencimento) FROM DUAL"),
        {{QStringLiteral("empresa"), campo(DataSet, "CODIGO_EMPRESA_LOCAL").Value()},
         {QStringLiteral("vencimento"), vencimento}});
    if (prorrogado.isNull() || prorrogado.toDateTime() == vencimento.toDateTime())
        return;
    if (!db::IsEditState(DataSet.State()))
        DataSet.Edit();
    campo(DataSet, "DATA_VENCIMENTO").SetValue(prorrogado);
    DataSet.Post();
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterEdit(db::Dataset& DataSet)
{
    if (detalhe_)
        detalhe_->OrigensAoAlterar(campo(DataSet, "ORIGEM").AsString());
}

void TF_Titulo_Receber_Novo::B_NovoClick(QObject*)
{
    detalhe_->b_parcela->setEnabled(true);
    detalhe_->NovoRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_AlteraClick(QObject*)
{
    detalhe_->b_parcela->setEnabled(false);
    detalhe_->AlteraRegistro(*Q_Titulo_Receber);
}

// The selected title again as a new one: its number with "-1", its values, and the old key.
void TF_Titulo_Receber_Novo::b_reaberturaClick(QObject*)
{
    if (!Q_Titulo_Receber->Active() || Q_Titulo_Receber->IsEmpty())
        return;
    const int usuario = CodigoUsuarioBanco();
    db::Query antigo(Q_Titulo_Receber->GetConnection(),
                     QStringLiteral("SELECT /*PRG #4049*/ T.*, E.CODIGO_ESPECIE FROM ZORVA_FIN.TITULO_RECEBER T\n"
                                    "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                                    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :titulo"));
    antigo.bind(QStringLiteral("titulo"), campo(*Q_Titulo_Receber, "CHAVE").Value());
    antigo.exec();
    if (!antigo.next())
        return;
    Q_Titulo_Receber->Append();
    const auto copia = [&](const char* coluna) { campo(*Q_Titulo_Receber, coluna).SetValue(antigo.value(QLatin1String(coluna))); };
    campo(*Q_Titulo_Receber, "NUMERO_TITULO").SetValue(antigo.value(QStringLiteral("NUMERO_TITULO")).toString() + QStringLiteral("-1"));
    for (const char* coluna : {"SEQUENCIAL_ESPECIE_TITULO", "CODIGO_ESPECIE", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "DATA_VENCIMENTO",
                               "DATA_VENCIMENTO_ORIGINAL", "VALOR", "MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS",
                               "NUMERO_TITULO_BANCO", "CODIGO_EMPRESA_ORIGEM", "CODIGO_REPRESENTANTE", "COMISSAO",
                               "TERMO_RESPONSABILIDADE"})
        copia(coluna);
    if (!antigo.value(QStringLiteral("DATA_DESCONTO")).isNull())
        copia("DATA_DESCONTO");
    campo(*Q_Titulo_Receber, "SEQUENCIAL_TITULO_ANTERIOR").SetValue(antigo.value(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")));
    campo(*Q_Titulo_Receber, "DATA_REABERTURA").SetValue(hojeEstacao());
    campo(*Q_Titulo_Receber, "DATA_EMISSAO").SetValue(hojeEstacao());
    campo(*Q_Titulo_Receber, "ORIGEM").SetValue(QStringLiteral("D"));
    campo(*Q_Titulo_Receber, "USUARIO_REABERTURA").SetValue(usuario);
    campo(*Q_Titulo_Receber, "CODIGO_EMPRESA").SetValue(EmpresaAtual());
    detalhe_->AlteraRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_PrintClick(QObject*)
{
    if (!Q_Titulo_Receber->Active())
        B_PesquisaClick(nullptr);
    TTemporario<TF_Relatorio_Titulo_Receber> relatorio(F_Relatorio_Titulo_Receber, new TF_Relatorio_Titulo_Receber());
    relatorio->Monta(*Q_Titulo_Receber, {cbAbertos->isChecked(), cbLiquidados->isChecked(), cbVencidos->isChecked(),
                                         UsuarioBanco(), cbEmpresa->currentText()});
    Q_Titulo_Receber->DisableControls();
    try {
        relatorio->Preview();
    } catch (...) {
        Q_Titulo_Receber->EnableControls();
        throw;
    }
    Q_Titulo_Receber->EnableControls();
}

void TF_Titulo_Receber_Novo::B_ExcluiClick(QObject*)
{
    detalhe_->ExcluiRegistro(*Q_Titulo_Receber);
}

ui::TColor TF_Titulo_Receber_Novo::CorTitulo(const QVariant& dataBaixa, const QVariant& vencimento, const QDate& hoje)
{
    if (!dataBaixa.isNull())
        return ui::clBlack;
    if (!vencimento.isNull() && vencimento.toDateTime().date() < hoje)
        return ui::clRed;
    return ui::clBlue;
}

void TF_Titulo_Receber_Novo::B_ExportarClick(QObject*)
{
    const QString nome = ui::Interaction::instance().openFile(ui::FileDialogRequest{});
    if (nome.isEmpty())
        recusa(QStringLiteral("ATENÇÃO: Escolha um arquivo de saída válido !"), ui::mtError);
    if (!Q_Titulo_Receber->Active() || Q_Titulo_Receber->IsEmpty())
        recusa(QStringLiteral("Não há dados para serem gerados !"), ui::mtInformation);
    QFile arquivo(nome + QStringLiteral(".csv"));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                     .arg(arquivo.fileName(), arquivo.errorString())
                                     .toStdString());
    QTextStream saida(&arquivo);
    saida.setEncoding(QStringConverter::Utf8);
    saida << LinhaCsvTitulos({QStringLiteral("Empresa "), QStringLiteral("Chave "), QStringLiteral("Espécie "),
                              QStringLiteral("Titulo "), QStringLiteral("Descrição "), QStringLiteral("Cliente "),
                              QStringLiteral("Empenho "), QStringLiteral("Emissão "), QStringLiteral("Vencimento "),
                              QStringLiteral("Vencimento Original "), QStringLiteral("Valor "),
                              QStringLiteral("Data Baixa "), QStringLiteral("Valor Baixa "), QStringLiteral("Tipo Baixa"),
                              QStringLiteral("Espécie Cobrança ")})
          << '\n';
    const auto texto = [this](const char* nome) { return campo(*Q_Titulo_Receber, nome).AsString(); };
    const auto valor = [this](const char* nome) {
        return QString::number(numero(campo(*Q_Titulo_Receber, nome)), 'f', 2);
    };
    const auto data = [this](const char* nome) {
        const db::Field& f = campo(*Q_Titulo_Receber, nome);
        return f.IsNull() ? QString() : text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), f.AsDateTime());
    };
    const db::Bookmark onde = Q_Titulo_Receber->GetBookmark();
    Q_Titulo_Receber->DisableControls();
    for (Q_Titulo_Receber->First(); !Q_Titulo_Receber->Eof(); Q_Titulo_Receber->Next())
        saida << LinhaCsvTitulos({texto("CODIGO_EMPRESA"), texto("CHAVE"), texto("CODIGO_ESPECIE"), texto("NUMERO_TITULO"),
                                  texto("DESCRICAO_TITULO"), texto("CODIGO_CLIENTE"), texto("CODIGO_EMPENHO"),
                                  data("DATA_EMISSAO"), data("DATA_VENCIMENTO"), data("DATA_VENCIMENTO_ORIGINAL"),
                                  valor("VALOR"), data("DATA_BAIXA"), valor("VALOR_RECEBIDO"), texto("CODIGO_TIPO_BAIXA"),
                                  texto("DESCRICAO_ESPECIE_COBRANCA")})
              << '\n';
    Q_Titulo_Receber->GotoBookmark(onde);
    Q_Titulo_Receber->EnableControls();
    arquivo.close();
    ui::MessageDlg(QStringLiteral("Arquivo gerado !"), ui::mtInformation, ui::mbOK);
}

} // namespace zorva
