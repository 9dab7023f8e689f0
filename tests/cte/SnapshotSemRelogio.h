#pragma once
// Snapshots of the database to compare two runs of one action: the columns the clock fills
// (creation and reservation times) are left out, everything else must be equal.
#include "database/FaultInjector.h"

#include <QRegularExpression>

namespace zorva::cte_test {

inline test::Snapshot fotoSemRelogio(db::Connection& connection)
{
    static const QRegularExpression relogio(
        QStringLiteral("\\b(DATA_CRIACAO|DATA_RESERVA|DATA_ALTERACAO|DATA_ATUALIZACAO)=[^|]*"));
    test::Snapshot foto = test::snapshot(connection);
    for (auto& [tabela, linhas] : foto) {
        for (QString& linha : linhas)
            linha.replace(relogio, QStringLiteral("\\1=(relógio)"));
        linhas.sort();
    }
    return foto;
}

} // namespace zorva::cte_test
