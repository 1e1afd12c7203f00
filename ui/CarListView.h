#pragma once

#include <QTableView>

// The main window's car list: Home and End (with Ctrl or without) go to the
// first and the last row, and its context menu, by the mouse or the Menu
// key, is asked for once, where it belongs.
class CarListView : public QTableView {
    Q_OBJECT
public:
    explicit CarListView(QWidget* parent = nullptr);

signals:
    // The menu for the row under the pointer, or for the current row when
    // asked from the keyboard; `inViewport` is where it opens.
    void menuRequested(QPoint inViewport);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
