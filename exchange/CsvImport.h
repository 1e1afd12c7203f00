#pragma once

#include "data/Database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct RejectedRow {
    int line = 0;     // where the row begins in the CSV text
    QString message;  // the message the dialogs show for the same input
};

// A door count or year that was not a plain decimal number within 32 bits
// and was read as the dialogs read it: "19x0" as 19, "five" as 0.
struct GuessedNumber {
    int line = 0;       // where the row begins in the CSV text
    const char* field;  // "door count" or "year", as the messages name it
    Text text;          // as the row has it, trimmed
    int32_t value = 0;  // what the inventory holds
};

struct ImportResult {
    int64_t taken = 0;
    std::vector<RejectedRow> rejected;
    std::vector<GuessedNumber> guessed;  // only where the row's car or model was added
};

// What a message says of `guess`, after the row's name or line:
// year “19x0” read as 19.
QString GuessedNumberText(const GuessedNumber& guess);
// How many rows of `result` have a number guessed; a row may have two.
size_t RowsGuessed(const ImportResult& result);

// How the door count and year of a row are read: as the dialogs read them
// (leading digits, 0 for none, saturating), or only as plain decimal
// numbers within 32 bits, a row with any other text refused.
enum class CsvNumbers { AsTheDialogs, Strict };

// The header check of ImportCsv on the first line alone, so that a file
// that is no inventory CSV can be refused before the rest of it is read:
// throws the CsvError ImportCsv would. A line that leaves the first record
// unfinished (an empty line, a quote that goes on) proves nothing, and
// nothing is thrown.
void CheckCsvHeading(std::u16string_view firstLine, char16_t delimiter);
// Whether the first record of `firstLine` is that header.
bool IsCsvHeading(std::u16string_view firstLine, char16_t delimiter);

// Adds one car per CSV row to `db` as a user would through the add-model
// and add-car dialogs: the row's brand, door count and model name go to
// Database::AddModel (an existing model of that brand and name is taken as
// it is), then its year and plate to Database::AddCar. The first record must
// be the header Brand,Model,Door count,Year,Plate no., optionally with an ID
// column first whose values are ignored; fields are separated by
// `delimiter`. Throws CsvError for a wrong header, a malformed record or a
// row the inventory has no id left for; `db` may then hold the rows taken
// before it. `progress`, if any, is told after each stretch of rows how many
// code units of `csv` are read, and of how many.
using CsvProgress = std::function<void(size_t read, size_t of)>;
ImportResult ImportCsv(std::u16string_view csv, Database& db, CsvNumbers numbers = CsvNumbers::AsTheDialogs,
                       char16_t delimiter = u',', const CsvProgress& progress = {});
