#pragma once

#include "exchange/OutputBuffer.h"

#include "data/Database.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A cell that CSV could not carry exactly: its text holds a lone UTF-16
// surrogate (valid in a .dat file, impossible in UTF-8), written as U+FFFD.
struct InexactCell {
    int32_t carId;
    std::u16string_view column;  // its heading
    bool operator==(const InexactCell&) const = default;
};

// Writes one CSV row per car in list order (RFC 4180, UTF-8, CRLF) after
// the header ID,Brand,Model,Door count,Year,Plate no. Cells are written as
// they are, quoted where RFC 4180 needs it and never otherwise changed: a
// cell that begins with "=" stays one. Returns the cells that could not be
// written exactly, in the order of the rows.
std::vector<InexactCell> WriteCsv(const Database& db, OutputBuffer& out);

// The same with the fields separated by `delimiter`, a comma, a semicolon
// or a tab; cells that hold it are quoted.
std::vector<InexactCell> WriteCsvSeparatedBy(const Database& db, OutputBuffer& out, char delimiter);
