#pragma once

#include "file/FileIdentity.h"

#include <QByteArray>
#include <QString>

// Whole files other than inventories (what the tool imports and exports),
// read and written with the care an inventory gets.

// Whether a file's last changes may wait in a write-ahead log beside it,
// "<name>-wal", as SQLite keeps them: such a file read without them would
// lack them, so while the log holds any, it is refused.
enum class WriteAheadLog { None, Refused };

// The whole of the regular file at `path`; `identity`, when given, gets the
// identity of the file read. Throws FileAccessError: NotRegular at once for
// a FIFO, a device, a socket or a folder, Open or Read with the system's
// reason, PendingLog when `log` is Refused and the log beside it holds
// changes.
QByteArray ReadWholeFile(const QString& path, FileIdentity* identity = nullptr,
                         WriteAheadLog log = WriteAheadLog::None);
