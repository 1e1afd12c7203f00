#pragma once

#include "exchange/PostgresConnection.h"

#include <cstdint>
#include <functional>

// The version of the schema releases before this one made: a partition of
// its own per inventory, replaced by each push.
constexpr int kPostgresVersion2 = 2;

// In the caller's transaction, under the lock of schema changes: moves the
// tables of a version-2 schema aside, calls `makeTables` for this
// version's, copies every inventory into them at the revision it had, and
// drops the old tables. Returns how many inventories it kept. A server
// whose lock table cannot hold every old partition at once refuses it,
// saying which setting to raise.
int64_t MigrateFromVersion2(PostgresConnection& connection, const std::function<void()>& makeTables);
