#pragma once

#include <QString>

#include "Database.h"
#include "ToolError.h"

// Loads the inventory file at `path` into `db`. Throws ToolError naming the
// file: FileError when it cannot be opened, `damagedExit` when its contents
// cannot be loaded (the message says what is wrong and where).
void LoadInventory(Database& db, const QString& path, ExitCode damagedExit);

// Stores `db` at `path` atomically: the old file stays intact until the new
// one is complete. Throws ToolError (FileError) naming the file.
void SaveInventory(Database& db, const QString& path);
