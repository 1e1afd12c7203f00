/*
 * Copies bytes between open descriptors by offset and flushes them to disk; a failed system call
 * ends the work with an exception.
 */
#include "file/internal/Contents.h"

#include "file/internal/PosixSupport.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

void CopyContents(int from, int to, off_t size)
{
    std::vector<char> buffer(size_t{1} << 20);
    for (off_t done = 0; done < size;) {
        // Explicit offsets leave both descriptors' own file positions unused and unmoved.
        const ssize_t got = ::pread(from, buffer.data(), std::min<off_t>(size - done, buffer.size()), done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailWithErrno();
        // The source ended before `size`; without this throw `done` would stop growing and the
        // loop never end.
        if (got == 0) throw SystemFailure{EIO};
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::pwrite(to, buffer.data() + put, got - put, done + put);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) FailWithErrno();
            put += wrote;
        }
        done += got;
    }
}

void CopyWhole(int from, int to)
{
    const off_t size = StatusOf(from).st_size;
    CopyContents(from, to, size);
    // Drops the tail of a longer old file: 10 bytes copied over 25 leave 15 to cut.
    if (::ftruncate(to, size) != 0) FailWithErrno();
    Sync(to);
}

void Sync(int fd)
{
    if (::fsync(fd) != 0) FailWithErrno();
}

void SyncFolder(int folder)
{
    if (::fsync(folder) != 0 && errno != EINVAL) FailWithErrno();
}
