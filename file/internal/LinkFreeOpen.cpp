/*
 * Opens an absolute path one part at a time, each relative to the folder just opened, because
 * O_NOFOLLOW on a whole path would guard its last part only.
 */
#include "file/internal/LinkFreeOpen.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A folder on the way is only passed through: it need not be readable.
#ifdef O_PATH
constexpr int kPassThrough = O_PATH;
#elif defined(O_SEARCH)
constexpr int kPassThrough = O_SEARCH;
#else
constexpr int kPassThrough = O_RDONLY;
#endif
}  // namespace

int OpenWithoutLinks(const QByteArray& real, int flags, mode_t mode)
{
    QList<QByteArray> parts = real.split('/');
    // The leading slash and doubled ones give empty parts: "/a//b" leaves a and b, "/" leaves
    // none.
    parts.removeAll(QByteArray());
    if (parts.isEmpty()) return ::open("/", flags | O_CLOEXEC, mode);
    int folder = ::open("/", kPassThrough | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; folder >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(folder, parts[i].constData(), kPassThrough | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close may change errno, which the caller reads when openat has failed.
        const int error = errno;
        ::close(folder);
        folder = next;
        errno = error;
    }
    if (folder < 0) return -1;
    const int fd = ::openat(folder, parts.back().constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    const int error = errno;
    ::close(folder);
    errno = error;
    return fd;
}
