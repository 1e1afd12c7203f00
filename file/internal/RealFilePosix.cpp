#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/RealFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel gives up on a chain of links after 40 as well.
constexpr int kMaxLinks = 40;

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Whether the kernel would follow `link` in `folder` for this user when
// protected_symlinks is on.
bool MayFollow(const struct stat& link, const QByteArray& folder)
{
    struct stat shared {};
    if (::stat(folder.constData(), &shared) != 0) return true;  // then nothing can be made there either
    const bool stickyAndWorldWritable = (shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH);
    return !stickyAndWorldWritable || link.st_uid == ::geteuid() || link.st_uid == shared.st_uid;
}

}  // namespace

QString RealFilePath(const QString& path)
{
    QByteArray current = SystemPath(QDir::current().absoluteFilePath(path));
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) return FromSystemPath(current);
        if (links == kMaxLinks) throw FileAccessError(path, FileAccessError::Step::Open, SystemReason(ELOOP));
        const QByteArray folder = FolderOf(current);
        if (!MayFollow(status, folder)) throw FileAccessError(path, FileAccessError::Step::UntrustedLink);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length <= 0) return FromSystemPath(current);  // gone meanwhile: the save looks again
        const QByteArray next(target, length);
        current = next.startsWith('/') ? next : folder + '/' + next;
    }
}
