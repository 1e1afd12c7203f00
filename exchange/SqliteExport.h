#pragma once

#include "exchange/OutputBuffer.h"

#include "data/Database.h"

// The inventory as a SQLite database: the tables counters, brands, models
// and cars with their rows in list order, and the view car_list. A text
// SQLite cannot hold exactly (one with a lone surrogate) is refused with a
// FormatError naming its record before anything is written.
void WriteSqlite(const Database& db, OutputBuffer& out);
