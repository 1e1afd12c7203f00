#include "file/InventoryLock.h"

#include "file/FileAccessError.h"
#include "file/LockWait.h"
#include "file/SystemPaths.h"
#include "file/internal/LockFile.h"
#include "file/internal/LockWaitNotice.h"
#include "file/internal/RealFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiter tries again.
constexpr std::chrono::milliseconds kPoll{20};

std::atomic<std::chrono::milliseconds> patience{InventoryLock::kPatience};

// The lock files and files this process holds.
std::mutex heldMutex;
std::set<QString> held;

bool Enter(const QString& key)
{
    std::lock_guard guard(heldMutex);
    return held.insert(key).second;
}

void Leave(const QString& key)
{
    std::lock_guard guard(heldMutex);
    held.erase(key);
}

// The lock's name stays within the 255 bytes a name may have, with room to
// spare for a program of another kind that adds to it as QLockFile does.
constexpr qsizetype kMaxLockName = 255 - 7;

QString LockFileName(const QString& fileName)
{
    const QString plain = u'.' + fileName + QStringLiteral(".lock");
    if (SystemPath(plain).size() <= kMaxLockName) return plain;
    // Shortened, with a hash of the whole name so that two long names that
    // begin alike keep apart; every process computes the same name.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(SystemPath(fileName), QCryptographicHash::Sha1).toHex().left(12));
    QString shortened = fileName;
    while (SystemPath(u'.' + shortened + u'~' + hash + QStringLiteral(".lock")).size() > kMaxLockName)
        shortened.chop(shortened.size() > 1 && shortened.back().isLowSurrogate() ? 2 : 1);
    return u'.' + shortened + u'~' + hash + QStringLiteral(".lock");
}

QString LockFileOf(const QString& realPath)
{
    const QFileInfo file(realPath);
    return file.dir().filePath(LockFileName(file.fileName()));
}

QString Seconds(std::chrono::milliseconds patience) { return QString::number(patience.count() / 1000.0); }

// Tries `attempt` until it succeeds or `deadline` passes, telling the
// handler how the wait goes; returns whether it succeeded. Throws
// LockWaitCancelled when the handler gives up.
template <class Attempt, class Holder>
bool TryUntil(const QString& path, Clock::time_point deadline, Attempt attempt, Holder holder)
{
    if (attempt()) return true;
    const Clock::time_point started = Clock::now();
    LockWaitState state{path, holder(), {}, false};
    const struct Over {
        LockWaitState& state;
        ~Over()
        {
            state.over = true;
            TellLockWait(state);
        }
    } over{state};
    for (;;) {
        if (Clock::now() >= deadline) return false;
        state.waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        if (!TellLockWait(state)) throw LockWaitCancelled(path);
        std::this_thread::sleep_for(kPoll);
        if (attempt()) return true;
    }
}

}  // namespace

std::chrono::milliseconds InventoryLock::Patience() { return patience; }

void InventoryLock::SetPatience(std::chrono::milliseconds newPatience) { patience = newPatience; }

QString InventoryLock::LockFilePath(const QString& path) { return LockFileOf(RealFilePath(path)); }

InventoryLock::InventoryLock(const QString& path, std::chrono::milliseconds patience, Mode mode)
{
    const Clock::time_point deadline = Clock::now() + patience;
    const QString real = RealFilePath(path);
    const QString lockPath = LockFileOf(real);
    if (!Enter(lockPath)) return;  // held already, by an outer lock of this process
    lockPath_ = lockPath;
    try {
        lockFile_ = std::make_unique<LockFile>(lockPath_, real, mode == Mode::Shared);
        LockFile::Attempt attempt = LockFile::Attempt::Held;
        try {
            TryUntil(
                path, deadline, [&] { return (attempt = lockFile_->TryLock()) != LockFile::Attempt::Held; },
                [&] { return lockFile_->Holder(); });
        } catch (const FileAccessError& error) {
            // What stands at the lock's name keeps every writer out, for they
            // refuse it: a reader has no writer to wait for there, and the
            // lock on the file itself still keeps it apart from one at work.
            const bool refused =
                error.step() == FileAccessError::Step::NotRegular || error.step() == FileAccessError::Step::NotOwn;
            if (mode != Mode::Shared || !refused) throw;
            attempt = LockFile::Attempt::Unusable;
        }
        if (attempt == LockFile::Attempt::Held)
            throw FileAccessError(path, FileAccessError::Step::Lock,
                                  QStringLiteral("%1 has held its lock \u201c%2\u201d for longer than %3 seconds")
                                      .arg(lockFile_->Holder(), ShownPath(lockPath_), Seconds(patience)));
        // No lock file can be made here (no folder, no right to make a file
        // in it, no space): then no save can make its new file there either,
        // so there is no second writer to keep apart from, and the save
        // itself names the system's reason.
        if (attempt == LockFile::Attempt::Unusable) lockFile_.reset();

        fileLock_ = std::make_unique<FileItselfLock>(real, mode == Mode::Shared);
        if (fileLock_->key().isEmpty() || !Enter(fileLock_->key())) {
            fileLock_.reset();
            return;
        }
        fileKey_ = fileLock_->key();
        if (!TryUntil(
                path, deadline, [&] { return fileLock_->TryLock(); }, [] { return QStringLiteral("another program"); }))
            throw FileAccessError(
                path, FileAccessError::Step::Lock,
                QStringLiteral("another program has held a lock on the file itself for longer than %1 seconds")
                    .arg(Seconds(patience)));
    } catch (...) {
        Release();
        throw;
    }
}

InventoryLock::~InventoryLock() { Release(); }

void InventoryLock::Release()
{
    fileLock_.reset();
    if (!fileKey_.isEmpty()) Leave(fileKey_);
    lockFile_.reset();
    if (!lockPath_.isEmpty()) Leave(lockPath_);
}
