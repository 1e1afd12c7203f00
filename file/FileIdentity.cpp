#include "file/FileIdentity.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include "file/SystemPaths.h"
#include "file/internal/PosixSupport.h"
#else
#include <QDateTime>
#include <QFileInfo>
#endif

std::optional<FileIdentity> IdentityOfFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(SystemPath(path).constData(), &status) != 0) return std::nullopt;
    return IdentityOf(status);
#else
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return FileIdentity{0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
#endif
}

bool ChangedSince(const QString& path, const std::optional<FileIdentity>& known)
{
    if (!known) return false;
    const std::optional<FileIdentity> now = IdentityOfFile(path);
    return now && *now != *known;
}

bool SameExistingFile(const QString& a, const QString& b)
{
#ifdef Q_OS_UNIX
    const std::optional<FileIdentity> x = IdentityOfFile(a);
    const std::optional<FileIdentity> y = IdentityOfFile(b);
    return x && y && x->device == y->device && x->inode == y->inode;
#else
    const QFileInfo x(a), y(b);
    return x.exists() && y.exists() && x == y;
#endif
}

bool IsOpenFile(int fd, const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat open {};
    const std::optional<FileIdentity> named = IdentityOfFile(path);
    return ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && named && named->device == quint64(open.st_dev) &&
           named->inode == quint64(open.st_ino);
#else
    Q_UNUSED(fd);
    Q_UNUSED(path);
    return false;
#endif
}
