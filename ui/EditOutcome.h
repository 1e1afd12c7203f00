#pragma once

#include <functional>
#include <string_view>

#include <QString>

#include "data/Database.h"

class QDialog;

// Runs `edit`. Closes `dialog` with OK when it succeeded; otherwise tells
// the user why the edit was refused, or what failed, and leaves the dialog
// open as it was.
void ApplyEdit(QDialog& dialog, const std::function<AddResult()>& edit, std::u16string_view duplicateMessage);
