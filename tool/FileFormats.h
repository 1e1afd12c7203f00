#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <span>
#include <string_view>

#include "data/Database.h"
#include "exchange/CsvExport.h"
#include "exchange/OutputBuffer.h"

// A format the tool writes an inventory in, and reads one from. Adding one
// is one entry in the table of FileFormats() with its writer and reader:
// parsing, help and errors follow.
struct FileFormat {
    std::string_view name;                       // as --format and --from take it
    std::string_view title;                      // as a sentence names it
    std::string_view help;                       // what it holds, for --help
    std::array<std::string_view, 3> extensions;  // the endings of file names that tell it; unused ones empty
    // Writes the inventory; returns the cells it could not carry exactly
    // (only CSV has any: see WriteCsv).
    std::vector<InexactCell> (*write)(const Database& db, OutputBuffer& out);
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

// A text of the format table, which is ASCII, for the messages.
QString FromLatin1(std::string_view text);
