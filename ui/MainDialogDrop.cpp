#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "MainDialog.h"

namespace {
// The one local file a drag carries; empty when it carries anything else:
// several files, a folder, a remote address, no file at all.
QString DraggedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isDir()) return {};
    return path;
}
}  // namespace

void MainDialog::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused, the pointer shows that the drop would do nothing.
    if (DraggedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The program the file came from waits until the drop has ended; the
    // question and the error box come after that.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenDroppedFile(path); }, Qt::QueuedConnection);
}

void MainDialog::OpenDroppedFile(const QString& path)
{
    if (SaveChangesFirst()) OpenDatabaseFile(path);
}
