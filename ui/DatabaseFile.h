#pragma once

#include <functional>

#include <QString>

#include "ByteDevice.h"
#include "Database.h"

// What the archive reads and writes through, given the open file's own
// device. The program passes none; tests put a device in between that fails
// on purpose.
using DeviceFilter = std::function<ByteDevice&(ByteDevice& file)>;

// Reads the database file at `path` into a fresh Database, leaving every
// other inventory alone. Throws a std::exception whose what() tells the user
// what went wrong: the file cannot be opened, or an ArchiveError naming the
// fault and where it is.
Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter = {});

// Writes `database` to `path` so that the file there is either the old one,
// byte for byte, or the complete new one. Throws like LoadDatabaseFile.
void SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter = {});
