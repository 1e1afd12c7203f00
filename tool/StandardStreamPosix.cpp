#include "tool/StandardStream.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

class ClosedStream : public QIODevice {
public:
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
#ifdef Q_OS_UNIX
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
        // The lowest free number: this one.
        (void)::open("/dev/null", O_WRONLY);
        return std::make_unique<ClosedStream>();
    }
#endif
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return file;
}
