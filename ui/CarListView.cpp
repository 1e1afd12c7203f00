#include "ui/CarListView.h"

#include "ui/RowHeader.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

CarListView::CarListView(QWidget* parent) : QTableView(parent) { setVerticalHeader(new RowHeader(this)); }

QModelIndex CarListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The rows are what the list is about: the columns of one row are one
    // item, so Home and End leave the column alone and change the row.
    if ((action == MoveHome || action == MoveEnd) && model() != nullptr && model()->rowCount() > 0) {
        const int column = std::max(currentIndex().column(), 0);
        return model()->index(action == MoveHome ? 0 : model()->rowCount() - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

void CarListView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Home and Ctrl+End select the row they go to, as Home and End do;
    // with Ctrl the view would only move the current row.
    const bool homeOrEnd = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    if (homeOrEnd && event->modifiers() == Qt::ControlModifier) {
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), event->isAutoRepeat());
        QTableView::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTableView::keyPressEvent(event);
}

void CarListView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect row = visualRect(currentIndex());
        if (row.isValid()) emit menuRequested(row.bottomLeft());
        return;
    }
    // Below the rows there is nothing to offer.
    if (indexAt(event->pos()).isValid()) emit menuRequested(event->pos());
}
