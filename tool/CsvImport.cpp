/*
 * Adds the rows of a CSV text to a database, one car per row. The header settles whether an ID
 * column is skipped; each later row then has its model resolved and its car added, or goes on the
 * rejected list with its line number. A rejected row does not stop the run, but a CsvError does,
 * and cars added before it are not taken back here.
 */
#include "CsvImport.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "CsvLayout.h"
#include "CsvReader.h"
#include "ModelResolver.h"

namespace {

const QString kMissingFieldMessage = QStringLiteral("Please fill in all required fields");
const QString kDuplicatePlateMessage = QStringLiteral("A car with this plate number already exists");

bool IsColumn(const Text& field, std::string_view column)
{
    return field.size() == column.size() && std::equal(column.begin(), column.end(), field.begin());
}

// Returns how many leading columns to skip (1 with an ID column, else 0).
size_t MatchHeader(const std::vector<Text>& header)
{
    // With "ID" in front six columns are expected and the first is passed over; otherwise five.
    // Names must match exactly, case included.
    const size_t skip = !header.empty() && IsColumn(header.front(), kIdColumn) ? 1 : 0;
    bool matches = header.size() == skip + kCarColumns.size();
    // A header of the wrong length has already cleared matches, so the loop does not run and
    // header[skip + i] stays in range.
    for (size_t i = 0; matches && i < kCarColumns.size(); ++i) matches = IsColumn(header[skip + i], kCarColumns[i]);
    if (!matches)
        throw CsvError{1, QStringLiteral("the first line must be the header \"Brand,Model,Door count,Year,Plate "
                                         "no.\", optionally with an \"ID\" column first")};
    return skip;
}

// Extra columns are tolerated only when empty, as spreadsheets pad rows.
bool HasExtraValues(const std::vector<Text>& fields, size_t columnCount)
{
    for (size_t i = columnCount; i < fields.size(); ++i)
        if (!fields[i].empty()) return true;
    return false;
}

}  // namespace

ImportResult ImportCsv(std::u16string_view csv, Database& db)
{
    CsvReader reader(csv);
    std::vector<Text> fields;
    if (!reader.Next(fields)) throw CsvError{1, QStringLiteral("the file is empty: the header line is missing")};
    const size_t skip = MatchHeader(fields);
    const size_t columnCount = skip + kCarColumns.size();

    ModelResolver models(db);
    ImportResult result;
    while (reader.Next(fields)) {
        if (HasExtraValues(fields, columnCount)) {
            result.rejected.push_back(
                {reader.recordLine(), QStringLiteral("The row has %1 values; the header has %2 columns")
                                          .arg(fields.size())
                                          .arg(columnCount)});
            continue;
        }
        // Pads a short row with empty fields, so the references below are in range. They point
        // into fields, which the next call to Next overwrites, so they hold for this row only.
        fields.resize(std::max(fields.size(), columnCount));
        const Text& brand = fields[skip];
        const Text& modelName = fields[skip + 1];
        const Text& doorCount = fields[skip + 2];
        const Text& year = fields[skip + 3];
        const Text& plate = fields[skip + 4];

        // Stands when no model is resolved, so such a row is rejected with the missing-field
        // message.
        AddResult added = AddResult::MissingField;
        try {
            if (CarModel* model = models.Resolve(brand, doorCount, modelName))
                added = db.AddCar(model->brand, model, year, plate);
        } catch (const std::overflow_error& error) {
            // An id counter at its limit refuses this row and every later one.
            throw CsvError{reader.recordLine(), QString::fromUtf8(error.what())};
        }
        if (added == AddResult::Added) {
            ++result.taken;
        } else {
            result.rejected.push_back(
                {reader.recordLine(), added == AddResult::Duplicate ? kDuplicatePlateMessage : kMissingFieldMessage});
        }
    }
    return result;
}
