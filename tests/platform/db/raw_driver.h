#pragma once
// The host's own driver on a handle: a statement run without this layer.
#include <QString>
#include <sqlite3.h>

namespace zorva::db::dataset_test {

// The first column of the first row, or the failure.
struct RawResult {
    int code = SQLITE_OK;
    qint64 value = 0;
    QString error;
};

inline RawResult raw(sqlite3* handle, const char* sql)
{
    RawResult result;
    sqlite3_stmt* stmt = nullptr;
    result.code = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    if (result.code == SQLITE_OK) {
        result.code = sqlite3_step(stmt);
        if (result.code == SQLITE_ROW)
            result.value = sqlite3_column_int64(stmt, 0);
    }
    if (result.code != SQLITE_ROW && result.code != SQLITE_DONE)
        result.error = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    return result;
}

} // namespace zorva::db::dataset_test
