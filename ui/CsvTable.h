#pragma once

#include <QString>

#include "data/Database.h"
#include "exchange/CsvImport.h"

// A CSV table holds rows of cars, not an inventory: no counters, no brands
// or models without cars. Opening one makes a new inventory of its rows.
struct ImportedTable {
    Database db;
    ImportResult rows;
};

// The cars of the CSV table at `path` added to a fresh inventory, row by
// row as the add-model and add-car dialogs add them. Throws, as the loaders
// of ui/InventoryFiles.h do, for a file that cannot be read or is no such
// table, and when no row was taken (naming the rows refused).
ImportedTable ImportCsvTable(const QString& path);

// The rows of the table at `path` that were not taken, in one text: how
// many of how many, then the first few with their lines and why.
QString RowsNotTaken(const QString& path, const ImportResult& rows);
