/*
 * Builds the message from the path alone; the path itself is not kept.
 */
#include "file/FileChangedError.h"

#include "file/SystemPaths.h"

FileChangedError::FileChangedError(const QString& path)
    : std::runtime_error(
          QStringLiteral("\u201c%1\u201d was changed by another program.").arg(ShownPath(path)).toStdString())
{
}
