/*
 * Opens a standard descriptor for unbuffered writing, or stands a ClosedStream with the system's
 * EBADF text in for a closed one, and tells whether a device ends at a terminal.
 */
#include "tool/ClosedStream.h"
#include "tool/StandardStream.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::unique_ptr<QIODevice> OpenStandardStream(int fd)
{
    // F_GETFD only reads the descriptor's flags, so an open stream is left as it was.
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
        // The lowest free number: this one.
        (void)::open("/dev/null", O_WRONLY);
        return std::make_unique<ClosedStream>(QString::fromLocal8Bit(std::strerror(EBADF)));
    }
    auto file = std::make_unique<QFile>();
    // The QFile does not own fd: destroying it leaves the descriptor open.
    file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return file;
}

// POSIX streams are bytes already.
void UseStandardInputAsBytes() {}

bool IsTerminal(QIODevice& device)
{
    const auto* file = qobject_cast<QFileDevice*>(&device);
    return file != nullptr && file->handle() >= 0 && isatty(file->handle()) == 1;
}
