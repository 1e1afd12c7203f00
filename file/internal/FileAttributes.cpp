#include "file/internal/FileAttributes.h"

#include "file/internal/AttributeRules.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/SaveInPlaceMark.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The names of `fd`'s attributes a save looks after: those the rules skip
// are neither copied nor removed (security.evm is the kernel's own).
std::vector<QByteArray> AttributeNames(int fd, const AttributeRules& rules)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0 && errno == ENOTSUP) return {};  // a file system without them
        if (size < 0) FailWithErrno();
        QByteArray names(size, '\0');
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) FailWithErrno();
        std::vector<QByteArray> result;
        // A save's mark belongs to that save, not to the file's contents.
        for (const QByteArray& name : names.left(got).split('\0'))
            if (!name.isEmpty() && name != kSaveInPlaceMark && !rules.Skips(name.constData())) result.push_back(name);
        return result;
    }
}

QByteArray AttributeValue(int fd, const QByteArray& name)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0) FailWithErrno();
        QByteArray value(size, '\0');
        const ssize_t got = ::fgetxattr(fd, name.constData(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) FailWithErrno();
        return value.left(got);
    }
}

// Gives `fd` exactly the attributes of `original`: those the folder's
// defaults gave it (an inherited ACL) go, the original's are copied. ACLs
// are attributes too (system.posix_acl_access), which the rules copy with
// the permissions.
void CopyAttributes(int original, int fd, const AttributeRules& rules)
{
    const std::vector<QByteArray> wanted = AttributeNames(original, rules);
    for (const QByteArray& name : AttributeNames(fd, rules))
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(fd, name.constData()) != 0)
            FailWithErrno();
    for (const QByteArray& name : wanted) {
        const QByteArray value = AttributeValue(original, name);
        if (::fsetxattr(fd, name.constData(), value.constData(), value.size(), 0) != 0) FailWithErrno();
    }
}

}  // namespace

// The order matters: a change of owner clears the set-id bits and some
// attributes, so those come after it.
bool ReproduceIdentity(const struct stat& old, int original, int fd, const AttributeRules& rules)
{
    try {
        const struct stat fresh = StatusOf(fd);
        if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return false;
        CopyAttributes(original, fd, rules);
        if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
        const struct stat now = StatusOf(fd);
        return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
    } catch (const SystemFailure&) {
        return false;
    }
}
