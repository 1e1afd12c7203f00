#pragma once

#include "exchange/PostgresConnection.h"
#include "exchange/PostgresPush.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// Removes the inventory `name` from the server with every revision and row
// of it, in one transaction; returns the revision it was at. With
// `ifRevision`, only while it is at that revision. It waits for a push of
// the same inventory as a push does. Throws PostgresError when the server
// fails, refuses, or has no such inventory.
int64_t DropInventory(PostgresConnection& connection, const QString& name,
                      std::optional<int64_t> ifRevision = std::nullopt,
                      std::chrono::milliseconds patience = kPushPatience);
