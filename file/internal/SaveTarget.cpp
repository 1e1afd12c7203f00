#include "file/internal/SaveTarget.h"

#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/LinkFreeOpen.h"
#include "file/internal/RealFile.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {
using Step = FileAccessError::Step;
}  // namespace

SaveTarget TargetOf(const QString& path)
{
    const QByteArray real = SystemPath(RealFilePath(path));
    // A link of /proc/self/fd (as /dev/stdout is) names a pipe or a socket
    // by no path at all ("pipe:[…]"): what the kernel follows it to is still
    // no file to replace, as /dev/null is none.
    struct stat found {};
    struct stat followed {};
    if (::lstat(real.constData(), &found) != 0 && errno == ENOENT &&
        ::stat(SystemPath(path).constData(), &followed) == 0 && !S_ISREG(followed.st_mode))
        throw FileAccessError(path, Step::NotRegular);
    const qsizetype slash = real.lastIndexOf('/');
    return SaveTarget{path, -1, slash == 0 ? QByteArray("/") : real.left(slash), real.mid(slash + 1)};
}

Descriptor OpenFolderOf(SaveTarget& target)
{
    // No part of the path checked may have become a link since.
    Descriptor folder(OpenWithoutLinks(target.folderPath, O_RDONLY | O_DIRECTORY));
    target.folder = folder.fd();
    return folder;
}

std::optional<Descriptor> OpenExistingTarget(const SaveTarget& target)
{
    struct stat checked {};
    if (::fstatat(target.folder, target.name.constData(), &checked, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw FileAccessError(target.path, Step::Create, SystemReason(errno));
    }
    // A link there now was put in place of the file that was followed to.
    if (S_ISLNK(checked.st_mode)) throw FileAccessError(target.path, Step::Replaced);
    // Not even opened: opening a device can act on it (a tape rewinds).
    if (!S_ISREG(checked.st_mode)) throw FileAccessError(target.path, Step::NotRegular);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(target.folder, target.name.constData(), O_RDWR | flags);
    if (fd < 0 && errno == EACCES) fd = ::openat(target.folder, target.name.constData(), O_WRONLY | flags);
    if (fd < 0 && (errno == ELOOP || errno == ENOENT)) throw FileAccessError(target.path, Step::Replaced);
    // The rename needs only the folder's permission; a file the user may not
    // write must stay as it is all the same, as a save in place would leave it.
    if (fd < 0) throw FileAccessError(target.path, Step::Commit, SystemReason(errno));
    std::optional<Descriptor> file(std::in_place, fd);
    if (!SameFile(StatusOf(fd), checked)) throw FileAccessError(target.path, Step::Replaced);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}
