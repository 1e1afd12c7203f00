#pragma once

#include <chrono>
#include <memory>

#include <QString>

class QLockFile;

// The lock file beside an inventory, held while this object lives, so that
// two writers (the program's Save, the tool's import) take turns instead of
// one undoing the other's work. A lock left by a process that died is taken
// over. Within one process it is re-entrant: a lock on a file this process
// already holds adds nothing, so a save inside an import just goes on.
class InventoryLock {
public:
    static constexpr std::chrono::milliseconds kPatience{30000};

    // Waits up to `patience` for the lock of the inventory at `path`. Throws
    // FileAccessError Lock, naming who holds it, when the wait runs out.
    explicit InventoryLock(const QString& path, std::chrono::milliseconds patience = kPatience);
    ~InventoryLock();
    InventoryLock(const InventoryLock&) = delete;
    InventoryLock& operator=(const InventoryLock&) = delete;

    // The lock file of the inventory at `path`: ".<name>.lock" in the folder
    // of the file (of its target, for a symbolic link).
    static QString LockFilePath(const QString& path);

private:
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;  // none when re-entered or when no lock file can be made
};
