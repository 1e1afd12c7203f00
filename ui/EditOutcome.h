#pragma once

#include <QString>

#include "Database.h"

class QDialog;

// Closes `dialog` with OK after a successful edit; otherwise tells the user
// why the edit was refused and leaves the dialog open as it was.
void CloseOrReport(QDialog& dialog, AddResult result, const QString& duplicateMessage);
