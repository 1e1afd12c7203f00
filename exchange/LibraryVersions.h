#pragma once

#include <QString>

#include <vector>

// A library the exchange formats are built on, and the version of it that
// this run uses.
struct LibraryVersion {
    QString name;
    QString version;
};

// SQLite and RapidJSON, and libpq, which is loaded for this: its version,
// or why it could not be loaded.
std::vector<LibraryVersion> ExchangeLibraryVersions();
