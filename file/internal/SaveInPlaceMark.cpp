/*
 * Keeps the name a file is being saved by in an extended attribute of the file itself, where any
 * hard link to it finds the mark, and believes that name only while it still leads to the same
 * file.
 */
#include "file/internal/SaveInPlaceMark.h"

#include "file/SystemPaths.h"
#include "file/internal/PosixSupport.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/xattr.h>

namespace {
QByteArray NameOf(const SaveTarget& target)
{
    return target.folderPath + (target.folderPath.endsWith('/') ? "" : "/") + target.name;
}
}  // namespace

void MarkSaveInPlace(const SaveTarget& target, int file)
{
    const QByteArray name = NameOf(target);
    // Synced with the file's status, so that the mark is there whatever of
    // the overwrite reaches the disk.
    if (::fsetxattr(file, kSaveInPlaceMark, name.constData(), name.size(), 0) == 0) ::fsync(file);
}

void UnmarkSaveInPlace(int file) { ::fremovexattr(file, kSaveInPlaceMark); }

std::optional<QString> OtherNameSavedInPlace(const SaveTarget& target, const struct stat& file)
{
    // O_NONBLOCK keeps a FIFO under this name from stalling the open; O_NOFOLLOW refuses a
    // symbolic link.
    const int fd = ::openat(target.folder, target.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const Descriptor opened(fd);
    char name[4096];
    const ssize_t size = ::fgetxattr(fd, kSaveInPlaceMark, name, sizeof name);
    // A missing mark, or one longer than the buffer, gives -1.
    if (size <= 0 || !SameFile(StatusOf(fd), file)) return std::nullopt;
    const QByteArray saved(name, size);
    struct stat there {};
    // lstat, so a symbolic link now at the saved name does not match.
    if (saved == NameOf(target) || ::lstat(saved.constData(), &there) != 0 || !SameFile(there, file))
        return std::nullopt;
    return FromSystemPath(saved);
}
