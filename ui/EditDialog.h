#pragma once

#include <functional>
#include <string_view>

#include "data/Database.h"
#include "ui/platform/TemplateDialog.h"

// A dialog whose OK edits theDatabase. It remembers whether it changed the
// inventory, for the window that opened it to mark as unsaved; an edit it
// refused may have done so too (a new brand stays when its model is
// refused).
class EditDialog : public TemplateDialog {
    Q_OBJECT

public:
    bool ChangedInventory() const { return changedInventory_; }

protected:
    using TemplateDialog::TemplateDialog;

    // Runs `edit`, which returns its result and sets `changed` when it has
    // changed theDatabase, whatever the result. Closes the dialog with OK
    // when the edit succeeded; otherwise tells the user why it was refused,
    // or what failed, and leaves the dialog open as it was.
    void ApplyEdit(const std::function<AddResult(bool& changed)>& edit, std::u16string_view duplicateMessage);
    // A change made without ApplyEdit: a confirmed deletion.
    void NoteChange() { changedInventory_ = true; }

private:
    bool changedInventory_ = false;
};
