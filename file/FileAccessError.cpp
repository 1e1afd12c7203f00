#include "file/FileAccessError.h"

#include "file/SystemPaths.h"

#include <QFileInfo>

namespace {
QString Cannot(const QString& name, const char* done, const QString& reason)
{
    return QStringLiteral("\u201c%1\u201d cannot be %2: %3.").arg(name, QLatin1String(done), reason);
}

QString Sentence(const QString& path, FileAccessError::Step step, const QString& reason)
{
    const QString name = ShownPath(path);
    switch (step) {
        case FileAccessError::Step::NotRegular:
            return QStringLiteral("\u201c%1\u201d is not a regular file.").arg(name);
        case FileAccessError::Step::Lock:
            return QStringLiteral("\u201c%1\u201d is in use: %2.").arg(name, reason);
        case FileAccessError::Step::UntrustedLink:
            return QStringLiteral(
                       "\u201c%1\u201d is a symbolic link that another user made in a shared folder; "
                       "it is not followed.")
                .arg(name);
        case FileAccessError::Step::Replaced:
            return QStringLiteral("\u201c%1\u201d was replaced while it was being saved; nothing was written.")
                .arg(name);
        case FileAccessError::Step::PendingLog:
            // Worded as the faults in a file's contents are: its name, then what is wrong.
            return ShownWithEscapes(QFileInfo(path).fileName()) + QStringLiteral(": ") + reason;
        case FileAccessError::Step::Open:
            return Cannot(name, "opened", reason);
        case FileAccessError::Step::Create:
            return Cannot(name, "created", reason);
        case FileAccessError::Step::Commit:
            return Cannot(name, "written", reason);
        case FileAccessError::Step::Read:
            return Cannot(name, "read", reason);
    }
    return {};
}
}  // namespace

FileAccessError::FileAccessError(const QString& path, Step step, const QString& reason)
    : std::runtime_error(Sentence(path, step, reason).toStdString()), path_(path), step_(step), reason_(reason)
{
}
