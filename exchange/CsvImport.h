#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/Database.h"

struct RejectedRow {
    int line = 0;     // where the row begins in the CSV text
    QString message;  // the message the dialogs show for the same input
};

struct ImportResult {
    int64_t taken = 0;
    std::vector<RejectedRow> rejected;
};

// How the door count and year of a row are read: as the dialogs read them
// (leading digits, 0 for none, saturating), or only as plain decimal
// numbers within 32 bits, a row with any other text refused.
enum class CsvNumbers { AsTheDialogs, Strict };

// Adds one car per CSV row to `db` as a user would through the add-model
// and add-car dialogs: the row's brand, door count and model name go to
// Database::AddModel (an existing model of that brand and name is taken as
// it is), then its year and plate to Database::AddCar. The first record must
// be the header Brand,Model,Door count,Year,Plate no., optionally with an ID
// column first whose values are ignored. Throws CsvError for a wrong header,
// a malformed record or a row the inventory has no id left for; `db` may
// then hold the rows taken before it.
ImportResult ImportCsv(std::u16string_view csv, Database& db, CsvNumbers numbers = CsvNumbers::AsTheDialogs);
