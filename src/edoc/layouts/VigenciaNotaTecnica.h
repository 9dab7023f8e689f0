#pragma once
// Technical notes of the electronic documents ("2020.005", "2020.006", "2021.001" ...) change the
// layouts from a date that depends on the company, the document model, the note's version and the
// environment. The dates live in the database behind ZORVA_PDV.DATAVIGENCIANOTATECNICA; the TX2
// builders ask it before they write the tags a note introduces.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zorva {

namespace db {
class Connection;
}

// 01/01/2021: a note whose date is on or before it never counts as in force.
QDateTime dataReferenciaNotaTecnica();

// The environment letter of a caption ("Produção", "Homologação"): its first letter in upper
// case, "P" when the caption is empty.
QString letraAmbiente(const QString& rotulo);

// The date from which the note's version applies (DATA_VIGENCIA of the stored function selected
// from DUAL); an invalid QDateTime when the function returns null. A null or empty model is "55".
QDateTime buscarVigenciaNotaTecnica(db::Connection& conexao, const QString& nota, const QVariant& empresa,
                                    const QString& modelo, double versao, const QString& ambiente);

// In force: the note's date is strictly after 01/01/2021 and not after the server's clock.
bool notaTecnicaVigente(const QDateTime& vigencia, const QDateTime& agoraServidor);

} // namespace zorva
