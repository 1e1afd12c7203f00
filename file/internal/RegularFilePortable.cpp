// Where the POSIX calls are not there, Qt tells a regular file.

#include "file/FileAccessError.h"
#include "file/internal/RegularFile.h"

#include <QFileInfo>

FileIdentity OpenRegularFile(QFile& file, const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw FileAccessError(path, FileAccessError::Step::NotRegular);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileAccessError(path, FileAccessError::Step::Open, file.errorString());
    return IdentityOfFile(path).value_or(FileIdentity{});
}
