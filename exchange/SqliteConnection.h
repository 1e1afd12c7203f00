#pragma once

#include <QString>

#include <memory>
#include <sqlite3.h>

// The SQLite calls the export and the import share: an in-memory database,
// statements, and their failures worded as a FormatError.

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteConnection = std::unique_ptr<sqlite3, CloseDatabase>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Throws FormatError: "doing: SQLite's message".
[[noreturn]] void FailSqlite(sqlite3* db, const QString& doing);

// An empty database in memory; throws std::bad_alloc when SQLite cannot make one.
SqliteConnection OpenSqliteInMemory();

void ExecuteSql(sqlite3* db, const char* sql);

SqliteStatement PrepareSql(sqlite3* db, const char* sql, const QString& doing);
