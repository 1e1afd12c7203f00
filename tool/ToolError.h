#pragma once

#include "file/SystemPaths.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

// The exit status of ostrivan-dat, as --help documents it.
enum class ExitCode : int {
    Success = 0,
    Faults = 1,     // check: the file is damaged; import: rows were rejected
    Usage = 2,      // the command line is wrong
    FileError = 3,  // a file could not be read, loaded or written
};

// A failure that ends a command: what() is one line for standard error,
// naming the file it concerns (its stray bytes shown as \xNN, which UTF-8
// could not carry), and it gives an exit status. A reason given in
// several lines (libpq's) keeps the lines after the first in `continued`,
// each said on a line of its own.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString& message, ExitCode exitCode = ExitCode::FileError, QStringList continued = {})
        : std::runtime_error(ShownWithEscapes(message).toStdString()),
          exitCode_(exitCode),
          continued_(std::move(continued))
    {
        for (QString& line : continued_) line = ShownWithEscapes(line);
    }
    QString message() const { return QString::fromUtf8(what()); }
    ExitCode exitCode() const { return exitCode_; }
    const QStringList& continued() const { return continued_; }

private:
    ExitCode exitCode_;
    QStringList continued_;
};
