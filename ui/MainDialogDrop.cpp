#include "ui/MainDialog.h"

#include "file/SystemPaths.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {
// The local file at `url`. Unix names are bytes: the address carries those
// that are no UTF-8 percent-encoded, and QUrl::toLocalFile would make each
// U+FFFD, a name that finds no file.
QString LocalFileOf(const QUrl& url)
{
#ifdef Q_OS_UNIX
    if (url.host().isEmpty())
        return FromSystemPath(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
    return url.toLocalFile();
}

// The one local file a drag carries; empty when it carries anything else:
// several files, a folder, a remote address, no file at all.
QString DraggedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = LocalFileOf(urls.front());
    if (path.isEmpty() || QFileInfo(path).isDir()) return {};
    return path;
}

// Takes the drag as a copy: opening reads the file, it must never tell the
// program it came from to take it away (a move). Refuses what only moves.
bool AcceptAsCopy(QDropEvent* event)
{
    const Qt::DropActions possible = event->possibleActions();
    const Qt::DropAction action = possible & Qt::CopyAction   ? Qt::CopyAction
                                  : possible & Qt::LinkAction ? Qt::LinkAction
                                                              : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction || DraggedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(action);
    event->accept();
    return true;
}
}  // namespace

void MainDialog::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused, the pointer shows that the drop would do nothing.
    AcceptAsCopy(event);
}

void MainDialog::dropEvent(QDropEvent* event)
{
    if (!AcceptAsCopy(event)) return;
    const QString path = DraggedFile(event->mimeData());
    // The program the file came from waits until the drop has ended; the
    // question and the error box come after that.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenDroppedFile(path); }, Qt::QueuedConnection);
}

void MainDialog::OpenDroppedFile(const QString& path)
{
    if (SaveChangesFirst()) OpenDatabaseFile(path);
}
