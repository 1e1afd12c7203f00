/*
 * Runs an edit on behalf of a dialog passed in and turns its result into either an accepted dialog
 * or a message box over one that stays open.
 */
#include "ui/EditOutcome.h"

#include <QDialog>

#include "data/EditMessages.h"
#include "ui/platform/FailureReport.h"
#include "ui/platform/MessageBox.h"

void ApplyEdit(QDialog& dialog, const std::function<AddResult()>& edit, std::u16string_view duplicateMessage)
{
    AddResult result = AddResult::Added;
    // `result` starts as Added, so an edit that did not complete must leave here; the switch would
    // otherwise accept the dialog.
    if (!RunReportingFailure(&dialog, QStringLiteral("The change could not be made"), [&] { result = edit(); })) return;
    const QString caption = QStringLiteral("Error");
    switch (result) {
        case AddResult::Added:
            dialog.accept();
            break;
        case AddResult::MissingField:
            ShowMessageBox(&dialog, QStringView(kMissingFieldMessage).toString(), caption,
                           MessageBoxType::ExclamationOk);
            break;
        case AddResult::Duplicate:
            ShowMessageBox(&dialog, QStringView(duplicateMessage).toString(), caption, MessageBoxType::ExclamationOk);
            break;
    }
}
