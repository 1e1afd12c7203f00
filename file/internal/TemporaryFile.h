#pragma once

#include "file/internal/SaveTarget.h"

#include <QByteArray>

#include <sys/types.h>

// The hidden files a save makes beside its target are named
// ".<name>.<tag>-<random>", the name shortened at a character boundary where
// it must be, so that they stay within the 255 bytes a name may have.
// Every tag leaves the same start of the name, which is what is searched.
QByteArray SiblingName(const QByteArray& name, const QByteArray& tag);
QByteArray SiblingPrefix(const QByteArray& name);  // ".<name>."

// A temporary file beside the target, removed when it goes unless it was
// renamed into place or is kept on purpose. Its writer holds an advisory
// lock on it while it lives, which tells the next save a leftover of a
// killed one from a file still being written. Throws SystemFailure when
// none can be made.
class TemporaryFile {
public:
    TemporaryFile(const SaveTarget& target, const QByteArray& tag, mode_t mode);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    // Its name in the folder, and its whole path for messages.
    const QByteArray& name() const { return name_; }
    QByteArray path() const { return folderPath_ + '/' + name_; }
    // Gives it the tag `tag` instead; throws SystemFailure.
    void Retag(const QByteArray& tag);
    void Keep() { kept_ = true; }
    // Removes it now, so that its removal can fail the step it belongs to;
    // throws SystemFailure.
    void Remove();

private:
    int folder_;
    QByteArray folderPath_;
    QByteArray targetName_;
    QByteArray name_;
    int fd_ = -1;
    bool kept_ = false;
};
