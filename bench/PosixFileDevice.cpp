/*
 * Passes bytes straight between the caller's buffer and a file descriptor, with no buffer of its
 * own. A failed open, fstat, read or write leaves as a DeviceFailure holding the errno text.
 */
#include "PosixFileDevice.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail() { throw DeviceFailure{std::strerror(errno)}; }

}  // namespace

PosixFileDevice::PosixFileDevice(const std::string& path, Mode mode)
    : fd_(mode == Mode::Read ? ::open(path.c_str(), O_RDONLY) : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644))
{
    if (fd_ < 0) Fail();
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        // The destructor does not run for a constructor that throws.
        const int error = errno;
        ::close(fd_);
        // close can overwrite errno, and Fail builds its message from errno, so the fstat error is
        // put back first.
        errno = error;
        Fail();
    }
    size_ = static_cast<uint64_t>(info.st_size);
}

PosixFileDevice::~PosixFileDevice() { ::close(fd_); }

size_t PosixFileDevice::Read(void* buffer, size_t size)
{
    ssize_t got;
    do {
        got = ::read(fd_, buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) Fail();
    position_ += static_cast<uint64_t>(got);
    return static_cast<size_t>(got);
}

void PosixFileDevice::Write(const void* buffer, size_t size)
{
    const auto* from = static_cast<const char*>(buffer);
    // write may take fewer bytes than asked: if 1000 of 4096 go out, the next round sends the
    // remaining 3096.
    while (size > 0) {
        const ssize_t put = ::write(fd_, from, size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) Fail();
        from += put;
        size -= static_cast<size_t>(put);
    }
}
