// Finance packages the receivables screens call: the extended due date of a title, whether a
// ledger account has children, and the open and updated values of a title with the fine and
// interest it owes at a date.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/OracleFormat.h"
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

// The columns of a receivable title its value routines read: each reads the open value's four
// first, then those its rule needs, then the date it is asked at. The rules are computed here,
// once per row of a list.
const QStringList kColunasAberto{QStringLiteral("T.DATA_BAIXA"), QStringLiteral("T.VALOR"),
                                 QStringLiteral("T.VALOR_RECEBIDO"), QStringLiteral("T.ABATIMENTO")};
enum Coluna { Baixa, Valor, Recebido, Abatimento, Seguinte };

// What is still owed: 0 for a settled title, else value minus amount received and abatement,
// never below 0.
double valorAberto(const db::RowValues& t)
{
    if (!t.isNull(Baixa))
        return 0;
    const double saldo = t.numberOrZero(Valor) - t.numberOrZero(Recebido) - t.numberOrZero(Abatimento);
    return saldo > 0 ? saldo : 0;
}

// Whole days the title is late at the date (the last value); 0 when it is not late, is settled,
// or either date is missing.
double diasAtraso(const db::RowValues& t, int vencimento)
{
    return t.isNull(Baixa) ? t.daysAfter(vencimento, t.size() - 1) : 0;
}

// The fine once the title is late: its open value times its fine percent (the value at
// `percentual`), to the cent.
double valorMulta(const db::RowValues& t, int vencimento, int percentual)
{
    if (diasAtraso(t, vencimento) == 0)
        return 0;
    return db::oracle::roundNumber(valorAberto(t) * t.numberOrZero(percentual) / 100, 2);
}

// The interest: the title's daily interest (the value at `diaria`) for each day late, to the cent.
double valorMora(const db::RowValues& t, int vencimento, int diaria)
{
    const double dias = diasAtraso(t, vencimento);
    if (dias == 0)
        return 0;
    return db::oracle::roundNumber(t.numberOrZero(diaria) * dias, 2);
}

} // namespace

void registerPkgFinanceiro(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", db::RoutineAccess::Reads, vencimentoProrrogado);
    r.add("ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", db::RoutineAccess::Reads, possuiFilhos);
    // ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(title[, date]): what is still owed, whatever the
    // date. Null for an unknown title.
    r.addRowFunction("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", "ZORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
                     kColunasAberto, 1, [](const db::RowValues& t) { return db::RowAnswer::number(valorAberto(t)); });
    // ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(title[, date]): the open value plus expenses,
    // as a decimal (0 when nothing is open); at a date, with the fine and the interest the title
    // owes at that date added (what the settlement charges and an updated boleto asks for).
    enum { Despesas = Seguinte, Vencimento, Multa, MoraDiaria };
    r.addRowFunction("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", "ZORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
                     kColunasAberto + QStringList{QStringLiteral("T.DESPESAS"), QStringLiteral("T.DATA_VENCIMENTO"),
                                                  QStringLiteral("T.MULTA"), QStringLiteral("T.MORA_DIARIA")},
                     1, [](const db::RowValues& t) {
                         const double aberto = valorAberto(t);
                         const double atualizado = aberto == 0 ? 0.0 : aberto + t.numberOrZero(Despesas);
                         if (t.isNull(t.size() - 1))
                             return db::RowAnswer::decimal(atualizado);
                         return db::RowAnswer::decimal(atualizado + valorMulta(t, Vencimento, Multa)
                                                       + valorMora(t, Vencimento, MoraDiaria));
                     });
    // ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(title, date) and VALOR_MORA(title, date): the fine
    // and the interest the title owes at the date.
    r.addRowFunction("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", "ZORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
                     kColunasAberto + QStringList{QStringLiteral("T.DATA_VENCIMENTO"), QStringLiteral("T.MULTA")}, 1,
                     [](const db::RowValues& t) { return db::RowAnswer::number(valorMulta(t, Seguinte, Seguinte + 1)); });
    r.addRowFunction("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_MORA", "ZORVA_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER",
                     {QStringLiteral("T.DATA_BAIXA"), QStringLiteral("T.DATA_VENCIMENTO"), QStringLiteral("T.MORA_DIARIA")}, 1,
                     [](const db::RowValues& t) { return db::RowAnswer::number(valorMora(t, 1, 2)); });
    r.add("ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO", db::RoutineAccess::Reads, permissaoInstrucao);
}

} // namespace zorva::dbside
