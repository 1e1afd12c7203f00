#include "DatabaseFile.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

#include "Archive.h"
#include "platform/QtByteDevice.h"

namespace {
[[noreturn]] void Fail(const QFileDevice& file)
{
    throw std::runtime_error(file.errorString().toStdString() + ".");
}
}

Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(file);
    QtByteDevice device(file);
    Archive archive(filter ? filter(device) : device, Archive::Direction::Load);
    Database loaded;
    loaded.Serialize(archive);
    archive.Close();
    return loaded;
}

void SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter)
{
    QSaveFile file(path);
    // Unbuffered: the archive buffers already, and a write that fails must
    // fail here rather than in a last flush whose error commit() would miss.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(file);
    QtByteDevice device(file);
    Archive archive(filter ? filter(device) : device, Archive::Direction::Store);
    database.Serialize(archive);
    archive.Close();
    if (!file.commit())
        Fail(file);
}
