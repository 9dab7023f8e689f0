#pragma once
// Shared rows for the tests of the CT-e package: a carrier issuer, a few entities and cities,
// and CT-es inserted with only the columns a case needs.
#include "database/TestDatabase.h"
#include "dbside/routines/PkgCte.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace zorva::dbside::pkg_cte_test {

inline std::string text(const QVariant& v)
{
    return v.isNull() ? "<null>" : v.toString().toStdString();
}

class PkgCteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerPkgCte(db::RoutineRegistry::global()); }

    static constexpr qint64 kEmitente = 10;

    void entidade(qint64 id, const QString& nome, const QString& cpfCnpj, test::Values extra = {})
    {
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
                  test::Com({{"ID_ENTIDADE", id}, {"CODIGO_ENTIDADE", id}, {"NOME", nome}, {"CPF_CNPJ", cpfCnpj},
                             {"ATIVA", 1}},
                            extra));
    }

    void cidade(qint64 id, const QString& nome, const QString& uf, qint64 ibge)
    {
        db.insert(QStringLiteral("ZORVA_FIN.CIDADE"),
                  {{"ID_CIDADE", id}, {"CODIGO", id}, {"DESCRICAO", nome}, {"UF", uf}, {"CODIGO_MUNICIPIO_IBGE", ibge}});
    }

    // A CT-e of company 1 issued by kEmitente; `extra` adds or overrides columns.
    void cte(qint64 id, const test::Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  test::Com({{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", kEmitente}}, extra));
    }

    QVariant column(qint64 idCte, const QString& name)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE WHERE ID_CTE = :id").arg(name), {{"id", idCte}});
    }

    void call(const QString& routine, qint64 idCte)
    {
        db.exec(QStringLiteral("BEGIN %1(:p_id_cte); END;").arg(routine), {{"p_id_cte", idCte}});
    }

    test::TestDatabase db;
};

} // namespace zorva::dbside::pkg_cte_test
