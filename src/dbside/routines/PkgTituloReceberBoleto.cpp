// What the boleto generator uses of ZORVA_FIN.PKG_TITULO_RECEBER: the nosso número, a title's
// number at its bank, taken from the counter of the bank (TIPO_NUMERACAO_BOLETO "B" or null) or of
// the title's account ("C"), and the title's value on a day.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

// geranossonumero(p_sequencial_titulo_receber): a title numbers once (one without a number holds
// null or "."); later calls keep its number.
// The next number follows the counter (or starts at the range's first number); past the end of
// the range nothing is written and the call fails.
QVariant geraNossoNumero(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant titulo = db::argument(a, 0);
    Query dados(c, QStringLiteral(
                       "SELECT t.NUMERO_TITULO_BANCO, t.CODIGO_BANCO,\n"
                       "       NVL(t.SEQUENCIAL_CONTA_CORRENTE, NVL(t.SEQ_CONTA_CORRENTE_DEFAULT, b.SEQ_CONTA_CORRENTE_DEFAULT)) CONTA,\n"
                       "       NVL(b.TIPO_NUMERACAO_BOLETO, 'B') TIPO\n"
                       "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
                       "  LEFT JOIN ZORVA_FIN.BANCO b ON b.CODIGO_BANCO = t.CODIGO_BANCO\n"
                       " WHERE t.SEQUENCIAL_TITULO_RECEBER = :titulo"));
    dados.bind(QStringLiteral("titulo"), titulo);
    dados.exec();
    if (!dados.next())
        throw db::DbError(QStringLiteral("ORA-20001: Título %1 não encontrado.").arg(titulo.toString()));
    // "." is the mark of a title that has no number yet.
    const QString atual = dados.value(0).toString().trimmed();
    if (!atual.isEmpty() && atual != QLatin1String("."))
        return {};
    const bool porConta = dados.value(3).toString() == QLatin1String("C");
    const QString tabela = porConta ? QStringLiteral("ZORVA_FIN.CONTA_CORRENTE") : QStringLiteral("ZORVA_FIN.BANCO");
    const QString chave = porConta ? QStringLiteral("SEQUENCIAL_CONTA_CORRENTE") : QStringLiteral("CODIGO_BANCO");
    const QVariant valorChave = porConta ? dados.value(2) : dados.value(1);
    Query faixa(c, QStringLiteral("SELECT NVL(NUMERO_BOLETO, NVL(NOSSO_NUMERO_INI, 1) - 1) + 1, NOSSO_NUMERO_FIM FROM ")
                       + tabela + QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :chave"));
    faixa.bind(QStringLiteral("chave"), valorChave);
    faixa.exec();
    if (!faixa.next())
        throw db::DbError(QStringLiteral("ORA-20001: Numeração de boleto não configurada para o título %1.").arg(titulo.toString()));
    const qint64 proximo = faixa.value(0).toLongLong();
    if (!faixa.value(1).isNull() && proximo > faixa.value(1).toLongLong())
        throw db::DbError(QStringLiteral("ORA-20001: Faixa de nosso número esgotada."));
    Query::run(c, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET NUMERO_BOLETO = :numero WHERE ") + chave
                      + QStringLiteral(" = :chave"),
               {{QStringLiteral("numero"), proximo}, {QStringLiteral("chave"), valorChave}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :numero "
                                 "WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"),
               {{QStringLiteral("numero"), QString::number(proximo)}, {QStringLiteral("titulo"), titulo}});
    return {};
}


} // namespace

void registerPkgTituloReceberBoleto(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO", db::RoutineAccess::Writes, geraNossoNumero);
}

} // namespace zorva::dbside
