#pragma once

#include "exchange/PostgresConnection.h"

#include "data/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// An inventory as the server holds it, and the revision read.
struct PulledInventory {
    Database db;
    int64_t revision = 0;
};

// Reads the inventory `name` in one snapshot (a push at the same time is
// either all in it or not at all), at its current revision or at
// `revision` while the server keeps that one's rows, and rebuilds it with
// the checks of the JSON and SQLite imports: a row that breaks a limit of
// a loadable file throws FormatError naming its table, inventory, position
// and column, as do rows missing or added since the push. Throws
// PostgresError when the server fails, or has no such inventory or
// revision.
PulledInventory PullInventory(PostgresConnection& connection, const QString& name,
                              std::optional<int64_t> revision = std::nullopt);

// One inventory on the server, as the listing shows it.
struct InventorySummary {
    QString name;
    int64_t revision = 0;
    QString pushedAt;  // in UTC, as YYYY-MM-DD HH:MM:SS
    QString pushedBy;  // the role that pushed it
    int64_t cars = 0;
};

// Every inventory on the server, by name; none before the first push.
std::vector<InventorySummary> ListInventories(PostgresConnection& connection);
