/*
 * Looks up file identities and compares them in two ways: ChangedSince weighs every field, while
 * SameExistingFile and IsOpenFile ask only for the same device and inode. All lookups by path go
 * through IdentityOfFile, and a file without an identity never counts as changed or the same.
 */
#include "file/FileIdentity.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include "file/SystemPaths.h"
#include "file/internal/PosixSupport.h"
#else
#include "file/internal/WindowsSupport.h"

#include <io.h>
#endif

std::optional<FileIdentity> IdentityOfFile(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    // Any failure gives none, a folder that may not be searched as much as a missing file.
    if (::stat(SystemPath(path).constData(), &status) != 0) return std::nullopt;
    return IdentityOf(status);
#else
    const Handle file = LookAt(path);
    return file.valid() ? IdentityOfHandle(file.get()) : std::nullopt;
#endif
}

bool ChangedSince(const QString& path, const std::optional<FileIdentity>& known)
{
    if (!known) return false;
    const std::optional<FileIdentity> now = IdentityOfFile(path);
    // The same inode grown from 100 to 120 bytes counts as changed.
    return now && *now != *known;
}

bool SameExistingFile(const QString& a, const QString& b)
{
    const std::optional<FileIdentity> x = IdentityOfFile(a);
    const std::optional<FileIdentity> y = IdentityOfFile(b);
    // Size and time are left out, since the file may be written to between the two lookups.
    return x && y && x->device == y->device && x->inode == y->inode;
}

bool IsOpenFile(int fd, const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat open {};
    const std::optional<FileIdentity> named = IdentityOfFile(path);
    // A terminal or pipe is refused by S_ISREG, even if `path` names that very device.
    return ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && named && named->device == quint64(open.st_dev) &&
           named->inode == quint64(open.st_ino);
#else
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    const std::optional<FileIdentity> open =
        handle == INVALID_HANDLE_VALUE ? std::nullopt : RegularFileIdentity(handle);
    const std::optional<FileIdentity> named = IdentityOfFile(path);
    return open && named && named->device == open->device && named->inode == open->inode;
#endif
}
