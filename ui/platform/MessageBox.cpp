#include "MessageBox.h"

#include <QMessageBox>

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    const bool yesNo = flags == MB_QUESTION_YESNO || flags == MB_EXCLAMATION_YESNO;
    switch (flags) {
        case MB_ERROR_OK:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_QUESTION_YESNO:
            box.setIcon(QMessageBox::Question);
            break;
        default:
            box.setIcon(QMessageBox::Warning);
            break;
    }
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    if (!yesNo) return IDOK;
    return pressed == QMessageBox::Yes ? IDYES : IDNO;
}
