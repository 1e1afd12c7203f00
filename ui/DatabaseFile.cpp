#include "DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

#include "Archive.h"
#include "platform/QtByteDevice.h"

namespace {
// `what` says what could not be done with the file: "opened", "created".
[[noreturn]] void Fail(const QFileDevice& file, const QString& path, const char* what)
{
    const QString sentence = QStringLiteral("\u201c%1\u201d cannot be %2: %3.")
                                 .arg(QDir::toNativeSeparators(path), QLatin1String(what), file.errorString());
    throw std::runtime_error(sentence.toStdString());
}
}

Database LoadDatabaseFile(const QString& path)
{
    QFile file(path);
    // The archive reads in blocks of its own; a second buffer would only copy.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        Fail(file, path, "opened");
    QtByteDevice device(file);
    Archive archive(device, Archive::Direction::Load);
    Database loaded;
    loaded.Serialize(archive);
    archive.Close();
    return loaded;
}

void SaveDatabaseFile(const QString& path, Database& database)
{
    QSaveFile file(path);
    // Unbuffered: the archive buffers already, and a write that fails must
    // fail here rather than in a last flush whose error commit() would miss.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(file, path, "created");
    QtByteDevice device(file);
    Archive archive(device, Archive::Direction::Store);
    database.Serialize(archive);
    archive.Close();
    if (!file.commit())
        Fail(file, path, "written");
}
