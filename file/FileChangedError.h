#pragma once

#include <QString>

#include <stdexcept>

// Thrown by a save when the file is no longer the one the caller last read
// or wrote; nothing was written.
class FileChangedError : public std::runtime_error {
public:
    explicit FileChangedError(const QString& path);
};
