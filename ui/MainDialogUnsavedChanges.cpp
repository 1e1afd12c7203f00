#include "ui/DisplayName.h"
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/platform/MessageBox.h"

#include <QUndoStack>

void MainDialog::SetModified(bool modified)
{
    // Saved, the inventory is what the undo stack holds now; it is unsaved
    // again as soon as the stack moves away from here.
    if (!modified) undoStack_->setClean();
    modified_ = modified;
    UpdateTitle();
}

bool MainDialog::SaveChangesFirst()
{
    if (!modified_) return true;
    const QString question = QStringLiteral("Do you want to save the changes to %1?").arg(DisplayName(currentPath));
    switch (ShowMessageBox(this, question, ProgramName(), MessageBoxType::ExclamationYesNoCancel)) {
        case MessageBoxAnswer::Yes:
            // A cancelled or failed save keeps everything: nothing is lost.
            return OnSaveDatabase();
        case MessageBoxAnswer::No:
            return true;
        default:
            return false;
    }
}

void MainDialog::reject()
{
    if (SaveChangesFirst()) QDialog::reject();
}
