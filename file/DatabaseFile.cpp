#include "DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "Archive.h"
#include "AvailableMemory.h"
#include "QtByteDevice.h"

namespace {
QString Sentence(const QString& path, FileAccessError::Step step, const QString& reason)
{
    static const char* const kCannot[] = {"opened", "created", "written"};
    return QStringLiteral("\u201c%1\u201d cannot be %2: %3.")
        .arg(QDir::toNativeSeparators(path), QLatin1String(kCannot[static_cast<int>(step)]), reason);
}

[[noreturn]] void Fail(const QFileDevice& file, const QString& path, FileAccessError::Step step)
{
    throw FileAccessError(path, step, file.errorString());
}
}  // namespace

FileAccessError::FileAccessError(const QString& path, Step step, const QString& reason)
    : std::runtime_error(Sentence(path, step, reason).toStdString()), path_(path), step_(step), reason_(reason)
{
}

Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter)
{
    QFile file(path);
    // The archive reads in blocks of its own; a second buffer would only copy.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) Fail(file, path, FileAccessError::Step::Open);
    QtByteDevice device(file);
    Archive archive(filter ? filter(device) : device, Archive::Direction::Load);
    archive.SetMemoryBudget(AvailableMemory());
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(file, path, FileAccessError::Step::Create);
    QtByteDevice device(file);
    Archive archive(filter ? filter(device) : device, Archive::Direction::Store);
    database.Serialize(archive);
    archive.Close();
    if (!file.commit()) Fail(file, path, FileAccessError::Step::Commit);
}
