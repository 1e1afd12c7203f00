#pragma once

#include "data/Database.h"

#include <QString>

#include <cstddef>
#include <functional>

// What a loaded inventory may hold that no edit would make, each a reason
// to doubt it: two brands or two models with one id (a save gives the
// children of both to the last of them), a car id at or above the next
// car id (a new car would repeat it), a plate on two cars, a name on two
// models of a brand or on two brands. Hands the first `limit` of each kind
// in a line of its own, naming the records by their position (#1 the first)
// and id, to `warn`, then for a kind that has more one line "… and N more
// like it"; returns how many there are in all. Linear in the records,
// whatever their ids and texts, and the memory it takes beside them is
// bounded by `limit`.
size_t WarnOfDoubts(const Database& db, size_t limit, const std::function<void(const QString& warning)>& warn);

// How many warnings of each kind check tells unless asked for all.
inline constexpr size_t kWarningsOfEachKind = 20;
