// Row sources (table functions) read in FROM: each registered row source is an eponymous
// virtual table whose hidden columns take the call's arguments.
#include "ConnectionPrivate.h"
#include "DbError.h"

#include <sqlite3.h>

namespace zorva::db {

namespace {

// What SQLite hands back to connect. It holds the routine's name, not the routine, so each use
// looks up the current one; `state` must outlive the modules registered with it.
struct Source {
    HandleState* state;
    QString routine;
};

struct Table : sqlite3_vtab {
    Source source;
    int columns = 0;
    int arguments = 0;
};

// One scan's state: the routine's whole result, held in memory, and the arguments it was called
// with, which the hidden columns give back.
struct Cursor : sqlite3_vtab_cursor {
    std::vector<Row> rows;
    RoutineArgs args;
    size_t position = 0;
};

std::shared_ptr<const Routine> routineOf(const Source& s)
{
    return s.state->routines.find(s.routine);
}

// Declares the result columns first and the arguments after them, an order that bestIndex and
// column both count on. Columns A and B with two arguments give CREATE TABLE x("A", "B", ARG1
// HIDDEN, ARG2 HIDDEN).
int connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** error)
{
    const Source& source = *static_cast<Source*>(aux);
    const auto routine = routineOf(source);
    // The name may have been removed or given to a plain function since the module was registered.
    if (!routine || !routine->isRowSource()) {
        *error = sqlite3_mprintf("row source %s is not registered", source.routine.toUtf8().constData());
        return SQLITE_ERROR;
    }
    QStringList columns;
    for (const QString& c : routine->columns)
        columns << u'"' + c + u'"';
    for (int i = 1; i <= routine->argumentCount; ++i)
        columns << QStringLiteral("ARG%1 HIDDEN").arg(i);
    const QByteArray ddl = (QStringLiteral("CREATE TABLE x(") + columns.join(QLatin1String(", ")) + u')').toUtf8();
    const int rc = sqlite3_declare_vtab(db, ddl.constData());
    if (rc != SQLITE_OK)
        return rc;
    // The parentheses zero the sqlite3_vtab base, so zErrMsg starts as null and filter can free it
    // before its first message.
    auto* table = new Table();
    table->source = source;
    table->columns = int(routine->columns.size());
    table->arguments = routine->argumentCount;
    *out = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab)
{
    delete static_cast<Table*>(vtab);
    return SQLITE_OK;
}

// Every argument given by "=" goes to xFilter; idxNum tells which ones were given.
int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    const auto* table = static_cast<Table*>(vtab);
    std::vector<int> byArgument(size_t(table->arguments), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        // With 3 result columns, column 4 is argument 1. Result columns and the rowid (-1) come
        // out negative and are left for SQLite to check.
        const int argument = c.iColumn - table->columns;
        if (argument < 0)
            continue;
        // Refuses this plan, so that SQLite looks for a join order in which the argument's value
        // is already known, instead of running the routine with a NULL in its place.
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            return SQLITE_CONSTRAINT;
        byArgument[size_t(argument)] = i;
    }
    int next = 1;
    int mask = 0;
    for (size_t a = 0; a < byArgument.size(); ++a) {
        if (byArgument[a] < 0)
            continue;
        // Values are numbered without gaps in argument order. With arguments 0 and 2 given they
        // get 1 and 2, and the mask is 5 (binary 101), from which filter puts them back in their
        // positions.
        info->aConstraintUsage[byArgument[a]].argvIndex = next++;
        info->aConstraintUsage[byArgument[a]].omit = 1;
        mask |= 1 << a;
    }
    info->idxNum = mask;
    info->estimatedCost = 1;
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = new Cursor();
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

// Runs the routine and keeps all its rows. SQLite may call this again on the same cursor, once per
// outer row of a join, so arguments, position and rows are set anew. An argument not in the mask
// stays NULL.
int filter(sqlite3_vtab_cursor* base, int mask, const char*, int argc, sqlite3_value** argv)
{
    auto* cursor = static_cast<Cursor*>(base);
    auto* table = static_cast<Table*>(base->pVtab);
    cursor->args.assign(size_t(table->arguments), QVariant());
    int given = 0;
    for (int a = 0; a < table->arguments && given < argc; ++a) {
        if (mask & (1 << a))
            cursor->args[size_t(a)] = valueToVariant(argv[given++]);
    }
    cursor->position = 0;
    // No exception may pass through SQLite's C code, so the message travels in zErrMsg, which
    // SQLite takes over and frees.
    try {
        const auto routine = routineOf(table->source);
        if (!routine || !routine->isRowSource())
            throw DbError(QStringLiteral("row source %1 is not registered").arg(table->source.routine));
        cursor->rows = routine->rows(table->source.state->connection(), cursor->args);
    } catch (const std::exception& e) {
        sqlite3_free(table->zErrMsg);
        table->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base)
{
    ++static_cast<Cursor*>(base)->position;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<Cursor*>(base);
    // True at once for an empty result, so column is not asked for a row that does not exist.
    return cursor->position >= cursor->rows.size();
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int i)
{
    auto* cursor = static_cast<Cursor*>(base);
    const auto* table = static_cast<Table*>(base->pVtab);
    if (i < table->columns) {
        const Row& row = cursor->rows[cursor->position];
        // A row shorter than the declared columns reads as NULL in the missing ones.
        setResult(ctx, size_t(i) < row.size() ? row[size_t(i)] : QVariant());
    } else {
        setResult(ctx, cursor->args[size_t(i - table->columns)]);
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out)
{
    *out = sqlite3_int64(static_cast<Cursor*>(base)->position + 1);
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    // Entries left null are operations the table does not offer; without xUpdate it is read-only.
    sqlite3_module m{};
    m.xConnect = connect; // no xCreate: an eponymous-only table
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

// SQLite keeps a pointer to the module, not a copy, so it has to live as long as the connections.
const sqlite3_module kModule = makeModule();

} // namespace

void installRowSources(HandleState& state)
{
    // A null module drops the registration. Dropping the earlier ones first keeps removed routines
    // from staying readable in FROM.
    for (const QString& old : state.modules)
        sqlite3_create_module_v2(state.db, old.toUtf8().constData(), nullptr, nullptr, nullptr);
    state.modules.clear();
    for (const QString& name : state.routines.names()) {
        const auto routine = state.routines.find(name);
        if (!routine->isRowSource())
            continue;
        const QString table = rowSourceTableName(name);
        // SQLite owns the source from the call on and runs the deleter even when registration
        // fails, so the error path must not delete it.
        auto* source = new Source{&state, name};
        const int rc = sqlite3_create_module_v2(state.db, table.toUtf8().constData(), &kModule, source,
                                                [](void* p) { delete static_cast<Source*>(p); });
        if (rc != SQLITE_OK)
            throwSqlite(state.db, table);
        state.modules << table;
    }
}

} // namespace zorva::db
