/*
 * Gives the list its row commands, with the same QAction objects serving the keys and the context
 * menu. Details and Delete work on the current row, Copy on the whole selection. The menu also
 * shows actions that other set-up methods create, so those must have run before it first opens.
 */
#include "ui/CarDeletion.h"
#include "ui/CarListModel.h"
#include "ui/CarListView.h"
#include "ui/MainDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QUndoCommand>

namespace {
QAction* AddListAction(QTableView* list, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, list);
    action->setShortcuts(keys);
    // Only while the list has the focus: Enter, Del and Ctrl+C elsewhere
    // keep their own meaning.
    action->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut fires only for a widget that the action has been added to; being the
    // action's parent is not enough.
    list->addAction(action);
    return action;
}
}  // namespace

void MainDialog::SetUpListCommands()
{
    // Qt tells the main Return key from the keypad's Enter, and reports the latter with
    // KeypadModifier.
    detailsAction_ = AddListAction(
        carList, tr("Details…"),
        {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return), QKeySequence(Qt::KeypadModifier | Qt::Key_Enter)});
    deleteAction_ = AddListAction(carList, tr("Delete"), {QKeySequence(QKeySequence::Delete)});
    copyAction_ = AddListAction(carList, tr("Copy"), {QKeySequence(QKeySequence::Copy)});
    // The Menu key asks the list for its menu itself.
    QAction* menuKey = AddListAction(carList, QString(), {QKeySequence(Qt::SHIFT | Qt::Key_F10)});

    // Without a current row the index is invalid and its row is -1, which shows no car, so no
    // dialog opens.
    connect(detailsAction_, &QAction::triggered, this, [this] { OnCarListDoubleClick(carList->currentIndex()); });
    connect(deleteAction_, &QAction::triggered, this, &MainDialog::OnDeleteCar);
    connect(copyAction_, &QAction::triggered, this, &MainDialog::OnCopyCars);
    // Holds only while the object behind carList, declared as a QTableView, really is a
    // CarListView.
    auto* list = static_cast<CarListView*>(carList);
    connect(menuKey, &QAction::triggered, this, [list] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, {}, {});
        // sendEvent delivers the event before it returns, so the event can live on the stack.
        QCoreApplication::sendEvent(list, &event);
    });
    connect(list, &CarListView::menuRequested, this, &MainDialog::ShowCarListMenu);
}

void MainDialog::ShowCarListMenu(QPoint inViewport)
{
    // The menu lasts for this one call. QWidget::addAction does not take ownership, so the actions
    // outlive it.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("carListMenu"));
    menu.addAction(detailsAction_);
    menu.addAction(deleteAction_);
    menu.addSeparator();
    menu.addAction(copyAction_);
    menu.addSeparator();
    menu.addAction(printAction_);
    menu.addAction(exportPdfAction_);
    menu.addSeparator();
    menu.addAction(undoAction_);
    menu.addAction(redoAction_);
    menu.addSeparator();
    menu.addAction(openFromServerAction_);
    menu.addAction(saveToServerAction_);
    menu.addSeparator();
    menu.addAction(aboutAction_);
    menu.setDefaultAction(detailsAction_);
    // The point counts from the viewport's corner; mapped from the list itself, it would be off by
    // the size of the headings.
    menu.exec(carList->viewport()->mapToGlobal(inViewport));
}

void MainDialog::OnDeleteCar()
{
    Car* car = CarOfRow(carList->currentIndex().row());
    if (car == nullptr) return;
    std::vector<std::unique_ptr<QUndoCommand>> steps;
    steps.push_back(DeleteCarAfterAsking(this, car));
    // An empty pointer means that there is no deletion to undo: nothing is recorded, and the list
    // keeps its rows and selection.
    if (!steps.back()) return;
    RecordEdits(std::move(steps));
    RefreshCarList();
}

void MainDialog::OnCopyCars()
{
    // Rows marked once each, whatever ranges the selection is made of, then
    // taken in list order.
    std::vector<char> selected(static_cast<size_t>(carListModel_->rowCount()));
    for (const QItemSelectionRange& range : carList->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) selected[static_cast<size_t>(row)] = 1;
    // The ranges 4 to 5 and then 1 to 1, for example, give the rows 1, 4, 5.
    std::vector<int> rows;
    for (size_t row = 0; row < selected.size(); ++row)
        if (selected[row]) rows.push_back(static_cast<int>(row));
    // With nothing selected the clipboard keeps what it has, instead of getting a lone heading
    // line.
    if (rows.empty()) return;
    QApplication::clipboard()->setText(carListModel_->RowsAsText(rows));
}
