#pragma once

#include "tool/Progress.h"
#include "tool/ToolError.h"

#include "data/Database.h"
#include "file/FileIdentity.h"
#include "file/InventoryLock.h"
#include "file/WholeFiles.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The tool's files, read and written through the program's file layer and
// worded for a command line: every failure is a ToolError naming the file.
// An input path of - is standard input.

// The name a path has in messages: "standard input" for -, else the path.
QString NameOf(const QString& path);

// Loads the inventory file at `path` (or standard input) into `db`, and
// puts the identity of the file read into `identity` when one is given (a
// file; standard input has none); `progress`, when given, shows how far
// the load has come. Throws ToolError naming the
// file: FileError when it cannot be opened or is not a regular file,
// `damagedExit` when its contents cannot be loaded (the message says what is
// wrong and where).
void LoadInventory(Database& db, const QString& path, ExitCode damagedExit, FileIdentity* identity = nullptr,
                   Progress* progress = nullptr);
// The same for a command that reads an inventory as its input: a file that
// does not load and looks like what import reads says so.
void LoadInventoryInput(Database& db, const QString& path, ExitCode damagedExit, Progress* progress = nullptr);

// Stores `db` at `path` atomically, keeping the file what it was (owner,
// mode, links), under the inventory's lock; `progress`, when given, shows
// how far the save has come. With `unchangedSince` given, a file there
// that no longer has that identity is left alone. Throws ToolError
// (FileError).
void SaveInventory(Database& db, const QString& path, const std::optional<FileIdentity>& unchangedSince = std::nullopt,
                   Progress* progress = nullptr);

// Takes the lock of the inventory at `path`, waiting as long as the program
// would; throws ToolError (FileError) naming who holds it.
std::unique_ptr<InventoryLock> LockInventory(const QString& path);

// The whole of the regular file at `path`, or of standard input; a
// write-ahead log beside the file is refused when `log` says so (see
// ReadWholeFile).
QByteArray ReadInputFile(const QString& path, WriteAheadLog log = WriteAheadLog::None);

// The whole of standard input; `firstLine` is shown its first line (at most
// kFirstLineBytes of it, without the line end) as soon as that is in, with
// `start`, all that was read by then, and may throw to have the rest left
// unread.
inline constexpr qint64 kFirstLineBytes = 64 * 1024;
QByteArray ReadStandardInput(
    const std::function<void(const QByteArray& firstLine, const QByteArray& start)>& firstLine = {});

// Stores `db` to `out` (standard output). Throws WriteError when it fails.
void WriteInventory(Database& db, QIODevice& out);

// Gives the file at `path` what `write` writes, as a save would: the old
// file stays whole until the new one is, a FIFO or device is left alone.
void WriteOutputFile(const QString& path, const std::function<void(QIODevice& file)>& write);
