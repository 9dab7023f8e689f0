#pragma once
// The read-only mode of a connection, for statements whose text comes from the user (the free
// criterion of the filter dialogs). While a scope lives, the database refuses to compile any
// statement that would write (tables, temporary tables, transactions, pragmas, attachments),
// whoever prepares it: the statement itself or a stored routine it calls. Routines registered
// as writing are refused outright (ORA-14551), autonomous ones included.
//
//     db::ReadOnlyScope somenteLeitura(connection);
//     consulta.Open();
//
// Scopes nest; the mode ends with the outermost one.
#include <QString>

namespace zorva::db {

class Connection;
struct HandleState;

class ReadOnlyScope {
public:
    explicit ReadOnlyScope(Connection& connection);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

    // Whether an Oracle-flavoured statement only reads, found without running it: one query
    // that compiles in the read-only mode and calls no routine that writes. Throws DbError when
    // the text is not valid SQL.
    bool allows(const QString& sql) const;

private:
    HandleState& state_;
};

} // namespace zorva::db
