#include "InventoryFile.h"

#include <QFile>
#include <QSaveFile>

#include "Archive.h"
#include "QtByteDevice.h"

void LoadInventory(Database& db, const QString& path, ExitCode damagedExit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError{QStringLiteral("%1: cannot open: %2").arg(path, file.errorString())};
    QtByteDevice device(file);
    try {
        Archive archive(device, Archive::Direction::Load);
        db.Serialize(archive);
        archive.Close();
    } catch (const ArchiveError& error) {
        throw ToolError{QStringLiteral("%1: %2").arg(path, QString::fromStdString(error.what())), damagedExit};
    }
}

void SaveInventory(Database& db, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ToolError{QStringLiteral("%1: cannot create: %2").arg(path, file.errorString())};
    QtByteDevice device(file);
    try {
        Archive archive(device, Archive::Direction::Store);
        db.Serialize(archive);
        archive.Close();
    } catch (const ArchiveError& error) {
        throw ToolError{QStringLiteral("%1: cannot write: %2").arg(path, QString::fromStdString(error.what()))};
    }
    if (!file.commit())
        throw ToolError{QStringLiteral("%1: cannot save: %2").arg(path, file.errorString())};
}
