// The payable-title routines of ZORVA_FIN and the supplier state of ZORVA_MAT. The value
// routines read the stored title only: the open value is what is left of the value after
// abatements, expenses and payments; the updated value adds, once the due date has passed, the
// fine and the daily interest for each day late.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/OracleFormat.h"
#include "platform/db/Query.h"

#include <vector>

namespace zorva::dbside {

namespace {

// The columns of a payable title its value routines read, in this order (the open value the
// first five), then the date they are asked at. The rules are computed here, once per row of a
// list.
const QStringList kColunasTitulo{QStringLiteral("T.DATA_BAIXA"), QStringLiteral("T.VALOR"),
                                 QStringLiteral("T.ABATIMENTO"), QStringLiteral("T.DESPESAS"),
                                 QStringLiteral("T.VALOR_PAGO"), QStringLiteral("T.DATA_VENCIMENTO"),
                                 QStringLiteral("T.MULTA"),      QStringLiteral("T.MORA_DIARIA")};
enum Coluna { Baixa, Valor, Abatimento, Despesas, Pago, Vencimento, Multa, MoraDiaria, Data };

// 0 once settled, else value less abatement plus expenses less payments, to the cent.
double valorAberto(const db::RowValues& t)
{
    if (!t.isNull(Baixa))
        return 0;
    return db::oracle::roundNumber(
        t.numberOrZero(Valor) - t.numberOrZero(Abatimento) + t.numberOrZero(Despesas) - t.numberOrZero(Pago), 2);
}

// The open value; past the due date (and not settled) with the fine and the daily interest for
// each day late, to the cent.
double valorAtualizado(const db::RowValues& t)
{
    const double aberto = valorAberto(t);
    const double dias = t.isNull(Baixa) ? t.daysAfter(Vencimento, Data) : 0;
    if (dias == 0)
        return aberto;
    return db::oracle::roundNumber(aberto + t.numberOrZero(Multa) + t.numberOrZero(MoraDiaria) * dias, 2);
}

// A column of the listed titles (key 0 of the key list) of one supplier, each once, in the order
// of the titles, joined by ", " (LISTAGG over the titles).
QVariant concatenaTitulos(db::Connection& c, const db::RoutineArgs& a, const QString& coluna)
{
    db::Query q(c, QStringLiteral("SELECT ") + coluna + QStringLiteral(
        " FROM ZORVA_FIN.TITULO_PAGAR T WHERE NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :fornecedor"
        "   AND T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)"
        " ORDER BY T.SEQUENCIAL_TITULO_PAGAR"));
    q.bind(QStringLiteral("fornecedor"), db::argument(a, 0));
    q.exec();
    QStringList partes;
    while (q.next()) {
        const QString parte = q.value(0).toString();
        if (!parte.isEmpty() && !partes.contains(parte))
            partes << parte;
    }
    return partes.isEmpty() ? QVariant() : QVariant(partes.join(QStringLiteral(", ")));
}

// A line of a cost split to be written: commitment, cost object and its weight.
struct LinhaRateio {
    QVariant empenho, objeto;
    double peso;
};

std::vector<LinhaRateio> linhasRateio(db::Connection& c, const QString& sql, const QVariant& chave)
{
    db::Query q(c, sql);
    q.bind(QStringLiteral("chave"), chave);
    q.exec();
    std::vector<LinhaRateio> linhas;
    while (q.next())
        linhas.push_back({q.value(0), q.value(1), q.value(2).toDouble()});
    return linhas;
}

// The title's cost split replaced by the lines, each its share of the title's value by weight, in
// cents, the last line taking what rounding left over. Without lines nothing changes.
void substituiRateio(db::Connection& c, const QVariant& titulo, const std::vector<LinhaRateio>& linhas, double pesoTotal)
{
    if (linhas.empty() || pesoTotal <= 0)
        return;
    const qint64 valor = qRound64(db::Query::scalar(c, QStringLiteral("SELECT NVL(VALOR, 0) FROM ZORVA_FIN.TITULO_PAGAR"
                                                                      " WHERE SEQUENCIAL_TITULO_PAGAR = :titulo"),
                                                    {{QStringLiteral("titulo"), titulo}})
                                      .toDouble()
                                  * 100.0);
    db::Query::run(c, QStringLiteral("DELETE ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :titulo"),
                   {{QStringLiteral("titulo"), titulo}});
    qint64 restante = valor;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const qint64 centavos = i + 1 == linhas.size() ? restante : qRound64(valor * linhas[i].peso / pesoTotal);
        restante -= centavos;
        db::Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                                         " CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR)"
                                         " VALUES (ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :titulo, :empenho, :objeto, :valor)"),
                       {{QStringLiteral("titulo"), titulo}, {QStringLiteral("empenho"), linhas[i].empenho},
                        {QStringLiteral("objeto"), linhas[i].objeto}, {QStringLiteral("valor"), centavos / 100.0}});
    }
}

} // namespace

void registerPkgTituloPagar(db::RoutineRegistry& r)
{
    // (invoice): the purchase orders the invoice delivered, each once in order, joined by ", ".
    r.add("ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA", [](db::Connection& c, db::RoutineArgs& a) {
        db::Query q(c, QStringLiteral("SELECT DISTINCT NUMERO_ORDEM_COMPRA FROM ZORVA_MAT.ORDEM_COMPRA_ENTREGUE"
                                      " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota ORDER BY NUMERO_ORDEM_COMPRA"));
        q.bind(QStringLiteral("nota"), db::argument(a, 0));
        q.exec();
        QStringList ordens;
        while (q.next())
            ordens << q.value(0).toString();
        return ordens.isEmpty() ? QVariant() : QVariant(ordens.join(QStringLiteral(", ")));
    });
    // (table, title): the title's cost split replaced by the table's lines, each its percentage of
    // the title's value.
    r.add("ZORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR", db::RoutineAccess::Writes,
          [](db::Connection& c, db::RoutineArgs& a) {
              substituiRateio(c, db::argument(a, 1),
                              linhasRateio(c, QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, NVL(PERCENTUAL, 0)"
                                                             " FROM ZORVA_GER.TABELA_RATEIO_ITEM WHERE ID_TABELA_RATEIO = :chave"
                                                             " ORDER BY ID_TABELA_RATEIO_ITEM"),
                                           db::argument(a, 0)),
                              100.0);
              return QVariant();
          });
    // (invoice, title, due date): the title's cost split replaced by the invoice's, in the
    // proportions of the invoice's rows; an invoice without a split leaves the title's as it is.
    r.add("ZORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR", db::RoutineAccess::Writes,
          [](db::Connection& c, db::RoutineArgs& a) {
              const std::vector<LinhaRateio> linhas = linhasRateio(
                  c, QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, NVL(VALOR, 0) FROM ZORVA_MAT.NOTA_ENTRADA_CUSTO"
                                    " WHERE SEQUENCIAL_NOTA_ENTRADA = :chave ORDER BY ID_NOTA_ENTRADA_CUSTO"),
                  db::argument(a, 0));
              double total = 0;
              for (const LinhaRateio& linha : linhas)
                  total += linha.peso;
              substituiRateio(c, db::argument(a, 1), linhas, total);
              return QVariant();
          });
    // (commitment, company, cost object): the ledger account the commitment posts to: the account
    // of the company, or of the company it is a branch of, numbered as the commitment.
    r.add("ZORVA_FIN.PROCURA_CONTA_EMPENHO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral(
            "SELECT MIN(C.CONTA) FROM ZORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = :p0"
            "   AND (C.CODIGO_EMPRESA = :p1"
            "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :p1))"),
                                     a);
    });
    // (key), run by the delete trigger of the titles: a title that was paid (payment rows of its
    // own or of an invoice) keeps its history; deleting it is refused.
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.VERIFICA_EXCLUSAO", [](db::Connection& c, db::RoutineArgs& a) {
        const qint64 pagamentos = db::scalarOfArguments(c, QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = :p0)"
            "     + (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_FATURA WHERE SEQUENCIAL_TITULO_PAGAR = :p0) FROM DUAL"),
                                                        a).toLongLong();
        if (pagamentos > 0)
            throw db::DbError(QStringLiteral("ORA-20001: O título a pagar %1 possui pagamentos e não pode ser excluído.")
                                  .arg(db::argument(a, 0).toString()));
        return QVariant(0);
    });
    // (key, date): what is still owed on the title.
    r.addRowFunction("ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO", "ZORVA_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR",
                     kColunasTitulo.mid(0, Pago + 1), 1, [](const db::RowValues& t) { return db::RowAnswer::number(valorAberto(t)); });
    // (key, date): the open value with the fine and the daily interest of the days past due.
    r.addRowFunction("ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO", "ZORVA_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR",
                     kColunasTitulo, 1, [](const db::RowValues& t) { return db::RowAnswer::number(valorAtualizado(t)); });
    // (key, date, index): what was paid of the title.
    r.addRowExpression("ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO", "ZORVA_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR",
                       "COALESCE(T.VALOR_PAGO, 0)", 2);
    // (supplier, date): the receipt's titles of the supplier: numbers, emission and due dates,
    // receipt observations.
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO", [](db::Connection& c, db::RoutineArgs& a) {
        return concatenaTitulos(c, a, QStringLiteral("T.NUMERO_TITULO"));
    });
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO", [](db::Connection& c, db::RoutineArgs& a) {
        return concatenaTitulos(c, a, QStringLiteral("TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY')"));
    });
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO", [](db::Connection& c, db::RoutineArgs& a) {
        return concatenaTitulos(c, a, QStringLiteral("TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY')"));
    });
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO", [](db::Connection& c, db::RoutineArgs& a) {
        return concatenaTitulos(c, a, QStringLiteral("T.OBSERVACAO"));
    });
    // (key): 1 while the title is not settled.
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.ABERTO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT CASE WHEN DATA_BAIXA IS NULL THEN 1 ELSE 0 END"
                                                       " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :p0"), a);
    });
    // (key): 1 once the title is settled.
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.LIQUIDADO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT CASE WHEN DATA_BAIXA IS NULL THEN 0 ELSE 1 END"
                                                       " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :p0"), a);
    });
    // (key): what was paid of the title.
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT NVL(VALOR_PAGO, 0) FROM ZORVA_FIN.TITULO_PAGAR"
                                                       " WHERE SEQUENCIAL_TITULO_PAGAR = :p0"), a);
    });
    // (key): the amount paid.
    r.add("ZORVA_FIN.PKG_TITULO_PAGAR.PAGO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT NVL(VALOR_PAGO, 0) FROM ZORVA_FIN.TITULO_PAGAR"
                                                       " WHERE SEQUENCIAL_TITULO_PAGAR = :p0"), a);
    });
    // (index, date): the index's latest rate on or before the date; 1 without any.
    r.addFromRows("ZORVA_FIN.VALOR_INDICE", [](db::Connection& c, db::RoutineArgs& a) {
        const QVariant taxa = db::scalarOfArguments(c, QStringLiteral(
            "SELECT VALOR FROM ZORVA_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :p0 AND DATA = "
            "(SELECT MAX(DATA) FROM ZORVA_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :p0 AND DATA <= TRUNC(:p1))"), a);
        return taxa.isNull() ? QVariant(1.0) : taxa;
    });
    // (key): who the title is owed to: the customer's name when it has one, else the supplier's.
    r.add("ZORVA_FIN.DESCRICAO_TITULO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral(
            "SELECT NVL((SELECT E.NOME FROM ZORVA_FIN.CLIENTE CL JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = CL.ID_ENTIDADE"
            "             WHERE CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE),"
            "           (SELECT F.RAZAO_SOCIAL FROM ZORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR))"
            "  FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :p0"), a);
    });
    // (kind): 1 when the session user may record occurrences of the kind: a kind that lists its
    // users is theirs only.
    r.add("ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO", [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral(
            "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM ZORVA_FIN.OCORRENCIA_PAGAR_USUARIO U WHERE U.ID_OCORRENCIA_PAGAR = :p0)"
            "              OR EXISTS (SELECT 1 FROM ZORVA_FIN.OCORRENCIA_PAGAR_USUARIO U WHERE U.ID_OCORRENCIA_PAGAR = :p0"
            "                          AND UPPER(U.USUARIO) = UPPER(USER)) THEN 1 ELSE 0 END FROM DUAL"), a);
    });
    // (supplier): "B" when payments to the supplier are blocked, "L" otherwise.
    r.add("ZORVA_MAT.SITUACAO_FORNECEDOR", [](db::Connection& c, db::RoutineArgs& a) {
        const QVariant situacao = db::scalarOfArguments(c, QStringLiteral(
            "SELECT SITUACAO_FINANCEIRA FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :p0"), a);
        return situacao.toString() == QLatin1String("B") ? QVariant(QStringLiteral("B")) : QVariant(QStringLiteral("L"));
    });
}

} // namespace zorva::dbside
