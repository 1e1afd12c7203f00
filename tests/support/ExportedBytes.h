#pragma once

#include "data/Database.h"
#include "exchange/OutputBuffer.h"

#include <QByteArray>

// What a writer of the exchange formats (WriteJson, WriteSqlite) gives for
// `db`: the bytes a file of that format holds.
QByteArray ExportedBytes(const Database& db, void (*write)(const Database&, OutputBuffer&));
