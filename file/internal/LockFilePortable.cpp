// Where the POSIX calls are not there, QLockFile is the lock, and the
// inventory file itself is not locked.

#include "file/internal/LockFile.h"

#include <QLockFile>

LockFile::LockFile(const QString& path, const QString&) : path_(path), lock_(std::make_unique<QLockFile>(path))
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
    return QStringLiteral("%1 (process %2 on %3)").arg(application).arg(pid).arg(host);
}

FileItselfLock::FileItselfLock(const QString&) {}
FileItselfLock::~FileItselfLock() = default;
bool FileItselfLock::TryLock() { return true; }
