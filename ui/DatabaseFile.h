#pragma once

#include <QString>

#include "Database.h"

// Reads the database file at `path` into a fresh Database, leaving every
// other inventory alone. Throws a std::exception whose what() tells the user
// what went wrong: the file cannot be opened, or an ArchiveError naming the
// fault and where it is.
Database LoadDatabaseFile(const QString& path);

// Writes `database` to `path` so that the file there is either the old one,
// byte for byte, or the complete new one. Throws like LoadDatabaseFile.
void SaveDatabaseFile(const QString& path, Database& database);
