// Where the POSIX calls are not there, links are followed as Qt follows them.

#include "file/internal/RealFile.h"

#include <QFileInfo>

QString RealFilePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}
