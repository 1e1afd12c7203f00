#pragma once

#include <QByteArray>
#include <QString>

// One lock file, whose truth is an advisory lock held on it while it is
// open: a holder that dies lets go at once, whatever it left in the file.
// The file also names its holder the way QLockFile's do (process, program,
// host), for the message of whoever waits for it.
class LockFile {
public:
    enum class Attempt { Taken, Held, Unusable };

    // `inventory` is the file it locks, whose owner may own it too. A
    // shared lock file is held by any number of readers at once.
    LockFile(const QString& path, const QString& inventory, bool shared = false);
    // Lets go, removing the lock file when it was taken.
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // One attempt at the lock. Unusable when no lock file can be made there
    // (no folder, no right to make a file in it). A link, a folder, a FIFO
    // or anything else that is no regular file at the lock's name throws
    // FileAccessError NotRegular naming it, at once; a file there with other
    // names, or of a user other than this one, the inventory's owner or
    // root, throws NotOwn naming it.
    Attempt TryLock();
    // Its holder as the file names it: "ostrivan-dat (process 12 on host)".
    QString Holder() const;

private:
    QString path_;
    bool shared_;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;  // a HANDLE, none until the file is open
    QByteArray heldDetails_;  // what a holder that lets no one write it wrote
#else
    QString inventory_;
    int fd_ = -1;
#endif
    bool taken_ = false;
};

// An advisory lock on the inventory file itself, so that all its hard links
// meet; inactive when there is no regular file at `path` to lock.
class FileItselfLock {
public:
    explicit FileItselfLock(const QString& path, bool shared = false);
    ~FileItselfLock();
    FileItselfLock(const FileItselfLock&) = delete;
    FileItselfLock& operator=(const FileItselfLock&) = delete;

    // What tells this file from every other: its device and inode. Empty
    // when inactive.
    const QString& key() const { return key_; }
    // One attempt; always succeeds when inactive.
    bool TryLock();

private:
    bool shared_;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    QString key_;
};
