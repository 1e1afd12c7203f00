#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <iterator>
#include <span>
#include <string_view>

// The kinds of file an inventory is kept or exchanged in: the program's own
// inventory data file (.dat), JSON and SQLite, which hold a whole inventory
// as well, and CSV, which holds only rows of cars.
enum class InventoryFormat { Dat, Json, Sqlite, Csv };

// What the program and the tool both know of a format; each adds what only
// it needs (the file dialogs' labels, the tool's writers and readers).
struct InventoryFormatInfo {
    InventoryFormat format;
    std::string_view name;                       // in lower case, as the tool's --format takes it
    std::string_view title;                      // as a sentence names it
    std::array<std::string_view, 3> extensions;  // the endings that tell it, the usual first; unused: empty
    bool binary;                                 // not text: never written to a terminal
    bool wholeInventory;                         // the whole inventory, not only rows of cars
};

// In the order of InventoryFormat.
// clang-format off
inline constexpr InventoryFormatInfo kInventoryFormats[] = {
    {InventoryFormat::Dat,    "dat",    "inventory data", {".dat"},                        true,  true},
    {InventoryFormat::Json,   "json",   "JSON",           {".json"},                       false, true},
    {InventoryFormat::Sqlite, "sqlite", "SQLite",         {".sqlite", ".sqlite3", ".db"},  true,  true},
    {InventoryFormat::Csv,    "csv",    "CSV",            {".csv"},                        false, false},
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

// Whether the name ends in one of the format's endings, whatever their case.
bool NameTells(const InventoryFormatInfo& info, QStringView path);
