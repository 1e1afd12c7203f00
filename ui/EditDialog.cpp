/*
 * Runs an edit for a dialog, records whether the inventory changed, and closes the dialog only on
 * success.
 */
#include "ui/EditDialog.h"

#include "data/EditMessages.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/MessageBox.h"

void EditDialog::ApplyEdit(const std::function<AddResult(bool& changed)>& edit, std::u16string_view duplicateMessage)
{
    AddResult result = AddResult::Added;
    bool changed = false;
    const bool completed =
        RunReportingFailure(this, QStringLiteral("The change could not be made"), [&] { result = edit(changed); });
    // Noted before the early return: an edit that failed or was refused may already have changed
    // the inventory, and `changed`, held outside the edit, still tells so.
    if (changed) NoteChange();
    if (!completed) return;
    const QString caption = QStringLiteral("Error");
    switch (result) {
        case AddResult::Added:
            accept();
            break;
        case AddResult::MissingField:
            ShowMessageBox(this, QStringView(kMissingFieldMessage).toString(), caption, MessageBoxType::ExclamationOk);
            break;
        case AddResult::Duplicate:
            ShowMessageBox(this, QStringView(duplicateMessage).toString(), caption, MessageBoxType::ExclamationOk);
            break;
    }
}
