#include "tool/StandardStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>

namespace {

class ClosedStream : public QIODevice {
public:
    // Opened at once, because QIODevice refuses writes on an unopened device before writeData
    // could set its error text.
    ClosedStream() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        setErrorString(QString::fromLocal8Bit(std::strerror(EBADF)));
        return -1;
    }
};

}  // namespace

std::unique_ptr<QIODevice> OpenStandardStream(int fd)
{
    // F_GETFD only reads the descriptor's flags, so the probe changes nothing.
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
        // The lowest free number: this one.
        (void)::open("/dev/null", O_WRONLY);
        return std::make_unique<ClosedStream>();
    }
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return file;
}
