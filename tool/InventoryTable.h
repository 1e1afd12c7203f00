#pragma once

#include "data/Database.h"
#include "exchange/OutputBuffer.h"

#include <string>

// "2 brands, 1 model, 0 cars": the counts that show and check report.
std::string InventoryCounts(const Database& db);

// The car list as the main window shows it: a heading line, then one line
// per car in list order with the columns ID, Brand, Model, Year, Plate no.
// aligned, then a line with the counts.
void WriteCarTable(const Database& db, OutputBuffer& out);
