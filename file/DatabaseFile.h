#pragma once

#include "file/FileAccessError.h"
#include "file/FileChangedError.h"
#include "file/FileIdentity.h"
#include "file/WholeFiles.h"

#include "data/ByteDevice.h"
#include "data/Database.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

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
// rolled back first (see SetRestoredSaveNotice); the file is read under its
// lock, shared (see InventoryLock), so a save under way is waited for.
// Throws FileAccessError when the file cannot be opened, is not a regular
// file or its lock is held too long, ArchiveError naming the fault and
// where it is when it is damaged, LockWaitCancelled when the wait for the
// lock was given up.
Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter = {}, FileIdentity* identity = nullptr);

// The whole of the inventory file at `path` as it is stored in another
// format (JSON, SQLite), read as LoadDatabaseFile reads a database file: a
// killed save of it rolled back first, read under the shared lock,
// `identity` given the identity of the file read; a write-ahead log is
// refused as ReadWholeFile refuses it. Throws FileAccessError or
// LockWaitCancelled.
QByteArray ReadInventoryFile(const QString& path, FileIdentity* identity = nullptr,
                             WriteAheadLog log = WriteAheadLog::None);

// Writes `database` to `path` so that the file there is either the old one,
// byte for byte, or the complete new one, and keeps the file what it was
// (see ReplaceFileContents, which also says what `unchangedSince` does).
// Returns the identity of the file written. Throws
// FileAccessError, ArchiveError when a write fails part-way, or
// LockWaitCancelled when the wait for the lock was given up.
FileIdentity SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter = {},
                              const std::optional<FileIdentity>& unchangedSince = std::nullopt);
