#pragma once

#include "exchange/OutputBuffer.h"

#include "data/Database.h"

// Writes the inventory as JSON: the three counters, then the brands, models
// and cars in list order, one record per line, keys in a fixed order.
void WriteJson(const Database& db, OutputBuffer& out);
