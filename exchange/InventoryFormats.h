#pragma once

#include "exchange/CsvExport.h"
#include "exchange/JsonExport.h"
#include "exchange/JsonImport.h"
#include "exchange/OutputBuffer.h"
#include "exchange/SqliteExport.h"
#include "exchange/SqliteImport.h"

#include "data/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

// The kinds of file an inventory is kept or exchanged in: the program's own
// inventory data file (.dat), JSON and SQLite, which hold a whole inventory
// as well, and CSV, which holds only rows of cars.
enum class InventoryFormat { Dat, Json, Sqlite, Csv };

// Writes the inventory to `out`, CSV with its fields separated by
// `delimiter`; returns the cells it could not carry exactly (only CSV has
// any: see WriteCsv). Throws FormatError for a text the format cannot hold,
// WriteError when the device refuses the bytes. Counts each record it
// writes on `out` (see OutputBuffer::CountRecord), RecordsWritten of them.
using InventoryWriter = std::vector<InexactCell> (*)(const Database& db, OutputBuffer& out, char delimiter);

// Rebuilds the whole inventory from the bytes of a file, which it may
// change; throws FormatError naming what is wrong and where.
using InventoryReader = Database (*)(QByteArray& bytes);

// Everything the program and the tool know of a format: adding one is its
// reader and writer in a file pair of exchange/ and one row below.
struct InventoryFormatInfo {
    InventoryFormat format;
    std::string_view name;                       // in lower case, as the tool's --format takes it
    std::string_view title;                      // as a sentence names it
    std::string_view label;                      // as the file dialogs list its files, before their patterns
    std::array<std::string_view, 3> extensions;  // the endings that tell it, the usual first; unused: empty
    bool binary;                                 // not text: never written to a terminal
    bool wholeInventory;                         // the whole inventory, not only rows of cars
    bool writeAheadLog;                          // its last changes may wait in a "-wal" file beside it
    // None for the inventory data file, which the file layer loads and saves
    // as it streams; CSV has no reader, its rows are added through the edits.
    InventoryWriter write;
    InventoryReader read;
};

namespace inventory_formats_detail {
// A writer that carries every text exactly, or refuses, and has no fields
// to separate.
template <void (*Write)(const Database&, OutputBuffer&)>
std::vector<InexactCell> Exactly(const Database& db, OutputBuffer& out, char)
{
    Write(db, out);
    return {};
}
}  // namespace inventory_formats_detail

// In the order of InventoryFormat, which is the order the file dialogs
// list them in: inventory data files first, the default.
// clang-format off
inline constexpr InventoryFormatInfo kInventoryFormats[] = {
    {InventoryFormat::Dat,    "dat",    "inventory data", "Inventory data files", {".dat"},
     true,  true,  false, nullptr, nullptr},
    {InventoryFormat::Json,   "json",   "JSON",           "JSON inventory",       {".json"},
     false, true,  false, inventory_formats_detail::Exactly<WriteJson>, ReadJson},
    {InventoryFormat::Sqlite, "sqlite", "SQLite",         "SQLite inventory",     {".sqlite", ".sqlite3", ".db"},
     true,  true,  true,  inventory_formats_detail::Exactly<WriteSqlite>, ReadSqlite},
    {InventoryFormat::Csv,    "csv",    "CSV",            "CSV table",            {".csv"},
     false, false, false, WriteCsvSeparatedBy, nullptr},
};
// clang-format on

constexpr bool InOrderOfTheFormats()
{
    for (int i = 0; i < static_cast<int>(std::size(kInventoryFormats)); ++i)
        if (static_cast<int>(kInventoryFormats[i].format) != i) return false;
    return true;
}
static_assert(InOrderOfTheFormats(), "InfoOf finds a format at the place of its value");

constexpr const InventoryFormatInfo& InfoOf(InventoryFormat format)
{
    return kInventoryFormats[static_cast<int>(format)];
}

// A text of the table, which is ASCII, for what the user reads.
QString FromLatin1(std::string_view text);

// How many records the format's writer counts for `db`: every brand, model
// and car of a whole inventory, every car of a table of cars.
uint64_t RecordsWritten(const InventoryFormatInfo& info, const Database& db);

// Whether the name ends in one of the format's endings, whatever their case.
bool NameTells(const InventoryFormatInfo& info, QStringView path);

// The format the name's ending tells, or nullptr.
const InventoryFormatInfo* FormatToldBy(QStringView path);
