// Where the POSIX calls are not there, Qt's own files: QSaveFile writes a
// new file and renames it into place, so the old contents stay whole until
// the new ones are, but the file's owner and hard links are not kept.

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/RegularFile.h"

namespace {
using Step = FileAccessError::Step;
}  // namespace

std::optional<FileIdentity> IdentityOfFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return FileIdentity{0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
}

FileIdentity OpenRegularFile(QFile& file, const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw FileAccessError(path, Step::NotRegular);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileAccessError(path, Step::Open, file.errorString());
    return IdentityOfFile(path).value_or(FileIdentity{});
}

FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw FileAccessError(path, Step::NotRegular);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileAccessError(path, Step::Create, file.errorString());
    write(file);
    if (!file.commit()) throw FileAccessError(path, Step::Commit, file.errorString());
    return IdentityOfFile(path).value_or(FileIdentity{});
}
