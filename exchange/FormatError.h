#pragma once

#include <QString>

#include <stdexcept>

// A fault in the document an import reads, or a text an export cannot
// carry: what() names the place (a JSON path, a table row, a record) and
// what is wrong there; the caller puts the file's name before it.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
