// Where the POSIX calls are not there, Qt's own files: QSaveFile writes a
// new file and renames it into place, so the old contents stay whole until
// the new ones are, but the file's owner and hard links are not kept.

#include "file/FileAccessError.h"
#include "file/WholeFiles.h"
#include "file/internal/LockFile.h"
#include "file/internal/RealFile.h"
#include "file/internal/RegularFile.h"
#include "file/internal/RollBack.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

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

FileIdentity ReplaceFileContents(const QString& path, const std::function<void(QIODevice& file)>& write)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw FileAccessError(path, Step::NotRegular);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileAccessError(path, Step::Create, file.errorString());
    write(file);
    if (!file.commit()) throw FileAccessError(path, Step::Commit, file.errorString());
    return IdentityOfFile(path).value_or(FileIdentity{});
}
