#pragma once

#include <QString>
#include <QStringView>
#include <span>
#include <string_view>

#include "Database.h"
#include "OutputBuffer.h"

// A format the tool writes an inventory in. Adding one is one entry in the
// table of FileFormats() with its writer: parsing, help and errors follow.
struct FileFormat {
    std::string_view name;  // as --format takes it
    std::string_view help;  // what it holds, for --help
    void (*write)(const Database& db, OutputBuffer& out);
};

std::span<const FileFormat> FileFormats();

// The format of that name, or nullptr.
const FileFormat* FormatNamed(QStringView name);

// The names for a usage line, "json|csv", and for a sentence, "json or csv".
QString FormatChoices();
QString FormatList();
