#pragma once

#include "data/Database.h"

#include <cstdint>

// The plate of the car at `index`: distinct for distinct indices, the digits
// of `index` in base 36 padded with '0' to 7 to 10 characters (the length
// varies with the index), so anything that needs many plates shares these.
Text Plate(uint32_t index);

// Fills `db` (cleared first) with the same inventory on every call for the
// same count: 1,000 brands, 20,000 models spread over them, and `carCount`
// cars with distinct plates of 7 to 10 characters, built through the edit
// operations' invariants (ids in creation order, per-parent lists linked).
void GenerateInventory(Database& db, int32_t carCount);

// The generated inventory of `carCount` cars, made on first use and kept
// for the run, so benchmarks of the same size share one.
Database& GeneratedInventory(int32_t carCount);

// What a file that no edit makes repeats: `count` records of one kind, all
// with id 0 and an empty text, so that every one after the first is a
// warning of check twice over (brands and models by id and name, cars by
// plate and by an id at the next car id). Models are under one brand and
// cars of one model; nothing else is in the inventory.
enum class RepeatedRecords { Brands, Models, Cars };
void GenerateRepeats(Database& db, RepeatedRecords kind, int32_t count);
