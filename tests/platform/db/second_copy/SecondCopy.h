#pragma once
// A second copy of the database layer in its own library, as the module carries one: the test's
// program plays the host with its own copy. Only opaque pointers and C types cross the boundary.
struct sqlite3;

extern "C" {

// A Connection adopting the handle; nullptr when it cannot.
typedef void* (*SecondCopyAdopt)(sqlite3* handle);
typedef void (*SecondCopyRelease)(void* connection);
// A dataset opened on the statement; nullptr when it cannot.
typedef void* (*SecondCopyOpenList)(void* connection, const char* sql);
typedef void (*SecondCopyCloseList)(void* list);
// 1 while the list has rows left to fetch.
typedef int (*SecondCopyCanFetchMore)(void* list);
// Every row of the list (reading the rest), or -1.
typedef int (*SecondCopyRecordCount)(void* list);
// Runs a statement; a query gives its first column of its first row. False with the message
// written into `error` when it fails.
typedef int (*SecondCopyRun)(void* connection, const char* sql, long long* value, char* error, int errorSize);

}
