#pragma once

// Small pieces the POSIX file code shares; only POSIX builds include this.
#include "file/FileIdentity.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

inline QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A system call that failed, with its errno; turned into a FileAccessError
// where the step is known. what() is the system's reason, should one escape.
class SystemFailure : public std::runtime_error {
public:
    explicit SystemFailure(int error) : std::runtime_error(SystemReason(error).toStdString()), error_(error) {}
    int error() const { return error_; }

private:
    int error_;
};

[[noreturn]] inline void FailWithErrno() { throw SystemFailure{errno}; }

// An open descriptor, closed when this goes; a failed open throws.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd)
    {
        if (fd_ < 0) FailWithErrno();
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

inline struct stat StatusOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) FailWithErrno();
    return status;
}

inline bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

inline FileIdentity IdentityOf(const struct stat& status)
{
#ifdef __APPLE__
    const struct timespec& modified = status.st_mtimespec;
#else
    const struct timespec& modified = status.st_mtim;
#endif
    return FileIdentity{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
                        static_cast<qint64>(status.st_size),
                        static_cast<qint64>(modified.tv_sec) * 1000000000 + modified.tv_nsec};
}

// The identity of the file just written. The save has succeeded by then,
// so a failing fstat must not report it as failed: the identity is then an
// empty one, which at worst makes the next save ask whether to overwrite a
// file that another program changed.
inline FileIdentity IdentityAfterCommit(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? IdentityOf(status) : FileIdentity{};
}
