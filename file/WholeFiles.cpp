/*
 * Reads a regular file into memory in one go, turning failures into FileAccessError and, on
 * request, refusing a file whose log still holds data.
 */
#include "file/WholeFiles.h"

#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace {
void RefusePendingLog(const QString& path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    // A log left behind empty holds no changes, so it does not block the read.
    if (log.exists() && log.size() > 0)
        throw FileAccessError(path, FileAccessError::Step::PendingLog,
                              QStringLiteral("its write-ahead log %1 holds changes not yet in the database; close the "
                                             "program that has it open, or run PRAGMA wal_checkpoint, and try again")
                                  .arg(ShownWithEscapes(log.fileName())));
}
}  // namespace

QByteArray ReadWholeFile(const QString& path, FileIdentity* identity, WriteAheadLog log)
{
    QFile file;
    const FileIdentity opened = OpenRegularFile(file, path);
    if (log == WriteAheadLog::Refused) RefusePendingLog(path);
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got, even after a failure; only the error state tells a partial
    // read from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw FileAccessError(path, FileAccessError::Step::Read, file.errorString());
    if (identity) *identity = opened;
    return bytes;
}
