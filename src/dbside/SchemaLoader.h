#pragma once
// The ERP's database as the module sees it: the DDL of every table, view and sequence it
// touches, one Oracle-flavoured .sql file per object under dbside/schema/<SCHEMA>/<OBJECT>.sql
// (embedded in the library). A new table is one new file there; nothing else to register.
#include <QStringList>

namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// Tells the database layer the ERP's schemas, whose objects it stores as SCHEMA__OBJECT tables.
// registerRoutines() calls it.
void registerSchemas();

// Resource paths of every schema file, sorted.
QStringList schemaFiles();

// A digest of every schema file's name and text: two builds with the same digest load the same
// schema, so a database prepared from it once (a test program's starting image) stays valid
// while the digest is unchanged.
QString schemaFingerprint();

// Creates every object of the schema that the database does not hold yet (an object is known
// by its file: ZORVA_FIS/EMPRESA.sql is the table ZORVA_FIS.EMPRESA), so it runs on a new
// database and again on an existing one. Tables and sequences first, views after them.
// All of it or nothing: a failing file leaves the database as it was and raises its error.
void loadSchema(db::Connection& connection);

} // namespace zorva::dbside
