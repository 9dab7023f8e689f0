#pragma once
// A fresh in-memory database for one test: the whole schema, the stand-ins of the stored
// routines, and a session as the ERP's login leaves it (user DEMO, company 1; no rows). While it
// lives it is the connection "Data_Base" that the module's code finds by name.
//
//     TestDatabase db;
//     db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "ACME"}});
//     db.replaceRoutine("ZORVA.PKG_ZORVA.GET_NO_INSERT", [](auto&, auto&) { return QVariant(1); });
#include "platform/db/Connection.h"
#include "platform/db/RoutineRegistry.h"

#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace zorva::test {

using Values = std::vector<std::pair<QString, QVariant>>;

// A fixture's base row with the columns of `extra` laid over it: a column already in the row
// takes the new value, any other is added.
Values Com(Values base, const Values& extra);

// Tests draw the numeric code of a CT-e's access key from its id and the attempt, so that a CT-e
// made again (a save retried after a fault) gets the same key as an undisturbed one. Set for
// every test program; a test of the random draw sets the system's and calls this again after.
void sorteioDeTeste();

class TestDatabase {
public:
    explicit TestDatabase(const QString& name = QStringLiteral("Data_Base"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Connection& connection() const { return *connection_; }
    operator db::Connection&() const { return *connection_; }

    // Fixture rows. `table` in the Oracle form ("ZORVA_FIS.EMPRESA").
    void insert(const QString& table, const Values& row);
    // Oracle-flavoured SQL with :named parameters.
    int exec(const QString& sql, const Values& params = {});
    QVariant scalar(const QString& sql, const Values& params = {});
    int count(const QString& table, const QString& where = {}, const Values& params = {});

    // Replaces a stand-in routine for this database only.
    void replaceRoutine(const QString& name, db::RoutineBody body, std::vector<db::ParamMode> modes = {});
    void replaceRowSource(const QString& name, const QStringList& columns, int argumentCount,
                          db::RowSourceBody body);

    // The demo installation's rows (company 1, user DEMO, settings).
    void loadDemoData();
    // The CT-e demo rows (dbside::loadCteDemoData). On a database that holds the demo rows and
    // nothing else, with the stand-ins as registered, the rows come from a copy kept by the
    // first such load of the test program: a test that makes its fixture again for every fault
    // point loads them once.
    void loadCteDemoData();

    // The database as `image` (connection().image() of a database of this program) holds it,
    // under the same name and clock, with a new session: a fault loop prepares its fixture once
    // and starts each point from a copy. The connection it replaces goes, with its attached
    // links; nothing may refer to it any more.
    void restore(const QByteArray& image);

private:
    void startSession();

    std::unique_ptr<db::Connection> connection_;
    quint64 routinesAtStart_ = 0;
    qint64 changesAtStart_ = 0;    // the session's own rows
    qint64 changesAfterDemo_ = -1; // the writes of the demo rows, when they were the first ones
};

} // namespace zorva::test
