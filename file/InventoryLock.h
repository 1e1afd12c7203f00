#pragma once

#include <QString>

#include <chrono>
#include <memory>

class LockFile;
class FileItselfLock;

// The lock of an inventory, held while this object lives, so that two
// writers (the program's Save, the tool's import) take turns instead of one
// undoing the other's work. It is an advisory lock held on the open lock
// file beside the inventory, and one on the inventory file itself, so that
// every name of the file (hard links, symbolic links) meets the same lock.
// A process that dies lets go of it at once; what it left in the lock file
// does not matter. Within one process it is re-entrant: a lock on a file
// this process already holds adds nothing, so a save inside an import just
// goes on. A load takes it shared: readers go together, and wait for a
// writer as a writer waits for them, so that a load never sees a save
// half-way. A shared lock asked for where this process holds the lock goes
// on as well.
class InventoryLock {
public:
    enum class Mode { Exclusive, Shared };

    static constexpr std::chrono::milliseconds kPatience{30000};

    // How long a lock is waited for when the wait names no patience of its
    // own: kPatience unless set otherwise (a test that sees a wait run out
    // need not take half a minute).
    static std::chrono::milliseconds Patience();
    static void SetPatience(std::chrono::milliseconds patience);

    // Waits up to `patience` for the lock of the inventory at `path`. Throws
    // FileAccessError Lock, naming who holds it, when the wait runs out;
    // NotRegular, naming the lock file, at once when something other than a
    // regular file is at its name; UntrustedLink (see RealFilePath).
    explicit InventoryLock(const QString& path, std::chrono::milliseconds patience = Patience(),
                           Mode mode = Mode::Exclusive);
    ~InventoryLock();
    InventoryLock(const InventoryLock&) = delete;
    InventoryLock& operator=(const InventoryLock&) = delete;

    // The lock file of the inventory at `path`: ".<name>.lock" in the folder
    // of the file a save writes (the end of a chain of symbolic links, see
    // RealFilePath).
    static QString LockFilePath(const QString& path);

private:
    void Release();

    QString lockPath_;                    // empty when re-entered
    QString fileKey_;                     // empty when re-entered through another name, or when there is no file yet
    std::unique_ptr<LockFile> lockFile_;  // none when no lock file can be made
    std::unique_ptr<FileItselfLock> fileLock_;
};
