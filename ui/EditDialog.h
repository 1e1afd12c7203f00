#pragma once

#include "ui/platform/TemplateDialog.h"

#include "data/Database.h"

#include <QUndoCommand>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// A dialog whose OK edits theDatabase. It keeps the steps of the edits it
// made, for the window that opened it to put on its undo stack; an edit it
// refused may have made one too (a new brand stays when its model is
// refused), and the dialog stays open for another try.
class EditDialog : public TemplateDialog {
    Q_OBJECT

public:
    ~EditDialog() override;
    // The steps of the changes it made, in order; none when it changed nothing.
    std::vector<std::unique_ptr<QUndoCommand>> TakeEditSteps() { return std::move(steps_); }

protected:
    using TemplateDialog::TemplateDialog;

    // Runs `edit`, which returns its result and sets `step` when it has
    // changed theDatabase, whatever the result, even when it then throws.
    // Closes the dialog with OK when the edit succeeded; otherwise tells
    // the user why it was refused, or what failed, and leaves the dialog
    // open as it was.
    void ApplyEdit(const std::function<AddResult(std::unique_ptr<QUndoCommand>& step)>& edit,
                   std::u16string_view duplicateMessage);
    // A change made without ApplyEdit: a confirmed deletion.
    void KeepEditStep(std::unique_ptr<QUndoCommand> step);

private:
    std::vector<std::unique_ptr<QUndoCommand>> steps_;
};
