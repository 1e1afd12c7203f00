/*
 * Runs an edit, keeps its undo step and closes the dialog when the result is Added. Steps gather
 * in steps_ over several tries until TakeEditSteps moves them out.
 */
#include "ui/EditDialog.h"

#include "ui/SharedTexts.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/MessageBox.h"

#include "data/EditMessages.h"

#include <QUndoCommand>

EditDialog::~EditDialog() = default;

void EditDialog::KeepEditStep(std::unique_ptr<QUndoCommand> step) { steps_.push_back(std::move(step)); }

void EditDialog::ApplyEdit(const std::function<AddResult(std::unique_ptr<QUndoCommand>& step)>& edit,
                           std::u16string_view duplicateMessage)
{
    AddResult result = AddResult::Added;
    std::unique_ptr<QUndoCommand> step;
    const bool completed = RunReportingFailure(this, tr("The change could not be made"), [&] { result = edit(step); });
    // Kept before the outcome is looked at: an edit that threw or was refused may still have
    // changed theDatabase.
    if (step) KeepEditStep(std::move(step));
    // After a throw `result` still holds its initial Added, which would close the dialog below.
    if (!completed) return;
    const QString caption = tr("Error");
    switch (result) {
        case AddResult::Added:
            accept();
            break;
        case AddResult::MissingField:
            ShowMessageBox(this, SharedText(kMissingFieldMessage), caption, MessageBoxType::ExclamationOk);
            break;
        case AddResult::Duplicate:
            ShowMessageBox(this, SharedText(duplicateMessage), caption, MessageBoxType::ExclamationOk);
            break;
    }
}
