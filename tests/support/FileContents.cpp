/*
 * Moves whole files between disk and memory, and serialises a database to bytes without touching
 * the disk.
 */
#include "tests/support/FileContents.h"

#include "tests/support/Bytes.h"

#include <QFile>

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QFile buffers writes, so a full disk may show only at the flush; without it that failure
    // would go unreported.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return path + ": " + file.errorString();
    return {};
}

QByteArray StoredContents(Database& db)
{
    const std::vector<uint8_t> bytes = Store(db);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}
