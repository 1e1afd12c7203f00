#pragma once

#include "ui/InventoryFormat.h"

#include "data/Database.h"
#include "file/FileIdentity.h"

#include <QString>

#include <optional>

// The window's files in each format, read and written through the file
// layer as the inventory data files are. Failures are exceptions whose
// what() is a sentence for a message box: FileAccessError, ArchiveError,
// FileChangedError, or one that names the file, what is wrong with it and
// where (a line, a JSON path, a table and rowid).

// Such a sentence about the file at `path`: its name, then `what`.
QString AboutFile(const QString& path, const QString& what);
// Throws it.
[[noreturn]] void RefuseFile(const QString& path, const QString& what);

// Reads the whole inventory in the file at `path`, in `format` (one that
// holds a whole inventory, not CSV), into a fresh Database; `identity` gets
// the identity of the file read.
Database LoadInventoryFile(const QString& path, InventoryFormat format, FileIdentity* identity);

// Writes `db` to `path` in `format` (not CSV) as SaveDatabaseFile writes a
// database file (see ReplaceFileContents); returns the identity written.
FileIdentity SaveInventoryFile(const QString& path, InventoryFormat format, Database& db,
                               const std::optional<FileIdentity>& unchangedSince);
