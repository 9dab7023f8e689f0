// The free criterion of the filter dialog can only read: a criterion calling a stored routine
// that writes rows or session state is refused, and nothing it names runs.
#include "database/TestDatabase.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "shell/C_FiltroGlobal.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

struct Criterio {
    const char* name;
    const char* texto;
};

void PrintTo(const Criterio& c, std::ostream* out)
{
    *out << c.name;
}

class CriterioQueEscreve : public ::testing::TestWithParam<Criterio> {
protected:
    void SetUp() override
    {
        for (int id : {1, 2})
            db.insert("ZORVA_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"FECHADO", 0}});
        db.exec("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 1}});
        lista.SetDatabaseName("Data_Base");
        lista.SQL.SetText("SELECT ID_CTE, FECHADO FROM ZORVA_FIS.CTE");
        lista.Open();
    }

    // What the criterion could have changed: the CT-es' FECHADO and the session's company.
    QString estado()
    {
        return db.scalar("SELECT SUM(FECHADO) || '/' || ZORVA.PKG_ZORVA.GET_EMPRESA FROM ZORVA_FIS.CTE").toString();
    }

    test::TestDatabase db;
    db::Dataset lista;
};

TEST_P(CriterioQueEscreve, IsRefusedAndChangesNothing)
{
    const QString antes = estado();
    TF_FiltroGlobal filtro;
    filtro.SQL_MAINTABLE = lista.SQL.Text();
    filtro.MemoWhere->setText(QString::fromUtf8(GetParam().texto));
    EXPECT_THROW(filtro.Filtro(lista, true), db::DbError);
    EXPECT_EQ(estado().toStdString(), antes.toStdString());

    // Even a command that reached the list some other way cannot write from its query.
    db::Dataset direto;
    direto.SetDatabaseName("Data_Base");
    direto.SQL.SetText("SELECT * FROM (" + lista.SQL.Text() + ") X WHERE " + QString::fromUtf8(GetParam().texto));
    EXPECT_THROW(direto.Open(), db::DbError);
    EXPECT_EQ(estado().toStdString(), antes.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Casos, CriterioQueEscreve, ::testing::Values(
    Criterio{"FechaEReabreCte", "ZORVA_FIS.PKG_CTE.FECHAR_REABRIR_CTE(ID_CTE) IS NULL"},
    Criterio{"TrocaAEmpresaDaSessao", "ZORVA.PKG_ZORVA.SET_EMPRESA(99) IS NULL"},
    Criterio{"NumeroReservadoNumaSubconsulta",
             "ID_CTE IN (SELECT ZORVA_FIS.GERAR_NUMERO_CTE(1, 1, 'CTe') FROM DUAL) OR "
             "ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE(ID_CTE) IS NULL"}),
    zorva::test::CaseName());

TEST(CriterioQueLe, StillFiltersThroughRoutinesThatRead)
{
    test::TestDatabase db;
    for (int id : {1, 2})
        db.insert("ZORVA_FIS.CTE", {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", id == 1 ? "A" : "D"}});
    db::Dataset lista;
    lista.SetDatabaseName("Data_Base");
    lista.SQL.SetText("SELECT ID_CTE, SITUACAO FROM ZORVA_FIS.CTE");
    lista.Open();
    TF_FiltroGlobal filtro;
    filtro.SQL_MAINTABLE = lista.SQL.Text();
    filtro.MemoWhere->setText("ZORVA.SO_NUMERO('x' || ID_CTE) = '1'");
    lista.SQL.SetText(filtro.Filtro(lista, true));
    lista.Open();
    EXPECT_EQ(lista.RecordCount(), 1);
}

} // namespace
} // namespace zorva
