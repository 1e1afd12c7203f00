#include "ui/EditDialog.h"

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
    const bool completed =
        RunReportingFailure(this, QStringLiteral("The change could not be made"), [&] { result = edit(step); });
    if (step) KeepEditStep(std::move(step));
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
