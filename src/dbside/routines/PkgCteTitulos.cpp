// ZORVA_FIS.PKG_CTE.GERAR_TITULOS(id): the receivable title of a CT-e.
//
// Only a CT-e of a category that generates receivables (GERAR_CONTAS_RECEBER 1), not cancelled
// nor denied, with a value to receive above 0 has a title. The value is the value to receive
// (the service total when it is empty), the client is the payer's (by TOMADOR_PAPEL: sender,
// shipper, receiver, addressee, or the fifth party). Without any linked title, one title is
// created and linked through ZORVA_FIS.CTE_TITULO_RECEBER: the CT-e's company (the category's
// receiving company as local company, when set), the title kind coded like the CT-e's kind (else
// the latest kind), the CT-e's number, emitted on its emission date, due 30 days later (moved to
// the local company's next working day, as the receivables screens move a due date), with what
// a title typed in the receivables screens gets by default: the company's currency index, the
// empty bank number ".", no exchange closing, the first active revenue account, and zero in
// every amount the receivables screens store as zero when empty. With
// exactly one linked title still open, that title follows the CT-e's value and payer. Several
// linked titles were split by hand in the receivables screens and a settled one is history:
// those are left alone. A payer that is not a client is an error.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;
using Params = std::vector<std::pair<QString, QVariant>>;

constexpr int kDiasVencimento = 30;

struct CteForTitle {
    QVariant valor;
    QVariant codigoCliente;
    bool generates = false;
};

CteForTitle readCte(db::Connection& c, const QVariant& idCte)
{
    Query q(c, QStringLiteral(
        "SELECT NVL(C.VALOR_PRESTACAO_SERV_RECEBER, C.VALOR_PRESTACAO_SERVICO_TOTAL) VALOR, "
        "       NVL(C.SITUACAO, 'D') SITUACAO, NVL(CAT.GERAR_CONTAS_RECEBER, 0) GERAR, "
        "       DECODE(C.TOMADOR_PAPEL, 0, C.REMETENTE_ID_ENTIDADE, 1, C.EXPEDIDOR_ID_ENTIDADE, "
        "              2, C.RECEBEDOR_ID_ENTIDADE, 3, C.DESTINATARIO_ID_ENTIDADE, 4, C.TOMADOR_ID_ENTIDADE) PAGADOR "
        "  FROM ZORVA_FIS.CTE C LEFT JOIN ZORVA_FIS.CATEGORIA_CTE CAT ON CAT.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE "
        " WHERE C.ID_CTE = :id"));
    q.bind(QStringLiteral("id"), idCte);
    q.exec();
    if (!q.next())
        throw db::DbError(QStringLiteral("ORA-20001: CT-e %1 não encontrado.").arg(idCte.toString()));
    CteForTitle cte;
    cte.valor = q.value(QStringLiteral("VALOR"));
    const QString situacao = q.value(QStringLiteral("SITUACAO")).toString();
    cte.generates = q.value(QStringLiteral("GERAR")).toInt() == 1 && situacao != QLatin1String("C")
        && situacao != QLatin1String("G") && cte.valor.toDouble() > 0;
    if (cte.generates) {
        cte.codigoCliente = Query::scalar(c, QStringLiteral(
            "SELECT MIN(CODIGO_CLIENTE) FROM ZORVA_FIN.CLIENTE WHERE ID_ENTIDADE = :pagador"),
            {{QStringLiteral("pagador"), q.value(QStringLiteral("PAGADOR"))}});
        if (cte.codigoCliente.isNull())
            throw db::DbError(QStringLiteral("ORA-20003: O tomador do CT-e %1 não é cliente.").arg(idCte.toString()));
    }
    return cte;
}

void createTitle(db::Connection& c, const QVariant& idCte, const CteForTitle& cte)
{
    const QVariant titulo = Query::scalar(c, QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL"));
    const Params params{{QStringLiteral("titulo"), titulo}, {QStringLiteral("id"), idCte},
                        {QStringLiteral("cliente"), cte.codigoCliente}, {QStringLiteral("valor"), cte.valor},
                        {QStringLiteral("dias"), kDiasVencimento}};
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
        "       CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, ORIGEM, MANUAL, DATA_EMISSAO, "
        "       DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, CODIGO_INDICE, NUMERO_TITULO_BANCO, "
        "       VALOR_FECHAMENTO_CAMBIO, CODIGO_EMPENHO, MULTA, MORA_DIARIA, DESCONTO, DESPESAS, VALOR_RECEBIDO, COMISSAO, "
        "       VALOR_LUCRO_PERDA, TERMO_RESPONSABILIDADE, NUMERO_COBRANCA, ABATIMENTO) "
        "SELECT :titulo, C.CODIGO_EMPRESA, NVL(CAT.EMPRESA_LOCAL_RECEBER, C.CODIGO_EMPRESA), :cliente, "
        "       NVL((SELECT MIN(SEQUENCIAL_ESPECIE_TITULO) FROM ZORVA_FIN.ESPECIE_TITULO "
        "             WHERE UPPER(CODIGO_ESPECIE) = UPPER(C.ESPECIE)), "
        "           (SELECT MAX(SEQUENCIAL_ESPECIE_TITULO) FROM ZORVA_FIN.ESPECIE_TITULO)), "
        "       TO_CHAR(C.NUMERO_DOCUMENTO), 'C', 0, TRUNC(C.DATA_EMISSAO), "
        "       ZORVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(NVL(CAT.EMPRESA_LOCAL_RECEBER, C.CODIGO_EMPRESA), "
        "                                                      TRUNC(C.DATA_EMISSAO) + :dias), "
        "       TRUNC(C.DATA_EMISSAO) + :dias, :valor, "
        "       (SELECT E.CODIGO_INDICE FROM ZORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = C.CODIGO_EMPRESA), '.', 0, "
        "       (SELECT MIN(M.CODIGO_EMPENHO) FROM ZORVA_GER.EMPENHO M JOIN ZORVA_GER.GRUPO_EMPENHO G "
        "            ON G.CODIGO_GRUPO_EMPENHO = M.CODIGO_GRUPO_EMPENHO "
        "         WHERE G.TIPO = 'R' AND M.ATIVO = 1 AND M.TIPO_EMPENHO_FINANCEIRO = 1), "
        "       0, 0, 0, 0, 0, 0, 0, 0, 0, 0 "
        "  FROM ZORVA_FIS.CTE C LEFT JOIN ZORVA_FIS.CATEGORIA_CTE CAT ON CAT.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE "
        " WHERE C.ID_CTE = :id"), params);
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.CTE_TITULO_RECEBER (ID_CTE_TITULO_RECEBER, ID_CTE, SEQUENCIAL_TITULO_RECEBER) "
        "VALUES (ZORVA_FIS.SQ_CTE_TITULO_RECEBER.NEXTVAL, :id, :titulo)"), params);
}

QVariant gerarTitulos(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant idCte = db::argument(a, 0);
    const CteForTitle cte = readCte(c, idCte);
    if (!cte.generates)
        return {};
    const Params byCte{{QStringLiteral("id"), idCte}};
    const int linked = Query::scalar(c, QStringLiteral(
        "SELECT COUNT(*) FROM ZORVA_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :id"), byCte).toInt();
    if (linked == 0) {
        createTitle(c, idCte, cte);
        return {};
    }
    if (linked == 1) {
        Query::run(c, QStringLiteral(
            "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = :valor, CODIGO_CLIENTE = :cliente "
            " WHERE DATA_LIQUIDACAO IS NULL AND DATA_BAIXA IS NULL AND SEQUENCIAL_TITULO_RECEBER = "
            "       (SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :id)"),
            {{QStringLiteral("valor"), cte.valor}, {QStringLiteral("cliente"), cte.codigoCliente},
             {QStringLiteral("id"), idCte}});
    }
    return {};
}

} // namespace

void pkg_cte::registerTitles(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.GERAR_TITULOS", db::RoutineAccess::Writes, gerarTitulos);
}

} // namespace zorva::dbside
