#include "file/FileAccessError.h"
#include "file/SystemPaths.h"
#include "file/internal/LinkFreeOpen.h"
#include "file/internal/PosixSupport.h"
#include "file/internal/RealFile.h"
#include "file/internal/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileIdentity OpenRegularFile(QFile& file, const QString& path)
{
    using Step = FileAccessError::Step;
    // Found as a save finds it, so that a load follows no link a save would not.
    const QByteArray name = SystemPath(RealFilePath(path));
    struct stat status {};
    // Look before opening: opening a device can act on it (a tape rewinds).
    if (::stat(name.constData(), &status) != 0) throw FileAccessError(path, Step::Open, SystemReason(errno));
    if (!S_ISREG(status.st_mode)) throw FileAccessError(path, Step::NotRegular);
    // Should a FIFO take the file's place in between, O_NONBLOCK still makes
    // the open return at once, and the second look refuses it.
    const int fd = OpenWithoutLinks(name, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw FileAccessError(path, Step::Open, SystemReason(errno));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw FileAccessError(path, Step::NotRegular);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileAccessError(path, Step::Open, file.errorString());
    }
    return IdentityOf(status);
}
