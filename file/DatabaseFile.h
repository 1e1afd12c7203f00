#pragma once

#include "file/FileAccessError.h"
#include "file/FileIdentity.h"

#include "data/ByteDevice.h"
#include "data/Database.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

// What the archive reads and writes through, given the open file's own
// device. The program passes none; tests put a device in between that fails
// on purpose.
using DeviceFilter = std::function<ByteDevice&(ByteDevice& file)>;

// Reads a database from `device` into a fresh Database, refusing lengths
// that would take more memory than the machine has free (AvailableMemory).
// Throws ArchiveError naming the fault and where it is.
Database LoadDatabase(ByteDevice& device);

// Reads the database file at `path` into a fresh Database, leaving every
// other inventory alone, and puts the identity of the file read into
// `identity` when one is given. A save of it that was killed half-way is
// rolled back first (see SetRestoredSaveNotice). Throws FileAccessError when the file cannot
// be opened or is not a regular file, ArchiveError naming the fault and
// where it is when it is damaged.
Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter = {}, FileIdentity* identity = nullptr);

// The whole of the inventory file at `path` as it is stored in another
// format (JSON, SQLite), read as LoadDatabaseFile reads a database file: a
// killed save of it rolled back first, `identity` given the identity of
// the file read. Throws FileAccessError.
QByteArray ReadInventoryFile(const QString& path, FileIdentity* identity = nullptr);

// Thrown by SaveDatabaseFile when the file is no longer the one the caller
// last read or wrote; nothing was written.
class FileChangedError : public std::runtime_error {
public:
    explicit FileChangedError(const QString& path);
};

// Gives the inventory file at `path` what `write` writes to the device it is
// handed, as SaveDatabaseFile saves a database file: under the inventory's
// lock, after the check against `unchangedSince`, replacing the old file
// only once the new one is complete. Returns the identity of the file
// written. Throws FileChangedError, FileAccessError or what `write` throws.
FileIdentity ReplaceInventoryFile(const QString& path, const std::function<void(QIODevice& file)>& write,
                                  const std::optional<FileIdentity>& unchangedSince = std::nullopt);

// Writes `database` to `path` so that the file there is either the old one,
// byte for byte, or the complete new one, and keeps the file what it was
// (see ReplaceFileContents). Holds the inventory's lock while it writes
// (see InventoryLock). With `unchangedSince` given, first checks under that
// lock that the file still has that identity (see ChangedSince) and throws
// FileChangedError when it has not: a writer that held the lock meanwhile
// is noticed too. Returns the identity of the file written. Throws
// FileAccessError, ArchiveError when a write fails part-way, or
// LockWaitCancelled when the wait for the lock was given up.
FileIdentity SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter = {},
                              const std::optional<FileIdentity>& unchangedSince = std::nullopt);
