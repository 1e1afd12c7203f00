#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/LockDetails.h"
#include "file/internal/LockFile.h"
#include "file/internal/PosixSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Opening never follows a link and never waits for a FIFO's other end.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool StillNamed(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && SameFile(open, named);
}

// Whether the lock file with status `lock` may be written and removed: another
// name of it could be any file at all, and a stranger's file planted there
// is no lock of this inventory's.
bool MayUse(const struct stat& lock, const QString& inventory)
{
    if (lock.st_nlink != 1) return false;
    if (lock.st_uid == 0 || lock.st_uid == ::geteuid()) return true;
    struct stat file {};
    return ::stat(SystemPath(inventory).constData(), &file) == 0 && file.st_uid == lock.st_uid;
}

// The program holding a lock on the file open as `fd`, as the system tells
// (Linux lists every lock in /proc/locks): a reader writes no details of
// its own into the lock file. Empty when the system cannot tell.
QString HolderTheSystemNames(int fd)
{
#ifdef __linux__
    struct stat lock {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::fstat(fd, &lock) != 0 || !locks.open(QIODevice::ReadOnly)) return {};
    const QByteArray file = QStringLiteral("%1:%2:%3")
                                .arg(::major(lock.st_dev), 2, 16, QChar(u'0'))
                                .arg(::minor(lock.st_dev), 2, 16, QChar(u'0'))
                                .arg(static_cast<quint64>(lock.st_ino))
                                .toLatin1();
    // "1: FLOCK  ADVISORY  READ  1234 fd:01:5678 0 EOF"; a waiter's line has "->" after the number.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK" || fields[5] != file) continue;
        const qint64 pid = fields[4].toLongLong();
        if (pid <= 0 || pid == QCoreApplication::applicationPid()) continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
        return QStringLiteral("%1 (process %2 on %3)")
            .arg(name.isEmpty() ? QStringLiteral("a program") : ShownDetail(name))
            .arg(pid)
            .arg(QSysInfo::machineHostName());
    }
#else
    (void)fd;
#endif
    return {};
}

// What names no holder: the system may still tell who holds it.
QString AnotherProgram(int fd)
{
    const QString named = fd < 0 ? QString() : HolderTheSystemNames(fd);
    return named.isEmpty() ? QStringLiteral("another program") : named;
}

}  // namespace

LockFile::LockFile(const QString& path, const QString& inventory, bool shared)
    : path_(path), shared_(shared), inventory_(inventory)
{
}

LockFile::~LockFile()
{
    // A reader removes it only when no one else holds it, as a writer would.
    if (taken_ && shared_ && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) taken_ = false;
    // Removed while still held, so a waiter that then takes the old file
    // sees that it no longer has the name and starts again.
    if (taken_ && StillNamed(fd_, SystemPath(path_))) ::unlink(SystemPath(path_).constData());
    if (fd_ >= 0) ::close(fd_);
}

LockFile::Attempt LockFile::TryLock()
{
    const QByteArray name = SystemPath(path_);
    for (;;) {
        if (fd_ < 0) {
            fd_ = ::open(name.constData(), O_RDWR | O_CREAT | kOpenFlags, 0644);
            // Another user's lock file: reading is enough to lock it.
            if (fd_ < 0 && errno == EACCES) fd_ = ::open(name.constData(), O_RDONLY | kOpenFlags);
            if (fd_ < 0 && errno != ELOOP && errno != EISDIR && errno != ENXIO) return Attempt::Unusable;
            struct stat status {};
            if (fd_ < 0 || ::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
                throw FileAccessError(path_, FileAccessError::Step::NotRegular);
            if (!MayUse(status, inventory_)) throw FileAccessError(path_, FileAccessError::Step::NotOwn);
        }
        if (::flock(fd_, (shared_ ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? Attempt::Held : Attempt::Unusable;
        if (StillNamed(fd_, name)) break;
        ::close(fd_);  // its holder removed it as it let go
        fd_ = -1;
    }
    taken_ = true;
    // The details name the writer that readers wait for; readers are many.
    if (shared_) return Attempt::Taken;
    const QByteArray details = LockDetails();
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, details.constData(), details.size(), 0);
    return Attempt::Taken;
}

QString LockFile::Holder() const
{
    char buffer[512];
    const ssize_t got = fd_ < 0 ? -1 : ::pread(fd_, buffer, sizeof buffer, 0);
    // Details left by an earlier holder that this one could not replace (a
    // lock file of another user's, open for reading only) name no holder.
    const QString named = HolderNamedIn(QByteArray(buffer, got < 0 ? 0 : got),
                                        [](qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; });
    return named.isEmpty() ? AnotherProgram(fd_) : named;
}

FileItselfLock::FileItselfLock(const QString& path, bool shared) : shared_(shared)
{
    fd_ = ::open(SystemPath(path).constData(), O_RDONLY | kOpenFlags);
    struct stat status {};
    if (fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) {
        key_ = QStringLiteral("file %1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    } else if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileItselfLock::~FileItselfLock()
{
    if (fd_ >= 0) ::close(fd_);
}

bool FileItselfLock::TryLock()
{
    return fd_ < 0 || ::flock(fd_, (shared_ ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}
