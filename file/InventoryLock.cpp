#include "file/InventoryLock.h"

#include <mutex>
#include <set>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "file/FileAccessError.h"

namespace {

// The lock files this process holds.
std::mutex heldMutex;
std::set<QString> held;

bool Enter(const QString& lockPath)
{
    std::lock_guard guard(heldMutex);
    return held.insert(lockPath).second;
}

void Leave(const QString& lockPath)
{
    std::lock_guard guard(heldMutex);
    held.erase(lockPath);
}

// QLockFile also makes "<lock>.rmlock" while it removes a stale lock, so the
// lock's name leaves room for that within the 255 bytes a name may have.
constexpr qsizetype kMaxLockName = 255 - 7;

QString LockFileName(const QString& fileName)
{
    const QString plain = u'.' + fileName + QStringLiteral(".lock");
    if (QFile::encodeName(plain).size() <= kMaxLockName) return plain;
    // Shortened, with a hash of the whole name so that two long names that
    // begin alike keep apart; every process computes the same name.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha1).toHex().left(12));
    QString shortened = fileName;
    while (QFile::encodeName(u'.' + shortened + u'~' + hash + QStringLiteral(".lock")).size() > kMaxLockName)
        shortened.chop(shortened.size() > 1 && shortened.back().isLowSurrogate() ? 2 : 1);
    return u'.' + shortened + u'~' + hash + QStringLiteral(".lock");
}

QString Holder(QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) return QStringLiteral("another program");
    if (application.isEmpty()) application = QStringLiteral("a program");
    return QStringLiteral("%1 (process %2 on %3)").arg(application).arg(pid).arg(host);
}

}  // namespace

QString InventoryLock::LockFilePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QFileInfo file(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    return file.dir().filePath(LockFileName(file.fileName()));
}

InventoryLock::InventoryLock(const QString& path, std::chrono::milliseconds patience) : lockPath_(LockFilePath(path))
{
    if (!Enter(lockPath_)) {
        lockPath_.clear();  // held already, by an outer lock of this process
        return;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a holder that is gone makes a lock stale, never its age: a long
    // import must not lose its lock to a second one.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(static_cast<int>(patience.count()))) return;

    if (lock_->error() != QLockFile::LockFailedError) {
        // No lock file can be made here (no folder, no right to make a file
        // in it, no space): then no save can make its new file there either,
        // so there is no second writer to keep apart from, and the save
        // itself names the system's reason.
        lock_.reset();
        return;
    }
    const QString reason =
        QStringLiteral("%1 has held its lock \u201c%2\u201d for longer than %3 seconds")
            .arg(Holder(*lock_), QDir::toNativeSeparators(lockPath_), QString::number(patience.count() / 1000.0));
    lock_.reset();
    Leave(lockPath_);
    throw FileAccessError(path, FileAccessError::Step::Lock, reason);
}

InventoryLock::~InventoryLock()
{
    if (lockPath_.isEmpty()) return;
    lock_.reset();
    Leave(lockPath_);
}
