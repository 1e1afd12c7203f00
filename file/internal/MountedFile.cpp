#include "file/internal/MountedFile.h"

#ifdef __linux__

#include "file/internal/PosixSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/sysmacros.h>

namespace {

// A field of /proc/self/mountinfo as the name it stands for: the kernel
// writes a space, a tab, a newline and a backslash as three octal digits.
QByteArray Unescaped(const QByteArray& field)
{
    QByteArray name;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool isCode = false;
        const int code = field[i] == '\\' ? field.mid(i + 1, 3).toInt(&isCode, 8) : 0;
        name += isCode ? char(code) : field[i];
        if (isCode) i += 3;
    }
    return name;
}

}  // namespace

bool IsMountedFile(const struct stat& file)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly)) return false;
    const QByteArray device = QByteArray::number(major(file.st_dev)) + ':' + QByteArray::number(minor(file.st_dev));
    // Each line: id, parent, device, the root of the mount within its file
    // system, where it is mounted, and more. A whole file system's root is
    // a folder; only a mount of something within one can be a file.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || fields[2] != device || fields[3] == "/") continue;
        struct stat mounted {};
        if (::stat(Unescaped(fields[4]).constData(), &mounted) == 0 && SameFile(mounted, file)) return true;
    }
    return false;
}

#else

bool IsMountedFile(const struct stat&) { return false; }

#endif
