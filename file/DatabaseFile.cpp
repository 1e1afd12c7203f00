#include "file/DatabaseFile.h"

#include "file/FileReplacement.h"
#include "file/InventoryLock.h"
#include "file/QtByteDevice.h"
#include "file/WholeFiles.h"
#include "file/internal/AvailableMemory.h"
#include "file/internal/KilledSaveRollBack.h"
#include "file/internal/RegularFile.h"

#include "data/Archive.h"

#include <QDir>
#include <QFile>

Database LoadDatabase(ByteDevice& device)
{
    Archive archive(device, Archive::Direction::Load);
    // The budget must be in place before Serialize reads the first length.
    archive.SetMemoryBudget(AvailableMemory());
    Database loaded;
    loaded.Serialize(archive);
    archive.Close();
    return loaded;
}

Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter, FileIdentity* identity)
{
    RollBackKilledSaveOf(path);
    const InventoryLock lock(path, InventoryLock::Patience(), InventoryLock::Mode::Shared);
    QFile file;
    // Unbuffered: the archive reads in blocks of its own; a second buffer
    // would only copy.
    const FileIdentity opened = OpenRegularFile(file, path);
    QtByteDevice device(file);
    Database loaded = LoadDatabase(filter ? filter(device) : device);
    if (identity) *identity = opened;
    return loaded;
}

QByteArray ReadInventoryFile(const QString& path, FileIdentity* identity, WriteAheadLog log)
{
    RollBackKilledSaveOf(path);
    const InventoryLock lock(path, InventoryLock::Patience(), InventoryLock::Mode::Shared);
    return ReadWholeFile(path, identity, log);
}

FileIdentity SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter,
                              const std::optional<FileIdentity>& unchangedSince)
{
    // The device is unbuffered: the archive buffers already, and a write
    // that fails must fail here rather than in a last flush.
    return ReplaceFileContents(
        path,
        [&](QIODevice& file) {
            QtByteDevice device(file);
            Archive archive(filter ? filter(device) : device, Archive::Direction::Store);
            database.Serialize(archive);
            archive.Close();
        },
        unchangedSince);
}
