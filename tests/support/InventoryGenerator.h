#pragma once

#include <cstdint>

#include "Database.h"

// Fills `db` (cleared first) with the same inventory on every call for the
// same count: 1,000 brands, 20,000 models spread over them, and `carCount`
// cars with distinct plates of 7 to 10 characters, built through the edit
// operations' invariants (ids in creation order, per-parent lists linked).
void GenerateInventory(Database& db, int32_t carCount);

// The generated inventory of `carCount` cars, made on first use and kept
// for the run, so benchmarks of the same size share one.
Database& GeneratedInventory(int32_t carCount);
