#pragma once

#include "data/Database.h"
#include "exchange/OutputBuffer.h"

#include <QByteArray>
#include <QString>

// What a writer of the exchange formats (WriteJson, WriteSqlite) gives for
// `db`: the bytes a file of that format holds.
QByteArray ExportedBytes(const Database& db, void (*write)(const Database&, OutputBuffer&));

// The fault that a reader of the exchange formats (ReadJson, ReadSqlite)
// names in `bytes`, or an empty text when it reads them.
QString FaultOf(Database (*read)(QByteArray& bytes), QByteArray bytes);
