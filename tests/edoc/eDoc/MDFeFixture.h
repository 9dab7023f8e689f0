#pragma once
// The demo manifests on the test database, with a fixed session time zone (-03:00) and the
// linked CT-e's key fixed, so that their TX2 is the same on every machine and every month.
#include "edoc/eDoc/U_eDoc.h"

#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoEDoc.h"
#include "dbside/demo/DemoMDFe.h"
#include "interaction/ScriptedInteraction.h"

#include <ctime>

namespace zorva::edoc_test {

inline const QString kChaveCTeLigado = QStringLiteral("42250311222333000181570010000012341000012340");

class BaseMDFe {
protected:
    BaseMDFe()
    {
        qputenv("TZ", "<-03>3");
        tzset();
        db.loadDemoData();
        db.loadCteDemoData();
        dbside::loadMDFeDemoData(db);
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET CHAVE_ACESSO = :chave WHERE ID_CTE = "
                               "(SELECT ID_CTE FROM ZORVA_FIS.MDFE_DOCUMENTO WHERE ID_MDFE_DOCUMENTO = 1)"),
                {{"chave", kChaveCTeLigado}});
        interacao.setNow(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
    }

    // Technical notes 2021.001 (1.01), 2021.002 (1.02) and 2022.001 (1.00) of the MDF-e in force
    // in production since 2022.
    void notasEmVigor()
    {
        int id = 900;
        for (const auto& [nota, versao] : {std::pair{"2021.001", 1.01}, {"2021.002", 1.02}, {"2022.001", 1.00}})
            db.insert(QStringLiteral("ZORVA_PDV.VIGENCIA_NOTA_TECNICA"),
                      {{"ID_VIGENCIA_NOTA_TECNICA", ++id}, {"CODIGO_TECNICO", nota}, {"MODELO_DOCUMENTO", "58"}, {"VERSAO", versao},
                       {"AMBIENTE", "P"}, {"DATA_VIGENCIA", QDateTime(QDate(2022, 1, 3), QTime(0, 0))}});
    }

    QString coluna(int id, const char* nome)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.MDFE WHERE ID_MDFE = :id").arg(QLatin1String(nome)), {{"id", id}})
            .toString();
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
};

} // namespace zorva::edoc_test
