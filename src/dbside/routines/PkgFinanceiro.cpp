// Finance packages the receivables screens call: the extended due date of a title, whether a
// ledger account has children, and the open and updated values of a title.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

// ZORVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(local company, due date): the first working day
// on or after the date. Here a working day is any day but Saturday and Sunday, for every company
// (the installation's own holiday calendar is not kept in this database). Null for a null date.
QVariant vencimentoProrrogado(db::Connection&, db::RoutineArgs& a)
{
    const QVariant data = db::argument(a, 1);
    if (data.isNull())
        return {};
    // From SQL a date arrives as its day number; from C++ as a date.
    bool numero = false;
    const double diaJuliano = data.toDouble(&numero);
    QDateTime dia = data.metaType().id() == QMetaType::QDateTime || !numero ? data.toDateTime() : db::fromJulianDay(diaJuliano);
    if (!dia.isValid())
        return {};
    dia.setTime(QTime(0, 0));
    while (dia.date().dayOfWeek() > 5)
        dia = dia.addDays(1);
    return dia;
}

// ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(account, company): 1 when some account of the chart
// of that company names it as its parent, else 0.
QVariant possuiFilhos(db::Connection& c, db::RoutineArgs& a)
{
    return Query::scalar(c, QStringLiteral("SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END FROM ZORVA_FIS.CONTA_CONTABIL "
                                           " WHERE CONTA_PAI = :conta AND CODIGO_EMPRESA = :empresa"),
                         {{QStringLiteral("conta"), db::argument(a, 0)}, {QStringLiteral("empresa"), db::argument(a, 1)}});
}

// ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(instruction): 1 when the session user may give
// the collection instruction: an instruction that lists its users is theirs only.
QVariant permissaoInstrucao(db::Connection& c, db::RoutineArgs& a)
{
    return Query::scalar(c, QStringLiteral(
        "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM ZORVA_FIN.INSTRUCAO_COBRANCA_USUARIO U"
        "                              WHERE U.CODIGO_INSTRUCAO_COBRANCA = :instrucao)"
        "              OR EXISTS (SELECT 1 FROM ZORVA_FIN.INSTRUCAO_COBRANCA_USUARIO U"
        "                          WHERE U.CODIGO_INSTRUCAO_COBRANCA = :instrucao AND UPPER(U.USUARIO) = UPPER(USER))"
        "       THEN 1 ELSE 0 END FROM DUAL"),
        {{QStringLiteral("instrucao"), db::argument(a, 0)}});
}

} // namespace

void registerPkgFinanceiro(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", db::RoutineAccess::Reads, vencimentoProrrogado);
    r.add("ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", db::RoutineAccess::Reads, possuiFilhos);
    // ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(title): what is still owed: 0 for a settled title,
    // else value minus amount received and abatement (never below 0). Null for an unknown title.
    r.addRowExpression("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", "ZORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
                       "CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0"
                       "     WHEN COALESCE(T.VALOR, 0) - COALESCE(T.VALOR_RECEBIDO, 0) - COALESCE(T.ABATIMENTO, 0) > 0"
                       "     THEN COALESCE(T.VALOR, 0) - COALESCE(T.VALOR_RECEBIDO, 0) - COALESCE(T.ABATIMENTO, 0)"
                       "     ELSE 0 END");
    // ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(title): the open value plus expenses, as a
    // decimal; interest and fines are charged at settlement, not carried here.
    r.addRowExpression("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", "ZORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
                       "CASE WHEN ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) = 0 THEN 0.0"
                       "     ELSE ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER)"
                       "          + COALESCE(T.DESPESAS, 0) + 0.0 END");
    r.add("ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO", db::RoutineAccess::Reads, permissaoInstrucao);
}

} // namespace zorva::dbside
