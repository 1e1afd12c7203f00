#include "file/WholeFiles.h"

#include "file/FileAccessError.h"
#include "file/internal/RegularFile.h"

#include <QFile>

QByteArray ReadWholeFile(const QString& path, FileIdentity* identity)
{
    QFile file;
    const FileIdentity opened = OpenRegularFile(file, path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileAccessError(path, FileAccessError::Step::Read, file.errorString());
    if (identity) *identity = opened;
    return bytes;
}
