#pragma once
// ZORVA_FIS.PKG_CTE and its neighbours (the CT-e numbering functions of ZORVA_FIS and the
// equipment description of ZORVA_FRO): the database side of the CT-e screens. What each routine
// does is written next to its registration; every one of them is deterministic, given the rows
// of the database and the database clock, but for the random numeric code of a new access key.
//
// ATUALIZAR_CTE answers for what the database does by itself when a CT-e or one of its service
// components is written: it gives the stored row the kind of its number and recomputes the
// totals and taxes that the editor reads back. The schema's triggers on ZORVA_FIS.CTE and
// ZORVA_FIS.CTE_SERVICO_COMPONENTE call it.
#include "platform/db/RoutineRegistry.h"

#include <QStringList>

#include <functional>

namespace zorva::dbside {

void registerPkgCte(db::RoutineRegistry& registry);

// BUSCADADOSENTIDADE takes 23 IN OUT parameters in this order (names as the callers bind them).
const QStringList& buscaDadosEntidadeParametros();

// COPIAR_CTE takes 21 IN parameters in this order.
const QStringList& copiarCteParametros();

namespace pkg_cte {

// The parts of the package, each registered by its own file.
void registerLookups(db::RoutineRegistry& registry);
void registerNumbering(db::RoutineRegistry& registry);
void registerPartyData(db::RoutineRegistry& registry);
void registerCalculation(db::RoutineRegistry& registry);
void registerTitles(db::RoutineRegistry& registry);
void registerCopy(db::RoutineRegistry& registry);
void registerCorrection(db::RoutineRegistry& registry);
void registerCancellation(db::RoutineRegistry& registry);
void registerInvoicingUndo(db::RoutineRegistry& registry);

// BUSCADADOSENTIDADE on its parameters (buscaDadosEntidadeParametros()).
QVariant buscaDadosEntidade(db::Connection& connection, db::RoutineArgs& parameters);
// The parties of a CT-e whose snapshot comes from the entity register: the five of the transport
// and the issuer.
enum class Parte { Remetente, Destinatario, Expedidor, Recebedor, Tomador, Emitente };
// Points the party at the entity and fills its snapshot columns from the register, with the
// entity's own address.
void atualizarParte(db::Connection& connection, qint64 idCte, Parte parte, const QVariant& idEntidade);
// The 44 digits of a CT-e's access key by the public rule: state code, year and month of
// emission, issuer CNPJ, model, series, number, emission mode, numeric code and the modulus-11
// check digit; empty when a field the key needs is missing.
struct CamposChave {
    QVariant uf, emissao, cnpj, modelo, serie, numero, formaEmissao;
    qint64 codigoNumerico = 0;
};
QString chaveAcesso(const CamposChave& campos);
// The numeric code of a CT-e's new key: random, of one to eight digits, never its number.
qint64 sortearCodigoNumerico(qint64 idCte, qint64 numero);
// Where the draws come from: the system's random source unless a test sets its own (empty: back
// to the system's), given the CT-e's id and the attempt (0, 1, ...); a draw out of range or equal
// to the number is drawn again.
using SorteioCodigo = std::function<qint64(qint64 idCte, int tentativa)>;
void setSorteioCodigo(SorteioCodigo sorteio);
// The modulus-11 check digit of the first 43 digits.
int digitoChaveAcesso(const QString& digitos43);
// Recomputes the CT-e's kind, key (while in typing), totals and taxes (ATUALIZAR_CTE).
void atualizarCte(db::Connection& connection, qint64 idCte);
// The next free number for the issuer, series and kind, reserved for the CT-e id (0: none).
qint64 reservarNumero(db::Connection& connection, qint64 emitente, qint64 serie, const QString& especie,
                      qint64 idCte);

} // namespace pkg_cte

} // namespace zorva::dbside
