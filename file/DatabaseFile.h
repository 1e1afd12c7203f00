#pragma once

#include <functional>
#include <stdexcept>

#include <QString>

#include "ByteDevice.h"
#include "Database.h"

// A database file that cannot be opened, created or completed. what() is a
// sentence for a message box; the parts let a command line word it its own way.
class FileAccessError : public std::runtime_error {
public:
    enum class Step { Open, Create, Commit };

    FileAccessError(const QString& path, Step step, const QString& reason);

    const QString& path() const { return path_; }
    Step step() const { return step_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    Step step_;
    QString reason_;
};

// What the archive reads and writes through, given the open file's own
// device. The program passes none; tests put a device in between that fails
// on purpose.
using DeviceFilter = std::function<ByteDevice&(ByteDevice& file)>;

// Reads the database file at `path` into a fresh Database, leaving every
// other inventory alone. Throws FileAccessError when the file cannot be
// opened, ArchiveError naming the fault and where it is when it is damaged.
Database LoadDatabaseFile(const QString& path, const DeviceFilter& filter = {});

// Writes `database` to `path` so that the file there is either the old one,
// byte for byte, or the complete new one. Throws FileAccessError, or
// ArchiveError when a write fails part-way.
void SaveDatabaseFile(const QString& path, Database& database, const DeviceFilter& filter = {});
