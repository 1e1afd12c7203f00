/*
 * Cuts the file name out of a path and escapes it for display.
 */
#include "ui/DisplayName.h"

#include "file/SystemPaths.h"

#include <QCoreApplication>

QString FileNameOf(const QString& path)
{
    if (path.isEmpty()) return QCoreApplication::translate("DisplayName", "Untitled");
#ifdef Q_OS_WIN
    const qsizetype separator = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    const qsizetype separator = path.lastIndexOf(u'/');
#endif
    // Without a separator lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(separator + 1);
}

QString DisplayName(const QString& path) { return ShownWithEscapes(FileNameOf(path)); }
