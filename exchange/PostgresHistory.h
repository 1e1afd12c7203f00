#pragma once

#include "exchange/PostgresConnection.h"

#include <QString>

#include <cstdint>
#include <vector>

// One push of an inventory, as the server recorded it.
struct RevisionSummary {
    int64_t revision = 0;
    QString pushedAt;  // in UTC, as YYYY-MM-DD HH:MM:SS
    QString pushedBy;  // the role that pushed it
    int64_t brands = 0, models = 0, cars = 0;
    bool pullable = false;  // its rows are still kept
};

// Every revision of the inventory `name`, the oldest first. Throws
// PostgresError when the server fails or has no such inventory.
std::vector<RevisionSummary> InventoryHistory(PostgresConnection& connection, const QString& name);
