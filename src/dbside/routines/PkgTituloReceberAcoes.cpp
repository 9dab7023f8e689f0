// Stand-ins of the database routines the receivable-title editor calls: whether a title carries
// the bank-withdrawal instruction, the temporary title of a PEFIN item's boleto, the check of a
// title's delete and the transaction code of a settlement.
#include "StandIns.h"

#include "platform/db/DbError.h"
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

// ZORVA_FIN.PKG_TITULO_RECEBER.VERIFICA_EXCLUSAO(title), run by the delete trigger of the
// titles: a title that was received (settlement rows of any kind), that carries collection
// instructions or whose boleto was generated keeps its history; deleting it is refused.
QVariant verificaExclusao(db::Connection& c, db::RoutineArgs& a)
{
    const qint64 dependentes = Query::scalar(c, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM ZORVA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)\n"
        "     + (SELECT COUNT(*) FROM ZORVA_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)\n"
        "     + (SELECT COUNT(*) FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)\n"
        "     + (SELECT COUNT(*) FROM ZORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)\n"
        "     + (SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)\n"
        "  FROM DUAL"),
        {{QStringLiteral("titulo"), db::argument(a, 0)}}).toLongLong();
    if (dependentes > 0)
        throw db::DbError(QStringLiteral("ORA-20001: O título a receber %1 possui baixas, instruções de cobrança ou boletos"
                                         " e não pode ser excluído.").arg(db::argument(a, 0).toString()));
    return 0;
}

// ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(title, settlement type letter): the code under
// which the settlement is known to the finance ledger: the letter, "-" and the title's key
// ("D-1234"); Null without a letter.
QVariant codigoTransacao(db::Connection&, db::RoutineArgs& a)
{
    const QString tipo = db::argument(a, 1).toString();
    if (tipo.isEmpty() || db::argument(a, 0).isNull())
        return {};
    return tipo + u'-' + db::argument(a, 0).toString();
}

// ZORVA_FIN.CARTEIRA_ATUAL(title): the portfolio the title stands in now: the one its bordero put
// it into, or simple collection (1) for a title in no bordero, returned to the collection
// portfolio, or in a bordero that names none. Null for an unknown title.
QVariant carteiraAtual(db::Connection& c, db::RoutineArgs& a)
{
    return db::Query::scalar(c, QStringLiteral(
        "SELECT CASE WHEN T.SEQUENCIAL_BORDERO IS NULL OR NVL(T.RETORNADO_CARTEIRA_COBRANC, 0) = 1 THEN 1\n"
        "            ELSE NVL(B.CODIGO_CARTEIRA, 1) END\n"
        "  FROM ZORVA_FIN.TITULO_RECEBER T LEFT JOIN ZORVA_FIN.BORDERO B ON B.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO\n"
        " WHERE T.SEQUENCIAL_TITULO_RECEBER = :titulo"),
        {{QStringLiteral("titulo"), db::argument(a, 0)}});
}

} // namespace

void registerPkgTituloReceberAcoes(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.VERIFICA_EXCLUSAO", db::RoutineAccess::Reads, verificaExclusao);
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO", db::RoutineAccess::Reads, possuiRetiradaBanco);
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO", db::RoutineAccess::Reads, codigoTransacao);
    r.add("ZORVA_FIN.CARTEIRA_ATUAL", db::RoutineAccess::Reads, carteiraAtual);
    r.add("ZORVA_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN", db::RoutineAccess::Writes, geraBoletoPefin);
}

} // namespace zorva::dbside

namespace zorva::dbside {

namespace {

// ZORVA_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR(title, number, ledger account, collection
// species, bank, account, due date, process "C"/"S", value "VA" open / "VT" updated): a new open
// title of the same client made of the title's open (or updated) value, issued today, and a
// conversion of origin "B" from the title to it.
QVariant geraTituloComplementar(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant titulo = db::argument(a, 0);
    const QVariant chave = Query::scalar(c, QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL"));
    const QString valor = db::argument(a, 8).toString() == QLatin1String("VT")
        ? QStringLiteral("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER)")
        : QStringLiteral("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER)");
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,\n"
        "       SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_INDICE,\n"
        "       CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, CODIGO_ESPECIE_COBRANCA, CODIGO_REPRESENTANTE,\n"
        "       DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, MULTA, MORA_DIARIA, DESCONTO, DESPESAS,\n"
        "       ABATIMENTO, VALOR_RECEBIDO, ORIGEM, MANUAL, NUMERO_TITULO_BANCO, VALOR_FECHAMENTO_CAMBIO)\n"
        "SELECT :chave, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.SEQUENCIAL_ESPECIE_TITULO, :numero, T.CODIGO_CLIENTE,\n"
        "       :conta_contabil, T.CODIGO_OBJETO_CUSTO, T.CODIGO_INDICE, :banco, :conta, :especie, :especie,\n"
        "       T.CODIGO_REPRESENTANTE, TRUNC(SYSDATE), :vencimento, :vencimento, ") + valor + QStringLiteral(",\n"
        "       T.MULTA, T.MORA_DIARIA, 0, 0, 0, 0, 'O', 0, '.', 0\n"
        "  FROM ZORVA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :titulo"),
        {{QStringLiteral("chave"), chave}, {QStringLiteral("numero"), db::argument(a, 1)},
         {QStringLiteral("conta_contabil"), db::argument(a, 2)}, {QStringLiteral("especie"), db::argument(a, 3)},
         {QStringLiteral("banco"), db::argument(a, 4)},
         {QStringLiteral("conta"), db::argument(a, 5).toDouble() == 0 ? QVariant() : db::argument(a, 5)},
         {QStringLiteral("vencimento"), db::argument(a, 6)}, {QStringLiteral("titulo"), titulo}});
    // The keys come from the sequences the settlement's conversions draw from too.
    const QVariant conversao = Query::scalar(c, QStringLiteral("SELECT ZORVA_FIN.SQ_CONVERSAO_TITULO_RECEBER.NEXTVAL FROM DUAL"));
    Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, ORIGEM)\n"
                                 "VALUES (:conversao, TRUNC(SYSDATE), 'B')"),
               {{QStringLiteral("conversao"), conversao}});
    // One item for the title the boleto was of, one for the new title.
    for (const auto& [origem, destino] : {std::pair{titulo, QVariant()}, {QVariant(), chave}})
        Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM,\n"
                                     "       SEQUENCIAL_TITULO_DESTINO)\n"
                                     "VALUES (:conversao, :origem, :destino)"),
                   {{QStringLiteral("conversao"), conversao}, {QStringLiteral("origem"), origem}, {QStringLiteral("destino"), destino}});
    return {};
}

// ZORVA_FIN.PKG_TITULO_RECEBER.EXCLUI_TITULO_COMPLEMENTAR(title): undoes the complementary and
// substitute titles made of the title: their titles, conversion items and conversions.
QVariant excluiTituloComplementar(db::Connection& c, db::RoutineArgs& a)
{
    Query conversoes(c);
    conversoes.setSql(QStringLiteral(
        "SELECT O.SEQUENCIAL_CONVERSAO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER O\n"
        "  JOIN ZORVA_FIN.CONVERSAO_TITULO_RECEBER C ON C.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO\n"
        " WHERE O.SEQUENCIAL_TITULO_ORIGEM = :titulo AND C.ORIGEM = 'B'"));
    conversoes.bind(QStringLiteral("titulo"), db::argument(a, 0));
    conversoes.exec();
    QVariantList lista;
    while (conversoes.next())
        lista << conversoes.value(0);
    for (const QVariant& conversao : lista) {
        Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN\n"
                                     " (SELECT SEQUENCIAL_TITULO_DESTINO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER\n"
                                     "   WHERE SEQUENCIAL_CONVERSAO = :conversao AND SEQUENCIAL_TITULO_DESTINO IS NOT NULL)"),
                   {{QStringLiteral("conversao"), conversao}});
        Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :conversao"),
                   {{QStringLiteral("conversao"), conversao}});
        Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.CONVERSAO_TITULO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :conversao"),
                   {{QStringLiteral("conversao"), conversao}});
    }
    return {};
}

} // namespace

void registerPkgTituloReceberComplementar(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR", db::RoutineAccess::Writes, geraTituloComplementar);
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.EXCLUI_TITULO_COMPLEMENTAR", db::RoutineAccess::Writes, excluiTituloComplementar);
}

} // namespace zorva::dbside
