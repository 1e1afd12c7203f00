#pragma once

#include <QString>

class QWidget;

// Message box types with the values the Windows edition passed: icon and
// buttons in one number.
enum class MessageBoxType : int {
    ErrorOk = 16,                 // error icon, OK
    QuestionYesNo = 36,           // question icon, Yes and No
    ExclamationOk = 48,           // exclamation icon, OK
    ExclamationYesNoCancel = 51,  // exclamation icon, Yes, No and Cancel
    ExclamationYesNo = 52,        // exclamation icon, Yes and No
};

// The button the user pressed. Esc and the close box answer No in a Yes/No
// box and Cancel in a Yes/No/Cancel box.
enum class MessageBoxAnswer : int {
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

// Shows a modal message box owned by `owner`, its text as written (no
// markup), and returns the answer.
MessageBoxAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageBoxType type);
