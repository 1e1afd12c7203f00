#pragma once

#include "data/Database.h"

#include <QByteArray>
#include <QString>

// Whole files as bytes, for comparing what is on disk.

// What the file at `path` holds; empty when it cannot be read.
QByteArray Contents(const QString& path);
// Replaces the file at `path` with `bytes`. Returns why it could not, or an
// empty string when it did.
QString WriteContents(const QString& path, const QByteArray& bytes);
// The bytes a database file of `db` holds.
QByteArray StoredContents(Database& db);
