#pragma once

#include <QString>

// Ends the run with ExitCode::Usage: the one-line reason, pointed to --help.
[[noreturn]] void UsageError(const QString& reason);
