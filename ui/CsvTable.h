#pragma once

#include "data/Database.h"
#include "exchange/CsvImport.h"

#include <QString>

// A CSV table holds rows of cars, not an inventory: no counters, no brands
// or models without cars. Opening one makes a new inventory of its rows.
struct ImportedTable {
    Database db;
    ImportResult rows;
};

// The cars of the CSV table at `path` added to a fresh inventory, row by
// row as the add-model and add-car dialogs add them; its fields are
// separated by semicolons when its header is, as the tool reads it. Throws,
// as the loaders of ui/InventoryFiles.h do, for a file that cannot be read
// or is no such table, and when no row was taken (naming the rows refused).
ImportedTable ImportCsvTable(const QString& path);

// What the window tells of the table at `path` once its rows are in, in
// one text: the rows not taken, then those with a number read as the
// dialogs read it ("2x" as 2), each how many of how many, then the first
// few with their lines. Empty when every row was taken as it was written.
QString TableReport(const QString& path, const ImportResult& rows);
