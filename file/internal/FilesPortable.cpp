// Where the POSIX calls are not there, the steps of loading and locking on
// Qt's own files: links followed as Qt follows them, QLockFile for the lock,
// and no journal of a killed save to roll back (a save there renames).

#include "file/FileAccessError.h"
#include "file/internal/KilledSaves.h"
#include "file/internal/LockFile.h"
#include "file/internal/RealFile.h"
#include "file/internal/RegularFile.h"

#include <QFileInfo>
#include <QLockFile>

namespace {
using Step = FileAccessError::Step;
}  // namespace

QString RealFilePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

void RollBackKilledSaveOf(const QString&) {}

LockFile::LockFile(const QString& path) : path_(path), lock_(std::make_unique<QLockFile>(path))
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

FileIdentity OpenRegularFile(QFile& file, const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw FileAccessError(path, Step::NotRegular);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileAccessError(path, Step::Open, file.errorString());
    return IdentityOfFile(path).value_or(FileIdentity{});
}
