#include "ui/CarListModel.h"
#include "ui/EditSteps.h"
#include "ui/FindBar.h"
#include "ui/MainDialog.h"
#include "ui/platform/FailureReport.h"

#include <QAction>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>

namespace {
// The step a window keeps at least; older ones are dropped, and the
// records they held with them.
constexpr int kUndoSteps = 1000;

QList<QKeySequence> RedoKeys()
{
    // Both usual keys on every system, besides the system's own.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!keys.contains(key)) keys << key;
    return keys;
}

// "Undo add car" while there is a step to undo, else a disabled "Undo".
void Label(QAction* action, const QString& command, const QString& commandOnEdit, bool possible, const QString& edit)
{
    action->setEnabled(possible);
    action->setText(possible ? commandOnEdit.arg(edit) : command);
}
}  // namespace

MainDialog::~MainDialog()
{
    // The steps go, and free the cars they hold, before the window stops
    // being one: the stack's last signals must reach neither it nor its
    // document.
    undoStack_->disconnect();
    delete undoStack_;
}

void MainDialog::SetUpUndo()
{
    undoStack_ = new QUndoStack(this);
    undoStack_->setUndoLimit(kUndoSteps);
    undoAction_ = new QAction(this);
    undoAction_->setShortcuts(QKeySequence::Undo);
    redoAction_ = new QAction(this);
    redoAction_->setShortcuts(RedoKeys());
    addAction(undoAction_);
    addAction(redoAction_);
    const auto label = [this] {
        Label(undoAction_, tr("Undo"), tr("Undo %1"), undoStack_->canUndo(), undoStack_->undoText());
        Label(redoAction_, tr("Redo"), tr("Redo %1"), undoStack_->canRedo(), undoStack_->redoText());
    };
    label();
    connect(undoStack_, &QUndoStack::indexChanged, this, label);
    connect(undoAction_, &QAction::triggered, this, &MainDialog::OnUndo);
    connect(redoAction_, &QAction::triggered, this, &MainDialog::OnRedo);
    // The document follows the stack's clean state, and the caption the
    // document.
    document_ = new InventoryDocument(*undoStack_, this);
    connect(document_, &InventoryDocument::changed, this, &MainDialog::UpdateTitle);
}

void MainDialog::RecordEdits(std::vector<std::unique_ptr<QUndoCommand>> steps)
{
    for (auto& step : steps) undoStack_->push(step.release());
}

void MainDialog::OnUndo()
{
    if (undoStack_->canUndo())
        TakeStep(*undoStack_->command(undoStack_->index() - 1), tr("The change could not be undone"),
                 [this] { undoStack_->undo(); });
}

void MainDialog::OnRedo()
{
    if (undoStack_->canRedo())
        TakeStep(*undoStack_->command(undoStack_->index()), tr("The change could not be redone"),
                 [this] { undoStack_->redo(); });
}

void MainDialog::TakeStep(const QUndoCommand& step, const QString& failureText, const std::function<void()>& take)
{
    const std::optional<CarChange> change = NextCarChange(step);
    // A step that cannot be taken (no memory) changes nothing; a model's
    // step changes no row.
    if (!RunReportingFailure(this, failureText, take) || !change) return;
    // The rows are built anew: for a million cars the view lays them out
    // faster than it moves them to make room for one.
    ShowCarChange(*change);
    carList->clearSelection();
    if (change->kind != CarChange::PutBack) return;
    WidenIdColumnFor(*change->car);
    // The car that came back is selected and shown where it stands.
    const int row = carListModel_->RowOf(change->inCars);
    if (row < 0) return;
    carList->selectRow(row);
    carList->scrollTo(carListModel_->index(row, 0));
}
