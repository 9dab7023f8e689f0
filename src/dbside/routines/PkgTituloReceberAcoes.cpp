// Stand-ins of the database routines the receivable-title editor's boleto tab calls: whether a
// title carries the bank-withdrawal instruction, and the temporary title of a PEFIN item's boleto.
#include "StandIns.h"

#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

namespace zorva::dbside {

using db::Query;

namespace {

// ZORVA_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO(title): 1 when the title has the collection
// instruction its company's sales parameters name as the withdrawal from the bank, else 0.
QVariant possuiRetiradaBanco(db::Connection& c, db::RoutineArgs& a)
{
    return Query::scalar(c, QStringLiteral(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.INSTRUCAO_TITULO I\n"
        "                           JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER\n"
        "                           JOIN ZORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
        "                          WHERE I.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
        "                            AND I.CODIGO_INSTRUCAO_COBRANCA = P.CODIGO_INSTRUCAO_CANCELAMENTO)\n"
        "       THEN 1 ELSE 0 END FROM DUAL"),
        {{QStringLiteral("titulo"), db::argument(a, 0)}});
}

// ZORVA_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN(item): a temporary open title for the item's
// boleto (the item's company, dates, value, species and numbers; the client, species and account
// of the item's first title), recorded in the item's SEQUENCIAL_TITULO_GERADO.
QVariant geraBoletoPefin(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant item = db::argument(a, 0);
    const QVariant chave = Query::scalar(c, QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL"));
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,\n"
        "       SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_EMPENHO, CODIGO_INDICE, CODIGO_BANCO,\n"
        "       SEQUENCIAL_CONTA_CORRENTE, CODIGO_ESPECIE_COBRANCA, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO,\n"
        "       VALOR, MULTA, MORA_DIARIA, DESCONTO, DESPESAS, ABATIMENTO, VALOR_RECEBIDO, ORIGEM, MANUAL,\n"
        "       NUMERO_TITULO_BANCO)\n"
        "SELECT :chave, I.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.SEQUENCIAL_ESPECIE_TITULO, I.NUMERO_TITULO,\n"
        "       T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.CODIGO_INDICE, T.CODIGO_BANCO, T.SEQUENCIAL_CONTA_CORRENTE,\n"
        "       NVL(I.ID_ESPECIE_COBRANCA, T.CODIGO_ESPECIE_COBRANCA), I.DATA_EMISSAO, I.DATA_VENCIMENTO, I.DATA_VENCIMENTO,\n"
        "       I.VALOR_BOLETO, 0, 0, 0, 0, 0, 0, 'D', 0, NVL(I.NUMERO_TITULO_BANCO, '.')\n"
        "  FROM ZORVA_FIN.SERASA_PEFIN_ITEM I\n"
        "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER =\n"
        "       (SELECT MIN(D.SEQUENCIAL_TITULO_RECEBER) FROM ZORVA_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D\n"
        "         WHERE D.ID_SERASA_PEFIN_ITEM = I.ID_SERASA_PEFIN_ITEM)\n"
        " WHERE I.ID_SERASA_PEFIN_ITEM = :item"),
        {{QStringLiteral("chave"), chave}, {QStringLiteral("item"), item}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = :chave\n"
                                  " WHERE ID_SERASA_PEFIN_ITEM = :item"),
                {{QStringLiteral("chave"), chave}, {QStringLiteral("item"), item}});
    return {};
}

} // namespace

void registerPkgTituloReceberAcoes(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO", db::RoutineAccess::Reads, possuiRetiradaBanco);
    r.add("ZORVA_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN", db::RoutineAccess::Writes, geraBoletoPefin);
}

} // namespace zorva::dbside
