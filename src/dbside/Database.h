#pragma once
// What the host program needs of the database side: a new database file, ready to use.
#include <QString>
#include <memory>

namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// Creates a new database file with the whole schema and the demo data (one company, one user),
// in one transaction, and returns it open (registered under `name` when given). Registers the
// stand-ins of the stored routines first, since the schema's triggers call some of them.
// Refuses a file that exists.
std::unique_ptr<db::Connection> createDatabase(const QString& path, const QString& name = {});

} // namespace zorva::dbside
