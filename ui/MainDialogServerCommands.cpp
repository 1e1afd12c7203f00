// The window's commands on a PostgreSQL server: Open from Server
// (Ctrl+Shift+O), Save to Server, and Reload from the bar that tells of
// another desk's push.

#include "ui/CarListModel.h"
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/ServerInventoryDialog.h"
#include "ui/ServerNoticeBar.h"
#include "ui/ServerWatch.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/MessageBox.h"

#include "data/Database.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>

#include <unordered_set>

// document_ must exist before this runs, because the watch is bound to it here, and the notice bar
// has to be made before the watch that uses it.
void MainDialog::SetUpServerCommands()
{
    openFromServerAction_ = new QAction(tr("Open from Server…"), this);
    openFromServerAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    openFromServerAction_->setShortcutContext(Qt::WindowShortcut);
    connect(openFromServerAction_, &QAction::triggered, this, &MainDialog::OnOpenFromServer);
    addAction(openFromServerAction_);
    saveToServerAction_ = new QAction(tr("Save to Server…"), this);
    connect(saveToServerAction_, &QAction::triggered, this, &MainDialog::OnSaveToServer);
    addAction(saveToServerAction_);

    serverBar_ = new ServerNoticeBar(this);
    // The bar takes its room from the list, so the list is placed anew when it appears or goes.
    connect(serverBar_, &ServerNoticeBar::shownOrHidden, this, &MainDialog::LayOutList);
    connect(serverBar_, &ServerNoticeBar::reloadRequested, this, &MainDialog::OnReload);
    new ServerWatch(*document_, *serverBar_, this);
}

ServerLogin MainDialog::LastLogin() const
{
    const ServerLocation* server = document_->Server();
    // Without a server location the dialogs start from a default-made login.
    return server ? server->login : ServerLogin{};
}

void MainDialog::OnOpenFromServer()
{
    if (!SaveChangesFirst()) return;
    ServerInventoryDialog dialog(ServerInventoryDialog::Purpose::Open, LastLogin(), {}, this);
    if (dialog.exec() == QDialog::Accepted) OpenFromServer(dialog.Login(), dialog.Name());
}

bool MainDialog::OpenFromServer(const ServerLogin& login, const QString& name)
{
    bool opened = false;
    // There are two ways not to open: a failure, which RunReportingFailure has shown, and a plain
    // false from document_, which gets no message here. Both leave the list as it is.
    if (!RunReportingFailure(this, tr("Failed to load database"),
                             [&] { opened = document_->OpenFromServer(login, name); }) ||
        !opened)
        return false;
    ShowNewInventory();
    return true;
}

bool MainDialog::OnSaveToServer()
{
    ServerInventoryDialog dialog(ServerInventoryDialog::Purpose::Save, LastLogin(), document_->FileName(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The callable reads the dialog's fields, so the dialog must live until RunSave returns. If
    // the user chooses to replace another's push, RunSave goes on with document_->Save and does
    // not ask for the name again.
    return RunSave([&] { return document_->SaveToServer(dialog.Login(), dialog.Name().trimmed(), dialog.Host()); });
}

void MainDialog::OnReload()
{
    if (document_->IsModified() &&
        ShowMessageBox(this,
                       tr("Reloading replaces your unsaved changes to %1 with the server’s inventory. Reload anyway?")
                           .arg(document_->DisplayName()),
                       CaptionAbout(document_->DisplayName()),
                       MessageBoxType::ExclamationYesNo) != MessageBoxAnswer::Yes)
        return;
    // The selection and the current car stay where their cars still are.
    std::unordered_set<int32_t> selected;
    // Ids are noted instead of rows or pointers, since reloading can move cars to other rows and
    // replace the objects.
    for (const QModelIndex& row : carList->selectionModel()->selectedRows())
        if (const Car* car = CarOfRow(row.row())) selected.insert(car->id);
    const Car* current = CarOfRow(carList->currentIndex().row());
    // A flag of its own tells whether there was a current car, so that the 0 standing in for
    // "none" is not mistaken for a car with id 0.
    const bool hadCurrent = current != nullptr;
    const int32_t currentId = hadCurrent ? current->id : 0;

    bool reloaded = false;
    if (!RunReportingFailure(this, tr("Failed to load database"), [&] { reloaded = document_->Reload(); }) || !reloaded)
        return;
    // Must come before the selection is restored, because rebuilding the list clears it.
    RefreshCarList();
    QItemSelection selection;
    QModelIndex currentRow;
    // If the cars 7, 9 and 12 were selected and 9 is gone from the server, the rows that now show
    // 7 and 12 are selected.
    for (int row = 0; row < carListModel_->rowCount(); ++row) {
        const Car* car = CarOfRow(row);
        if (selected.count(car->id) != 0)
            selection.select(carListModel_->index(row, 0), carListModel_->index(row, CarListModel::ColumnCount - 1));
        if (hadCurrent && car->id == currentId) currentRow = carListModel_->index(row, 0);
    }
    if (currentRow.isValid()) {
        // NoUpdate moves the current row without touching the selection; otherwise a current car
        // that was not selected would become so.
        carList->selectionModel()->setCurrentIndex(currentRow, QItemSelectionModel::NoUpdate);
        carList->scrollTo(currentRow);
    }
    carList->selectionModel()->select(selection, QItemSelectionModel::Select);
}
