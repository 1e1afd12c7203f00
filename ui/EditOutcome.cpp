#include "EditOutcome.h"

#include <QDialog>

#include "platform/FailureReport.h"
#include "platform/MessageBox.h"

void ApplyEdit(QDialog& dialog, const std::function<AddResult()>& edit, const QString& duplicateMessage)
{
    AddResult result = AddResult::Added;
    if (!RunReportingFailure(&dialog, QStringLiteral("The change could not be made"), [&] { result = edit(); })) return;
    const QString caption = QStringLiteral("Error");
    switch (result) {
        case AddResult::Added:
            dialog.accept();
            break;
        case AddResult::MissingField:
            ShowMessageBox(&dialog, QStringLiteral("Please fill in all required fields"), caption,
                           MessageBoxType::ExclamationOk);
            break;
        case AddResult::Duplicate:
            ShowMessageBox(&dialog, duplicateMessage, caption, MessageBoxType::ExclamationOk);
            break;
    }
}
