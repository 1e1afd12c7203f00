#pragma once

#include "data/Database.h"

#include <QString>

#include <functional>

// What a loaded inventory may hold that no edit would make, each a reason
// to doubt it: two brands or two models with one id (a save gives the
// children of both to the last of them), a car id at or above the next
// car id (a new car would repeat it), a plate on two cars, a name on two
// models of a brand or on two brands. Hands each in a line of its own,
// naming the records by their position (#1 the first) and id, to `warn`;
// returns how many. Linear in the records, whatever their ids and texts.
size_t WarnOfDoubts(const Database& db, const std::function<void(const QString& warning)>& warn);
