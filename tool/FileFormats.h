#pragma once

#include "data/Database.h"
#include "exchange/CsvExport.h"
#include "exchange/InventoryFormats.h"
#include "exchange/OutputBuffer.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

// A format the tool writes an inventory in, and reads one from: its name,
// endings and kind as exchange/InventoryFormats.h has them, and what the
// tool adds. Adding one is one entry in the table of FileFormats() with its
// writer and reader: parsing, help and errors follow.
struct FileFormat : InventoryFormatInfo {
    std::string_view help;  // what it holds, for --help
    // Writes the inventory, CSV with its fields separated by `delimiter`;
    // returns the cells it could not carry exactly (only CSV has any: see
    // WriteCsv).
    std::vector<InexactCell> (*write)(const Database& db, OutputBuffer& out, char delimiter);
    // Rebuilds the whole inventory from the bytes (which it may change) of
    // the file at `path`; throws FormatError. None for CSV, whose rows
    // import adds through the edits.
    Database (*read)(QByteArray& bytes, const QString& path);
};

std::span<const FileFormat> FileFormats();

// The format of that name, or nullptr.
const FileFormat* FormatNamed(QStringView name);

// The format the file name's ending tells, or nullptr.
const FileFormat* FormatOfFile(const QString& path);

// The names for a usage line, "json|csv", and for a sentence, "json or csv".
QString FormatChoices();
QString FormatList();

// The formats import rebuilds a whole inventory from, for a sentence, "JSON
// or SQLite", and the name endings that tell them, ".json; .sqlite, .db".
QString WholeInventoryFormats();
QString WholeInventoryEndings();
