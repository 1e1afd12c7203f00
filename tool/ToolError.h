#pragma once

#include <QString>

// The exit status of ostrivan-dat, as --help documents it.
enum class ExitCode : int {
    Success = 0,
    Faults = 1,     // check: the file is damaged; import: rows were rejected
    Usage = 2,      // the command line is wrong
    FileError = 3,  // a file could not be read, loaded or written
};

// A failure that ends a command: one line for standard error, naming the
// file it concerns, and the exit status it gives.
struct ToolError {
    QString message;
    ExitCode exitCode = ExitCode::FileError;
};
