// ZORVA_VEN.PKG_TABELA_PRECO: the prices a sales order item may take. PPL_TABELA_PRECO is a
// table function of one row per product of a price table: its minimum price and, when the table
// has a base table, the base table's number and price and the released and promotional prices
// that may go below it; VALOR_UNITARIO_TABELA gives the table value of a product.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

// (table, product, company, client, condition, date, line, region, representative, species,
// section, weight): the product's row of the table; no row for a product outside it. The prices
// do not vary with the other arguments here.
std::vector<db::Row> pplTabelaPreco(db::Connection& c, const db::RoutineArgs& a)
{
    Query q(c, QStringLiteral(
        "SELECT I.PRECO_MINIMO, NVL(T.SEQUENCIAL_TABELA_PRECO_BASE, 0),\n"
        "       (SELECT B.SEQUENCIAL_PRODUTO FROM ZORVA_VEN.ITEM_PRECO B\n"
        "         WHERE B.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO_BASE AND B.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO),\n"
        "       (SELECT TB.NUMERO_TABELA FROM ZORVA_VEN.TABELA_PRECO TB WHERE TB.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO_BASE),\n"
        "       (SELECT B.PRECO_MINIMO FROM ZORVA_VEN.ITEM_PRECO B\n"
        "         WHERE B.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO_BASE AND B.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO),\n"
        "       NVL(I.PRECO_LIBERADO, 0), NVL(I.PRECO_PROMOCAO, 0), I.PESO_MINIMO_NEGOCIADO\n"
        "  FROM ZORVA_VEN.ITEM_PRECO I, ZORVA_VEN.TABELA_PRECO T\n"
        " WHERE T.SEQUENCIAL_TABELA_PRECO = I.SEQUENCIAL_TABELA_PRECO\n"
        "   AND I.SEQUENCIAL_TABELA_PRECO = :tabela AND I.SEQUENCIAL_PRODUTO = :produto"));
    q.bind(QStringLiteral("tabela"), db::argument(a, 0));
    q.bind(QStringLiteral("produto"), db::argument(a, 1));
    q.exec();
    std::vector<db::Row> linhas;
    while (q.next()) {
        db::Row linha;
        for (int i = 0; i < 8; ++i)
            linha.push_back(q.value(i));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// (table, product, line, condition, client, region): the product's table value.
QVariant valorUnitarioTabela(db::Connection& c, db::RoutineArgs& a)
{
    return Query::scalar(c, QStringLiteral("SELECT VALOR_TABELA FROM ZORVA_VEN.ITEM_PRECO"
                                           " WHERE SEQUENCIAL_TABELA_PRECO = :tabela AND SEQUENCIAL_PRODUTO = :produto"),
                         {{QStringLiteral("tabela"), db::argument(a, 0)}, {QStringLiteral("produto"), db::argument(a, 1)}});
}

} // namespace

void registerPkgTabelaPreco(db::RoutineRegistry& r)
{
    r.addRowSource(QStringLiteral("ZORVA_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO"),
                   {QStringLiteral("PRECO_MINIMO"), QStringLiteral("TABELA_PRECO_BASE"), QStringLiteral("SEQUENCIAL_PRODUTO_BASE"),
                    QStringLiteral("NUMERO_TABELA_BASE"), QStringLiteral("PRECO_BASE"), QStringLiteral("PRECO_LIBERADO"),
                    QStringLiteral("PRECO_PROMOCAO"), QStringLiteral("PESO_MINIMO_NEGOCIADO")},
                   12, pplTabelaPreco);
    r.add("ZORVA_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA", valorUnitarioTabela);
}

} // namespace zorva::dbside
