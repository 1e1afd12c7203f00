#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What tells one state of a file from another: which file it is (device and
// inode, where the system has them), how long it is and when it last changed.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;  // nanoseconds since the epoch

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` now (symbolic links followed), or none
// when nothing is there.
std::optional<FileIdentity> IdentityOfFile(const QString& path);

// Whether the file at `path` was changed or replaced since it had the
// identity `known`. With nothing known, or no file there any more, nothing
// would be overwritten, so that is no change.
bool ChangedSince(const QString& path, const std::optional<FileIdentity>& known);

// Whether `a` and `b` both name one existing file: the same path, a
// symbolic link to it, or another hard link of it.
bool SameExistingFile(const QString& a, const QString& b);

// Whether the open file `fd` (standard output, say) is the existing file at
// `path`. Where the system gives no identity of an open file, it is not.
bool IsOpenFile(int fd, const QString& path);
