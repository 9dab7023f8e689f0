// What the correction letters of a CT-e call in the database:
//
// ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO(company, date, document kind, document id, book):
// 'S' when the company's period of the date is closed for the book ('I' fiscal, 'C'
// accounting: a row of ZORVA_FIS.FECHAMENTO_PERIODO for its month "MM/YYYY"), 'N' otherwise.
//
// ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE(letter id): applies the stored items of the letter to its
// CT-e. An item of a plain field (its TAG_CCE_CTE names the table CTE and one of its columns)
// writes the new value into that column of the CT-e's row; the composite groups (vehicles,
// drivers, documents, places, parties) name other tables and are applied by their own rules, so
// they are left alone here. A letter that is not stored has no items and changes nothing; an item
// whose field has no row, or a field that names no column of the CT-e, is an error, and nothing
// of the letter is applied.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QRegularExpression>

namespace zorva::dbside {

namespace {

using db::Query;

QVariant consultaFechamento(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant fechado = Query::scalar(c, QStringLiteral(
        "SELECT 'S' FROM ZORVA_FIS.FECHAMENTO_PERIODO "
        " WHERE CODIGO_EMPRESA = :empresa AND TIPO = :tipo AND MES_ANO = TO_CHAR(:data, 'MM/YYYY')"),
        {{QStringLiteral("empresa"), db::argument(a, 0)}, {QStringLiteral("data"), db::argument(a, 1)},
         {QStringLiteral("tipo"), db::argument(a, 4)}});
    return fechado.isNull() ? QStringLiteral("N") : QStringLiteral("S");
}

[[noreturn]] void falha(const QString& texto)
{
    throw db::DbError(QStringLiteral("ORA-20001: ") + texto);
}

QVariant gerarCorrecaoCte(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant idCce = db::argument(a, 0);
    const QVariant idCte = Query::scalar(c, QStringLiteral("SELECT ID_CTE FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE_CCE = :id"),
                                         {{QStringLiteral("id"), idCce}});
    if (idCte.isNull())
        return {};

    struct Item {
        QVariant idItem, tabela, campo, valor;
    };
    std::vector<Item> itens;
    Query q(c, QStringLiteral(
        "SELECT I.ID_CTE_CCE_ITEM, T.ID_TAG_CCE_CTE, UPPER(TRIM(T.TABELA_CTE)) TABELA, UPPER(TRIM(T.CAMPO_CTE)) CAMPO, "
        "       I.VALOR_ALTERADO "
        "  FROM ZORVA_FIS.CTE_CCE_ITEM I LEFT JOIN ZORVA_FIS.TAG_CCE_CTE T ON T.ID_TAG_CCE_CTE = I.ID_TAG_CCE_CTE "
        " WHERE I.ID_CTE_CCE = :id ORDER BY I.ID_CTE_CCE_ITEM"));
    q.bind(QStringLiteral("id"), idCce);
    q.exec();
    while (q.next()) {
        if (q.value(1).isNull())
            falha(QStringLiteral("Campo de correção do item %1 não cadastrado.").arg(q.value(0).toString()));
        itens.push_back({q.value(0), q.value(2), q.value(3), q.value(4)});
    }

    static const QRegularExpression coluna(QStringLiteral("^[A-Z][A-Z0-9_]{0,29}$"));
    db::TransactionGuard guard(c);
    for (const Item& item : itens) {
        if (item.tabela.toString() != QLatin1String("CTE"))
            continue;
        const QString nome = item.campo.toString();
        if (!coluna.match(nome).hasMatch())
            falha(QStringLiteral("Campo \"%1\" do item %2 não existe no CTe.").arg(nome, item.idItem.toString()));
        try {
            Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET %1 = :valor WHERE ID_CTE = :id").arg(nome),
                       {{QStringLiteral("valor"), item.valor}, {QStringLiteral("id"), idCte}});
        } catch (const db::DbError& e) {
            if (e.message().contains(QLatin1String("no such column"), Qt::CaseInsensitive))
                falha(QStringLiteral("Campo \"%1\" do item %2 não existe no CTe.").arg(nome, item.idItem.toString()));
            throw;
        }
    }
    guard.commit();
    return {};
}

} // namespace

void pkg_cte::registerCorrection(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO", consultaFechamento);
    r.add("ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE", db::RoutineAccess::Writes, gerarCorrecaoCte);
}

} // namespace zorva::dbside
