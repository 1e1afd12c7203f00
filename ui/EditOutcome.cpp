#include "EditOutcome.h"

#include <QDialog>

#include "platform/MessageBox.h"

void CloseOrReport(QDialog& dialog, AddResult result, const QString& duplicateMessage)
{
    const QString caption = QStringLiteral("Error");
    switch (result) {
    case AddResult::Added:
        dialog.accept();
        break;
    case AddResult::MissingField:
        ShowMessageBox(&dialog, QStringLiteral("Please fill in all required fields"), caption, MB_EXCLAMATION_OK);
        break;
    case AddResult::Duplicate:
        ShowMessageBox(&dialog, duplicateMessage, caption, MB_EXCLAMATION_OK);
        break;
    }
}
