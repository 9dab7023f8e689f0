// The CT-e numbering functions of ZORVA_FIS: gerar_numero_cte (issuer, series, kind) and
// gerar_numero_cte_manual (the same and the CT-e id). Numbers run per issuer entity, series and
// kind, one after the other, and no two CT-es get the same number.
//
// Every number handed out is kept in ZORVA_FIS.CTE_NUMERO_RESERVADO. The next number is one
// above the greatest one stored or kept for the issuer, series and kind, so two CT-es typed at
// the same time, neither of them saved yet, still get distinct numbers. A CT-e keeps one
// reservation: asking again for the same CT-e, series and kind gives the same number as long as
// no other CT-e took it; asking with another series or kind gives up the old reservation (a
// number never stored may then be handed out again, so no gap is left behind).
//
// The kind is not among the columns the console writes: the stored row takes the kind of the
// reservation whose number it carries (ATUALIZAR_CTE, run when the row is written).
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

// Reservations tried before a clash with other workstations is reported.
const int kReservationAttempts = 20;

struct NumberKey {
    qint64 emitente;
    qint64 serie;
    QString especie;

    std::vector<std::pair<QString, QVariant>> params(qint64 idCte, const QVariant& numero = {}) const
    {
        return {{QStringLiteral("emitente"), emitente}, {QStringLiteral("serie"), serie},
                {QStringLiteral("especie"), especie}, {QStringLiteral("id"), idCte},
                {QStringLiteral("numero"), numero}};
    }
};

// Whether another CT-e than `idCte` holds the number, stored or reserved.
bool takenByAnother(db::Connection& c, const NumberKey& key, qint64 idCte, const QVariant& numero)
{
    return !Query::scalar(c, QStringLiteral(
        "SELECT 1 FROM ZORVA_FIS.CTE "
        " WHERE EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie "
        "   AND NUMERO_DOCUMENTO = :numero AND ID_CTE <> :id "
        "UNION ALL "
        "SELECT 1 FROM ZORVA_FIS.CTE_NUMERO_RESERVADO "
        " WHERE EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie "
        "   AND NUMERO_DOCUMENTO = :numero AND NVL(ID_CTE, -1) <> :id"),
        key.params(idCte, numero)).isNull();
}

// The number the CT-e already has for this key: its stored one, else its reservation; NULL
// when it has none or another CT-e took it meanwhile.
QVariant numberHeld(db::Connection& c, const NumberKey& key, qint64 idCte)
{
    for (const char* sql : {
             "SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id "
             "   AND EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie",
             "SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE_NUMERO_RESERVADO WHERE ID_CTE = :id "
             "   AND EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie"}) {
        const QVariant numero = Query::scalar(c, QString::fromLatin1(sql), key.params(idCte));
        if (!numero.isNull() && !takenByAnother(c, key, idCte, numero))
            return numero;
    }
    return {};
}

std::optional<NumberKey> keyOf(const db::RoutineArgs& a)
{
    const QVariant emitente = db::argument(a, 0);
    const QVariant serie = db::argument(a, 1);
    const QString especie = db::argument(a, 2).toString().trimmed();
    if (emitente.isNull() || serie.isNull() || especie.isEmpty())
        return std::nullopt;
    return NumberKey{emitente.toLongLong(), serie.toLongLong(), especie};
}

// gerar_numero_cte_manual(issuer, series, kind, CT-e id): the number the CT-e holds for this
// key, or a new one. NULL when issuer, series or kind is missing.
QVariant gerarNumeroCteManual(db::Connection& c, db::RoutineArgs& a)
{
    const auto key = keyOf(a);
    if (!key)
        return {};
    const qint64 idCte = db::argument(a, 3).toLongLong();
    if (idCte > 0) {
        const QVariant held = numberHeld(c, *key, idCte);
        if (!held.isNull())
            return held;
    }
    return pkg_cte::reservarNumero(c, key->emitente, key->serie, key->especie, idCte);
}

// gerar_numero_cte(issuer, series, kind): a new number, for a CT-e not created yet.
QVariant gerarNumeroCte(db::Connection& c, db::RoutineArgs& a)
{
    const auto key = keyOf(a);
    if (!key)
        return {};
    return pkg_cte::reservarNumero(c, key->emitente, key->serie, key->especie, 0);
}

// The next number after every one stored or kept for the key.
qint64 nextNumber(db::Connection& c, const NumberKey& key, qint64 idCte)
{
    return Query::scalar(c, QStringLiteral(
        "SELECT NVL(MAX(NUMERO_DOCUMENTO), 0) + 1 FROM ("
        " SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE "
        "  WHERE EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie "
        " UNION ALL "
        " SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE_NUMERO_RESERVADO "
        "  WHERE EMITENTE_ID_ENTIDADE = :emitente AND SERIE = :serie AND ESPECIE = :especie)"),
        key.params(idCte)).toLongLong();
}

} // namespace

qint64 pkg_cte::reservarNumero(db::Connection& c, qint64 emitente, qint64 serie, const QString& especie,
                               qint64 idCte)
{
    const NumberKey key{emitente, serie, especie};
    if (idCte > 0)
        Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIS.CTE_NUMERO_RESERVADO WHERE ID_CTE = :id"),
                   {{QStringLiteral("id"), idCte}});
    // Another workstation may keep the same number between our reading and our writing: the
    // reservation's key refuses the second one, which then reads again.
    for (int attempt = 1;; ++attempt) {
        const qint64 numero = nextNumber(c, key, idCte);
        try {
            Query::run(c, QStringLiteral(
                "INSERT INTO ZORVA_FIS.CTE_NUMERO_RESERVADO "
                " (EMITENTE_ID_ENTIDADE, SERIE, ESPECIE, NUMERO_DOCUMENTO, ID_CTE, DATA_RESERVA) "
                "VALUES (:emitente, :serie, :especie, :numero, DECODE(:id, 0, NULL, :id), SYSDATE)"),
                key.params(idCte, numero));
            return numero;
        } catch (const db::DbError& e) {
            if (!e.uniqueViolation() || attempt == kReservationAttempts)
                throw;
        }
    }
}

void pkg_cte::registerNumbering(db::RoutineRegistry& r)
{
    // The screens ask for numbers in queries, as Oracle allows of autonomous functions.
    r.add("ZORVA_FIS.GERAR_NUMERO_CTE_MANUAL", db::RoutineAccess::Autonomous, gerarNumeroCteManual);
    r.add("ZORVA_FIS.GERAR_NUMERO_CTE", db::RoutineAccess::Autonomous, gerarNumeroCte);
}

} // namespace zorva::dbside
