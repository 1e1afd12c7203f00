#pragma once

#include <QString>

#include <stdexcept>

// A file that cannot be opened, created, completed, read or locked, that is
// no regular file, that has other names or another user's where this one
// must be the program's own, that is reached through another user's link in a shared
// folder, that another name took the place of while it was saved, or whose
// last changes still wait in a write-ahead log beside it.
// what() is a sentence for a message box; the parts let a command line word
// it its own way.
class FileAccessError : public std::runtime_error {
public:
    // PendingLog's reason is what a message says of the log, after the file's name.
    enum class Step { Open, Create, Commit, Read, NotRegular, NotOwn, Lock, UntrustedLink, Replaced, PendingLog };

    FileAccessError(const QString& path, Step step, const QString& reason = {});

    const QString& path() const { return path_; }
    Step step() const { return step_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    Step step_;
    QString reason_;
};
