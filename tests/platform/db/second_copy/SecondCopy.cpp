#include "SecondCopy.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

#include <cstring>
#include <exception>

#define SECOND_COPY_EXPORT extern "C" __attribute__((visibility("default")))

using namespace zorva::db;

SECOND_COPY_EXPORT void* secondCopyAdopt(sqlite3* handle)
{
    try {
        return Connection::adopt(handle, QStringLiteral("second-copy")).release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

SECOND_COPY_EXPORT void secondCopyRelease(void* connection)
{
    delete static_cast<Connection*>(connection);
}

SECOND_COPY_EXPORT void* secondCopyOpenList(void* connection, const char* sql)
{
    auto* list = new Dataset;
    try {
        list->SetConnection(static_cast<Connection*>(connection));
        list->SQL.SetText(QString::fromUtf8(sql));
        list->Open();
        return list;
    } catch (const std::exception&) {
        delete list;
        return nullptr;
    }
}

SECOND_COPY_EXPORT void secondCopyCloseList(void* list)
{
    delete static_cast<Dataset*>(list);
}

SECOND_COPY_EXPORT int secondCopyCanFetchMore(void* list)
{
    return static_cast<Dataset*>(list)->CanFetchMore() ? 1 : 0;
}

SECOND_COPY_EXPORT int secondCopyRecordCount(void* list)
{
    try {
        return static_cast<Dataset*>(list)->RecordCount();
    } catch (const std::exception&) {
        return -1;
    }
}

SECOND_COPY_EXPORT int secondCopyRun(void* connection, const char* sql, long long* value, char* error, int errorSize)
{
    try {
        Query query(*static_cast<Connection*>(connection), QString::fromUtf8(sql));
        query.exec();
        *value = query.next() ? query.value(0).toLongLong() : query.rowsAffected();
        return 1;
    } catch (const std::exception& e) {
        std::strncpy(error, e.what(), size_t(errorSize - 1));
        error[errorSize - 1] = '\0';
        return 0;
    }
}
