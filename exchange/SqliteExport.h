#pragma once

#include <QByteArray>
#include <QString>

#include "data/Database.h"
#include "exchange/OutputBuffer.h"

// The inventory as a SQLite database: the tables counters, brands, models
// and cars with their rows in list order, and the view car_list. A text
// SQLite cannot hold exactly (one with a lone surrogate) is refused with a
// FormatError naming its record before anything is written.
void WriteSqlite(const Database& db, OutputBuffer& out);

// Rebuilds the inventory from such a database, with the same checks as the
// JSON import; a fault names its table, row and column. `path` is the file
// the bytes came from, empty when they came from no file (a stream): a
// database whose last changes still wait in its write-ahead log beside it is
// refused, not read half.
Database ReadSqlite(QByteArray& bytes, const QString& path);
