/*
 * Composes the exception's message once, at construction: Sentence picks the wording by step, and
 * the path, step and reason are kept unchanged beside it for callers that word it themselves.
 */
#include "file/FileAccessError.h"

#include "file/SystemPaths.h"

#include <QFileInfo>
#include <QtGlobal>

namespace {
QString Sentence(const QString& path, FileAccessError::Step step, const QString& reason)
{
    const QString name = ShownPath(path);
    const auto cannotBe = [&](const char* done) {
        // The three values go in with one call to arg, so a file named "a%2" keeps its "%2"
        // instead of having the next value put there.
        return QStringLiteral("\u201c%1\u201d cannot be %2: %3.").arg(name, QLatin1String(done), reason);
    };
    // No default: a step added later must be worded here too.
    switch (step) {
        case FileAccessError::Step::Open:
            return cannotBe("opened");
        case FileAccessError::Step::Create:
            return cannotBe("created");
        case FileAccessError::Step::Commit:
            return cannotBe("written");
        case FileAccessError::Step::Read:
            return cannotBe("read");
        case FileAccessError::Step::NotRegular:
            // Here, as for NotOwn, UntrustedLink and Replaced, the step says it all: a reason
            // passed in is left out of the message but still returned by reason().
            return QStringLiteral("\u201c%1\u201d is not a regular file.").arg(name);
        case FileAccessError::Step::NotOwn:
            return QStringLiteral("\u201c%1\u201d has other names or belongs to another user; it is left alone.")
                .arg(name);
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
    }
    // Each step returns above; a value outside the enumeration would be undefined behaviour here.
    Q_UNREACHABLE();
}
}  // namespace

// The base class is built before the members, so Sentence is given the parameters, not the fields.
FileAccessError::FileAccessError(const QString& path, Step step, const QString& reason)
    : std::runtime_error(Sentence(path, step, reason).toStdString()), path_(path), step_(step), reason_(reason)
{
}
