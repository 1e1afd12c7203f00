// Where the POSIX calls are not there, Qt's own QSaveFile writes a new file
// and renames it into place: the old contents stay whole until the new ones
// are, but the file's owner and hard links are not kept.

#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/InventoryLock.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
using Step = FileAccessError::Step;
}  // namespace

FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write,
                                 const std::optional<FileIdentity>& unchangedSince)
{
    const InventoryLock lock(path);
    if (ChangedSince(path, unchangedSince)) throw FileChangedError(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw FileAccessError(path, Step::NotRegular);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileAccessError(path, Step::Create, file.errorString());
    write(file);
    if (!file.commit()) throw FileAccessError(path, Step::Commit, file.errorString());
    return IdentityOfFile(path).value_or(FileIdentity{});
}
