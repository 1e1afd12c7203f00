#include "InventoryFile.h"

#include "ArchiveError.h"
#include "DatabaseFile.h"

namespace {
// The program's file layer words its errors for a message box; a command
// line names the file first and keeps to one line.
ToolError Worded(const FileAccessError& error)
{
    static const char* const kCannot[] = {"open", "create", "save"};
    return ToolError{QStringLiteral("%1: cannot %2: %3")
                         .arg(error.path(), QLatin1String(kCannot[static_cast<int>(error.step())]), error.reason())};
}
}  // namespace

void LoadInventory(Database& db, const QString& path, ExitCode damagedExit)
{
    try {
        db = LoadDatabaseFile(path);
    } catch (const FileAccessError& error) {
        throw Worded(error);
    } catch (const ArchiveError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(path, QString::fromStdString(error.what())), damagedExit};
    }
}

void SaveInventory(Database& db, const QString& path)
{
    try {
        SaveDatabaseFile(path, db);
    } catch (const FileAccessError& error) {
        throw Worded(error);
    } catch (const ArchiveError& error) {
        throw ToolError{QStringLiteral("%1: cannot write: %2").arg(path, QString::fromStdString(error.what()))};
    }
}
