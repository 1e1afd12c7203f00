/*
 * Stands between a request to leave the document and its loss: the caller goes on only if nothing
 * was changed, the save succeeded or the user gave the changes up.
 */
#include "ui/MainDialog.h"
#include "ui/ProgramName.h"
#include "ui/platform/MessageBox.h"

bool MainDialog::SaveChangesFirst()
{
    if (!document_->IsModified()) return true;
    const QString question = tr("Do you want to save the changes to %1?").arg(document_->DisplayName());
    switch (ShowMessageBox(this, question, CaptionAbout(document_->DisplayName()),
                           MessageBoxType::ExclamationYesNoCancel)) {
        case MessageBoxAnswer::Yes:
            // A cancelled or failed save keeps everything: nothing is lost.
            return OnSaveDatabase();
        case MessageBoxAnswer::No:
            return true;
        // Any other answer counts as Cancel, and reject then leaves the window open.
        default:
            return false;
    }
}

void MainDialog::reject()
{
    if (SaveChangesFirst()) QDialog::reject();
}
