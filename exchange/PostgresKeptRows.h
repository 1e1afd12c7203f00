#pragma once

#include "exchange/PostgresConnection.h"

#include <cstdint>
#include <string>

// Where a row of a brand, model or car is: its generation (one per push,
// from ostrivan.generations) times 2^32 plus its position in its list.
constexpr int64_t Slot(int64_t generation, int32_t position) { return generation << 32 | int64_t(position); }

// The end of a statement that deletes the brands, models and cars of the
// generations a `WITH` query named `generations` returns (a column
// generation): its last queries.
std::string DeletingRowsOf(const char* generations);

// Removes the brands, models and cars of the inventory's revisions that are
// no longer among the last ostrivan.schema_version.kept_revisions, in a
// transaction of its own after the push that made them old: it locks only
// those rows, so no push or pull of any inventory waits for it, and a pull
// of such a revision that began before it still reads them whole. A push
// cut short before it leaves them to the next push. Throws PostgresError.
void RemoveRowsNoLongerKept(PostgresConnection& connection, const std::string& key);
