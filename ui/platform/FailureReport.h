#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs `work`. Whatever it throws is shown to the user in an "Error" box:
// `failureText`, then the reason in plain words; the program goes on.
// A wait the user cancelled (LockWaitCancelled) is no failure to show.
// Returns whether `work` completed.
bool RunReportingFailure(QWidget* owner, const QString& failureText, const std::function<void()>& work);
