#pragma once

#include "data/Database.h"

#include <QByteArray>
#include <QString>

// Rebuilds the inventory from a database as WriteSqlite writes it (or as an
// SQL tool left it since), with the same checks as the JSON import; a fault
// names its table, row and column. `path` is the file the bytes came from,
// empty when they came from no file (a stream): a database whose last
// changes still wait in its write-ahead log beside it is refused, not read
// half.
Database ReadSqlite(QByteArray& bytes, const QString& path);
