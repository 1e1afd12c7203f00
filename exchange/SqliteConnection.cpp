/*
 * Puts SQLite handles under owners that release them, and turns failed calls into exceptions.
 */
#include "exchange/SqliteConnection.h"

#include "exchange/FormatError.h"

#include <new>

void FailSqlite(sqlite3* db, const QString& doing)
{
    // SQLite keeps only the latest call's message, so this must run before another call on db.
    throw FormatError{QStringLiteral("%1: %2").arg(doing, QString::fromUtf8(sqlite3_errmsg(db)))};
}

SqliteConnection OpenSqliteInMemory()
{
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the check, as SQLite can hand back a handle that needs closing even when
    // opening fails.
    SqliteConnection db(raw);
    if (opened != SQLITE_OK) throw std::bad_alloc();
    return db;
}

void ExecuteSql(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) FailSqlite(db, QStringLiteral("SQLite"));
}

SqliteStatement PrepareSql(sqlite3* db, const char* sql, const QString& doing)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) FailSqlite(db, doing);
    return SqliteStatement(raw);
}
