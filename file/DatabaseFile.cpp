#include "file/DatabaseFile.h"

#include "file/InventoryLock.h"
#include "file/QtByteDevice.h"
#include "file/SystemPaths.h"
#include "file/WholeFiles.h"
#include "file/internal/AvailableMemory.h"
#include "file/internal/RegularFile.h"
#include "file/internal/RollBack.h"

#include "data/Archive.h"

#include <QDir>
#include <QFile>

Database LoadDatabase(ByteDevice& device)
{
    Archive archive(device, Archive::Direction::Load);
    archive.SetMemoryBudget(AvailableMemory());
    Database loaded;
    loaded.Serialize(archive);
    archive.Close();
    return loaded;
}

Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter, FileIdentity* identity)
{
    RollBackKilledSaveOf(path);
    QFile file;
    // Unbuffered: the archive reads in blocks of its own; a second buffer
    // would only copy.
    const FileIdentity opened = OpenRegularFile(file, path);
    QtByteDevice device(file);
    Database loaded = LoadDatabase(filter ? filter(device) : device);
    if (identity) *identity = opened;
    return loaded;
}

QByteArray ReadInventoryFile(const QString& path, FileIdentity* identity)
{
    RollBackKilledSaveOf(path);
    return ReadWholeFile(path, identity);
}

FileChangedError::FileChangedError(const QString& path)
    : std::runtime_error(
          QStringLiteral("\u201c%1\u201d was changed by another program.").arg(ShownPath(path)).toStdString())
{
}

FileIdentity ReplaceInventoryFile(const QString& path, const std::function<void(QIODevice& file)>& write,
                                  const std::optional<FileIdentity>& unchangedSince)
{
    const InventoryLock lock(path);
    if (ChangedSince(path, unchangedSince)) throw FileChangedError(path);
    return ReplaceFileContents(path, write);
}

FileIdentity SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter,
                              const std::optional<FileIdentity>& unchangedSince)
{
    // The device is unbuffered: the archive buffers already, and a write
    // that fails must fail here rather than in a last flush.
    return ReplaceInventoryFile(
        path,
        [&](QIODevice& file) {
            QtByteDevice device(file);
            Archive archive(filter ? filter(device) : device, Archive::Direction::Store);
            database.Serialize(archive);
            archive.Close();
        },
        unchangedSince);
}
