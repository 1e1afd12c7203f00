#pragma once

#include <functional>

#include <QString>

#include "ByteDevice.h"
#include "Database.h"
#include "FileAccessError.h"
#include "FileIdentity.h"

// What the archive reads and writes through, given the open file's own
// device. The program passes none; tests put a device in between that fails
// on purpose.
using DeviceFilter = std::function<ByteDevice&(ByteDevice& file)>;

// Reads the database file at `path` into a fresh Database, leaving every
// other inventory alone, and puts the identity of the file read into
// `identity` when one is given. Throws FileAccessError when the file cannot
// be opened or is not a regular file, ArchiveError naming the fault and
// where it is when it is damaged.
Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter = {}, FileIdentity* identity = nullptr);

// Writes `database` to `path` so that the file there is either the old one,
// byte for byte, or the complete new one, and keeps the file what it was
// (see ReplaceFileContents). Holds the inventory's lock while it writes
// (see InventoryLock). Returns the identity of the file written. Throws
// FileAccessError, or ArchiveError when a write fails part-way.
FileIdentity SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter = {});
