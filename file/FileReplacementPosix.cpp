// Replacing a file's contents on POSIX systems, the way GLib's
// g_file_replace and editors' backup-copy modes do it. QSaveFile alone
// would write a new file and rename it over the old one, which gives the
// file the saving user's owner and group and splits its hard links.
//
// Every save first writes the new contents to a temporary file beside the
// target and syncs it. Then one of two paths puts them in place:
//
// - Rename, when the target does not exist yet, or has one link and the
//   temporary file could be given its owner, group, extended attributes
//   (the ACL among them) and mode. The rename swaps old for new in one step.
// - Overwrite in place, when the target has more than one link, or its
//   owner, group, mode or an attribute cannot be reproduced (a user saving
//   a file of a group they are not in, attributes only the owner may set),
//   or when the target cannot be renamed over (a file mounted on its own).
//   The old contents are first copied to a backup beside it and synced, the
//   space for the new ones is reserved, then the new contents are copied
//   over the file, which stays the same file with all its names and
//   attributes. Until the file is synced the backup holds the old contents;
//   a failure copies them back. Both temporary files go once it is done.
//
// A folder that does not let the user make a file in it gets no save: no
// backup could be kept there while the file is overwritten.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/PosixSupport.h"

namespace {

using Step = FileAccessError::Step;

// A system call that failed, with its errno; turned into a FileAccessError
// where the step is known.
struct SystemFailure {
    int error;
};

[[noreturn]] void FailWithErrno() { throw SystemFailure{errno}; }

// The file the contents go to: a symbolic link stays a link and its target
// gets them, also a target that does not exist yet.
QString ResolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A hidden name beside `name` that stays within the limit of 255 bytes a
// name may have: ".<name>.<tag>-XXXXXX", the name shortened at a character
// boundary where it must be.
QByteArray SiblingName(const QByteArray& name, const char* tag)
{
    const QByteArray suffix =
        QByteArray(".") + tag + '-' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    qsizetype keep = std::min<qsizetype>(name.size(), 255 - 1 - suffix.size());
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return '.' + name.left(keep) + suffix;
}

// A temporary file beside the target, removed when it goes unless it was
// renamed into place or is kept on purpose.
class TemporaryFile {
public:
    TemporaryFile(const QByteArray& folder, const QByteArray& name, const char* tag, mode_t mode)
    {
        for (int attempt = 0; fd_ < 0; ++attempt) {
            path_ = folder + '/' + SiblingName(name, tag);
            fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) FailWithErrno();
        }
    }
    ~TemporaryFile()
    {
        ::close(fd_);
        if (!kept_) ::unlink(path_.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const QByteArray& path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool kept_ = false;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd)
    {
        if (fd_ < 0) FailWithErrno();
    }
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

void Sync(int fd)
{
    if (::fsync(fd) != 0) FailWithErrno();
}

// Makes a rename or an unlink in `folder` durable. Some file systems cannot
// sync a folder; the rename itself has happened all the same.
void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct stat StatusOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) FailWithErrno();
    return status;
}

// The identity of the file just put in place. The save has succeeded by
// then, so a failing fstat must not report it as failed: the identity is
// then an empty one, which at worst makes the next save ask whether to
// overwrite a file that another program changed.
FileIdentity IdentityAfterCommit(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

// Copies the first `size` bytes of `from` over the start of `to`.
void CopyContents(int from, int to, off_t size)
{
    std::vector<char> buffer(size_t{1} << 20);
    for (off_t done = 0; done < size;) {
        const ssize_t got = ::pread(from, buffer.data(), std::min<off_t>(size - done, buffer.size()), done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailWithErrno();
        if (got == 0) throw SystemFailure{EIO};  // the file became shorter under us
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::pwrite(to, buffer.data() + put, got - put, done + put);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) FailWithErrno();
            put += wrote;
        }
        done += got;
    }
}

// The names of the extended attributes, from listxattr or flistxattr.
template <class List>
std::vector<QByteArray> AttributeNames(List list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0 && errno == ENOTSUP) return {};  // a file system without them
        if (size < 0) FailWithErrno();
        QByteArray names(size, '\0');
        const ssize_t got = list(names.data(), names.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) FailWithErrno();
        std::vector<QByteArray> result;
        for (const QByteArray& name : names.left(got).split('\0'))
            if (!name.isEmpty()) result.push_back(name);
        return result;
    }
}

QByteArray AttributeValue(const QByteArray& path, const QByteArray& name)
{
    for (;;) {
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0) FailWithErrno();
        QByteArray value(size, '\0');
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) FailWithErrno();
        return value.left(got);
    }
}

// Gives the temporary file exactly the target's extended attributes: those
// the folder's defaults gave it (an inherited ACL) go, the target's are
// copied. ACLs are attributes too (system.posix_acl_access).
void CopyAttributes(const QByteArray& target, int fd)
{
    const std::vector<QByteArray> wanted =
        AttributeNames([&](char* list, size_t size) { return ::listxattr(target.constData(), list, size); });
    const std::vector<QByteArray> present =
        AttributeNames([&](char* list, size_t size) { return ::flistxattr(fd, list, size); });
    for (const QByteArray& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(fd, name.constData()) != 0)
            FailWithErrno();
    for (const QByteArray& name : wanted) {
        const QByteArray value = AttributeValue(target, name);
        if (::fsetxattr(fd, name.constData(), value.constData(), value.size(), 0) != 0) FailWithErrno();
    }
}

// Whether the temporary file now has the target's owner, group, attributes
// and mode. The order matters: a change of owner clears the set-id bits and
// some attributes, so those come after it.
bool ReproduceIdentity(const struct stat& old, const QByteArray& target, int fd)
{
    try {
        const struct stat fresh = StatusOf(fd);
        if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return false;
        CopyAttributes(target, fd);
        if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
        const struct stat now = StatusOf(fd);
        return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
    } catch (const SystemFailure&) {
        return false;  // the system does not let this user set one of them
    }
}

// Reserves room for `size` bytes so that the overwrite does not run out of
// space half-way. Where the file system cannot reserve, the overwrite's own
// failure is caught and the old contents put back.
void Reserve(int fd, off_t size)
{
#ifdef __linux__
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) FailWithErrno();
#else
    (void)fd;
    (void)size;
#endif
}

// Puts the synced contents of `fresh` in place by copying them over the
// target, keeping a synced backup of the old contents until that is done.
FileIdentity OverwriteInPlace(const QString& path, const QByteArray& target, const QByteArray& folder,
                              const QByteArray& name, TemporaryFile& fresh)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    const struct stat old = StatusOf(file.fd());
    if (!S_ISREG(old.st_mode)) throw FileAccessError(path, Step::NotRegular);
    const off_t newSize = StatusOf(fresh.fd()).st_size;

    TemporaryFile backup(folder, name, "old", 0600);
    CopyContents(file.fd(), backup.fd(), old.st_size);
    Sync(backup.fd());
    SyncFolder(folder);
    Reserve(file.fd(), newSize);

    try {
        CopyContents(fresh.fd(), file.fd(), newSize);
        if (::ftruncate(file.fd(), newSize) != 0) FailWithErrno();
        Sync(file.fd());
    } catch (const SystemFailure& failure) {
        try {
            CopyContents(backup.fd(), file.fd(), old.st_size);
            if (::ftruncate(file.fd(), old.st_size) != 0) FailWithErrno();
            Sync(file.fd());
        } catch (const SystemFailure&) {
            backup.Keep();
            throw FileAccessError(path, Step::Commit,
                                  QStringLiteral("%1; its old contents are kept in \u201c%2\u201d")
                                      .arg(SystemReason(failure.error), QFile::decodeName(backup.path())));
        }
        throw;
    }
    return IdentityAfterCommit(file.fd());
}

}  // namespace

FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write)
{
    const QString targetPath = ResolvedTarget(path);
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());
    const QByteArray name = QFile::encodeName(QFileInfo(targetPath).fileName());

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT) throw FileAccessError(path, Step::Create, SystemReason(errno));
    if (exists && !S_ISREG(old.st_mode)) throw FileAccessError(path, Step::NotRegular);
    // The rename needs only the folder's permission; a file the user may not
    // write must stay as it is all the same, as a save in place would leave it.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        throw FileAccessError(path, Step::Commit, SystemReason(errno));

    // A new file is made as any new file would be (the umask and the
    // folder's default ACL apply); one that takes an existing file's place
    // stays private until it has that file's owner and mode.
    std::optional<TemporaryFile> fresh;
    try {
        fresh.emplace(folder, name, "new", exists ? 0600 : 0666);
    } catch (const SystemFailure& failure) {
        throw FileAccessError(path, Step::Create, SystemReason(failure.error));
    }
    const bool renameKeepsIdentity = !exists || (old.st_nlink == 1 && ReproduceIdentity(old, target, fresh->fd()));

    QFile device;
    if (!device.open(fresh->fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw FileAccessError(path, Step::Create, device.errorString());
    write(device);
    device.close();

    try {
        Sync(fresh->fd());
        if (renameKeepsIdentity) {
            if (::rename(fresh->path().constData(), target.constData()) == 0) {
                fresh->Keep();
                SyncFolder(folder);
                return IdentityAfterCommit(fresh->fd());
            }
            // A file mounted on its own cannot be renamed over; overwrite it.
            if (!exists || (errno != EBUSY && errno != EXDEV)) FailWithErrno();
        }
        const FileIdentity identity = OverwriteInPlace(path, target, folder, name, *fresh);
        fresh.reset();
        SyncFolder(folder);
        return identity;
    } catch (const SystemFailure& failure) {
        throw FileAccessError(path, Step::Commit, SystemReason(failure.error));
    }
}
