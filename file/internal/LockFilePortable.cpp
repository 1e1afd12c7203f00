// Where the POSIX calls are not there, QLockFile is the lock, and the
// inventory file itself is not locked.

#include "file/SystemPaths.h"
#include "file/internal/LockFile.h"

#include <QLockFile>

// QLockFile has no shared lock: there readers take turns as writers do.
LockFile::LockFile(const QString& path, const QString&, bool shared)
    : path_(path), shared_(shared), lock_(std::make_unique<QLockFile>(path))
{
    // Only a holder that is gone makes a lock stale, never its age.
    lock_->setStaleLockTime(0);
}

LockFile::~LockFile() = default;

LockFile::Attempt LockFile::TryLock()
{
    if (lock_->tryLock(0)) return Attempt::Taken;
    return lock_->error() == QLockFile::LockFailedError ? Attempt::Held : Attempt::Unusable;
}

QString LockFile::Holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_->getLockInfo(&pid, &host, &application)) return QStringLiteral("another program");
    return QStringLiteral("%1 (process %2 on %3)")
        .arg(ShownWithEscapes(application))
        .arg(pid)
        .arg(ShownWithEscapes(host));
}

FileItselfLock::FileItselfLock(const QString&, bool shared) : shared_(shared) {}
FileItselfLock::~FileItselfLock() = default;
bool FileItselfLock::TryLock() { return true; }
