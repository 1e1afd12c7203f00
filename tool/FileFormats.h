#pragma once

#include "data/Database.h"
#include "exchange/InventoryFormats.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

// A format the tool writes an inventory in, and reads one from: its row of
// exchange/InventoryFormats.h (name, endings, kind, writer and reader) and
// the help text the tool adds. The tool offers a format once it has such a
// row in the table of FileFormats(): parsing, help and errors follow.
struct FileFormat : InventoryFormatInfo {
    std::string_view help;  // what it holds, for --help
};

std::span<const FileFormat> FileFormats();

// The format of that name, or nullptr.
const FileFormat* FormatNamed(QStringView name);

// The format of the tool's that the file name's ending tells, or nullptr.
const FileFormat* FormatToldByName(const QString& path);

// The names for a usage line, "json|csv", and for a sentence, "json or csv".
QString FormatChoices();
QString FormatList();

// The formats import rebuilds a whole inventory from, for a sentence, "JSON
// or SQLite", and the name endings that tell them, ".json; .sqlite, .db".
QString WholeInventoryFormats();
QString WholeInventoryEndings();
