#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/RealFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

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
    // Part by part, as the kernel resolves a path, so that a link anywhere
    // in it meets the rule, not only one at its end: `resolved` holds no link.
    QList<QByteArray> pending = SystemPath(QDir::current().absoluteFilePath(path)).split('/');
    QByteArray resolved;
    for (int links = 0; !pending.isEmpty();) {
        const QByteArray part = pending.takeFirst();
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            resolved = resolved.left(qMax<qsizetype>(resolved.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray current = resolved + '/' + part;
        struct stat status {};
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            resolved = current;
            continue;
        }
        if (links++ == kMaxLinks) throw FileAccessError(path, FileAccessError::Step::Open, SystemReason(ELOOP));
        if (!MayFollow(status, FolderOf(current))) throw FileAccessError(path, FileAccessError::Step::UntrustedLink);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length <= 0) {  // gone meanwhile: the save looks again
            resolved = current;
            continue;
        }
        const QByteArray next(target, length);
        if (next.startsWith('/')) resolved.clear();
        pending = next.split('/') + pending;
    }
    return FromSystemPath(resolved.isEmpty() ? QByteArray("/") : resolved);
}
