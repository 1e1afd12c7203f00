#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "Database.h"
#include "ToolError.h"

// The name a path has in messages: "standard input" for -, else the path.
QString NameOf(const QString& path);

// The whole contents of the file at `path`, or of standard input for -.
// Throws ToolError (FileError) naming it when it cannot be opened or read.
QByteArray ReadInput(const QString& path);

// Loads the inventory file at `path` (standard input for -) into `db`.
// Throws ToolError naming the file: FileError when it cannot be opened,
// `damagedExit` when its contents cannot be loaded (the message says what
// is wrong and where).
void LoadInventory(Database& db, const QString& path, ExitCode damagedExit);

// Stores `db` at `path` atomically: the old file stays intact until the new
// one is complete. Throws ToolError (FileError) naming the file.
void SaveInventory(Database& db, const QString& path);

// Stores `db` to `out` (standard output). Throws ToolError when it fails.
void WriteInventory(Database& db, QIODevice& out);
