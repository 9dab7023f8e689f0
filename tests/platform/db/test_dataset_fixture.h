#pragma once
// A small table of three rows on a private in-memory database, and a dataset over it, shared by
// the dataset tests.
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Readable failures: gtest prints QStrings as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::db::dataset_test {

class DatasetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = Connection::open(QStringLiteral(":memory:"));
        db->execute(QStringLiteral(
            "CREATE TABLE ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(10), "
            "VALOR NUMBER(15,2), DATA DATE, OBS CLOB)"));
        addItem(1, QStringLiteral("Alfa"), 10.5);
        addItem(2, QStringLiteral("Beta"), 20);
        addItem(3, QStringLiteral("Gama"), 30.25);
        ds.setObjectName(QStringLiteral("Q_Item"));
        ds.SetConnection(db.get());
        ds.SQL.SetText(QStringLiteral("SELECT ID, NOME, VALOR, DATA, OBS FROM ITEM ORDER BY ID"));
    }

    void addItem(int id, const QString& nome, double valor)
    {
        Query::run(*db, QStringLiteral("INSERT INTO ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), nome}, {QStringLiteral("VALOR"), valor}});
    }

    QVariant scalar(const QString& sql) { return Query::scalar(*db, sql); }

    // Every row of the table as "ID:NOME:VALOR", by ID.
    QStringList tableRows()
    {
        Query q(*db, QStringLiteral("SELECT ID, NOME, VALOR FROM ITEM ORDER BY ID"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return rows;
    }

    // The NOME column of the visible rows, in view order, walking the dataset.
    QStringList names()
    {
        QStringList out;
        ds.DisableControls();
        const Bookmark here = ds.GetBookmark();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("NOME")).AsString();
        if (!here.IsNull() && ds.BookmarkValid(here))
            ds.GotoBookmark(here);
        ds.EnableControls();
        return out;
    }

    std::unique_ptr<Connection> db;
    Dataset ds;
};

// Writes the name of every dataset event into a log, in the order they are raised.
inline void recordEvents(Dataset& ds, QStringList& log)
{
    const auto rec = [&log](const char* name) { return [&log, name](Dataset&) { log << QString::fromLatin1(name); }; };
    ds.BeforeOpen = rec("BeforeOpen");
    ds.AfterOpen = rec("AfterOpen");
    ds.BeforeClose = rec("BeforeClose");
    ds.AfterClose = rec("AfterClose");
    ds.BeforeInsert = rec("BeforeInsert");
    ds.AfterInsert = rec("AfterInsert");
    ds.BeforeEdit = rec("BeforeEdit");
    ds.AfterEdit = rec("AfterEdit");
    ds.BeforePost = rec("BeforePost");
    ds.AfterPost = rec("AfterPost");
    ds.BeforeCancel = rec("BeforeCancel");
    ds.AfterCancel = rec("AfterCancel");
    ds.BeforeDelete = rec("BeforeDelete");
    ds.AfterDelete = rec("AfterDelete");
    ds.BeforeScroll = rec("BeforeScroll");
    ds.AfterScroll = rec("AfterScroll");
    ds.BeforeRefresh = rec("BeforeRefresh");
    ds.AfterRefresh = rec("AfterRefresh");
    ds.OnNewRecord = rec("OnNewRecord");
}

} // namespace zorva::db::dataset_test
