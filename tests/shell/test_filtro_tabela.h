#pragma once
// The table the filter, browse and lookup tests work on: ids, names, dates and values, with a
// null date, a null value and a name holding a quote.
#include "database/TestDatabase.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"

#include <QDate>

namespace zorva::test {

inline void CriaTabelaFiltro(TestDatabase& db)
{
    db.exec("CREATE TABLE ZORVA.TESTE_FILTRO (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(40), "
            "DATA DATE, VALOR NUMBER(15,2))");
    const auto linha = [&db](int id, const QString& nome, const QDate& data, const QVariant& valor) {
        db.insert("ZORVA.TESTE_FILTRO", {{"ID", id}, {"NOME", nome},
                                         {"DATA", data.isValid() ? QVariant(data.startOfDay()) : QVariant()},
                                         {"VALOR", valor}});
    };
    linha(1, "pera", QDate(2024, 3, 1), 10.5);
    linha(2, "maçã", QDate(2024, 3, 15), 20.0);
    linha(3, "uva", QDate(), 30.0);
    linha(4, "O'Neil", QDate(2024, 3, 20), QVariant());
}

// A query on "Data_Base" in a grid of no screen, the way other screens' lists reach the sorts.
struct GradeAvulsa {
    explicit GradeAvulsa(const QString& sql)
    {
        consulta.SetDatabaseName("Data_Base");
        consulta.SQL.SetText(sql);
        fonte.SetDataSet(&consulta);
        grade.setDataSource(&fonte);
    }
    db::Dataset consulta;
    db::DataSource fonte;
    ui::TDBGrid grade{nullptr, "grade"};
};

} // namespace zorva::test
