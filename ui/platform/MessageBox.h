#pragma once

#include <QString>

class QWidget;

// Message box flags and answers as the Windows edition passed them.
enum MessageBoxFlags : int {
    MB_ERROR_OK = 16,           // error icon, OK
    MB_QUESTION_YESNO = 36,     // question icon, Yes and No
    MB_EXCLAMATION_OK = 48,     // exclamation icon, OK
    MB_EXCLAMATION_YESNO = 52,  // exclamation icon, Yes and No
};

enum MessageBoxAnswer : int {
    IDOK = 1,
    IDYES = 6,
    IDNO = 7,
};

// Shows a modal message box owned by `owner` and returns the answer.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, int flags);
