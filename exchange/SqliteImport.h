#pragma once

#include "data/Database.h"

#include <QByteArray>
#include <QString>

// Rebuilds the inventory from a database as WriteSqlite writes it (or as an
// SQL tool left it since), with the same checks as the JSON import; a fault
// names its table, row and column. Changes still waiting in a write-ahead
// log beside the file are not in the bytes: a reader of the file refuses
// such a file first (see ReadWholeFile).
Database ReadSqlite(QByteArray& bytes);
