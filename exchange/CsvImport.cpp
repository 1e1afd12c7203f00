#include "exchange/CsvImport.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "data/EditMessages.h"
#include "data/TextRules.h"
#include "exchange/CsvLayout.h"
#include "exchange/CsvReader.h"
#include "exchange/ModelResolver.h"

namespace {

// Returns how many leading columns to skip (1 with an ID column, else 0).
size_t MatchHeader(const std::vector<Text>& header)
{
    const size_t skip = !header.empty() && header.front() == kIdColumn ? 1 : 0;
    bool matches = header.size() == skip + kCarColumns.size();
    for (size_t i = 0; matches && i < kCarColumns.size(); ++i) matches = header[skip + i] == kCarColumns[i];
    if (!matches)
        throw CsvError{
            1, QStringLiteral("the first line must be the header \"%1\", optionally with an \"%2\" "
                              "column first")
                   .arg(QString::fromStdU16String(Joined(kCarColumns, u",")), QStringView(kIdColumn).toString())};
    return skip;
}

// Extra columns are tolerated only when empty, as spreadsheets pad rows.
bool HasExtraValues(const std::vector<Text>& fields, size_t columnCount)
{
    for (size_t i = columnCount; i < fields.size(); ++i)
        if (!fields[i].empty()) return true;
    return false;
}

// An optional sign and decimal digits, nothing else, within int32; white
// space around it is trimmed as the edits trim it. An empty text passes: the
// edits refuse it as a missing field.
bool IsPlainNumber(const Text& text)
{
    const Text trimmed = Trim(text);
    if (trimmed.empty()) return true;
    const size_t start = trimmed[0] == u'-' || trimmed[0] == u'+' ? 1 : 0;
    if (start == trimmed.size() || trimmed.size() - start > 10) return false;
    int64_t value = 0;
    for (size_t i = start; i < trimmed.size(); ++i) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9') return false;
        value = value * 10 + (trimmed[i] - u'0');
    }
    if (trimmed[0] == u'-') value = -value;
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

QString StrictFault(const Text& doorCount, const Text& year)
{
    const char* field = !IsPlainNumber(doorCount) ? "door count" : !IsPlainNumber(year) ? "year" : nullptr;
    if (!field) return {};
    return QStringLiteral("The %1 must be a whole number from -2147483648 to 2147483647").arg(QLatin1String(field));
}

}  // namespace

namespace {

// Takes one row into `db`, or notes in `result` why it was refused.
void ImportRow(std::vector<Text>& fields, int line, size_t skip, size_t columnCount, CsvNumbers numbers, Database& db,
               ImportResult& result)
{
    if (HasExtraValues(fields, columnCount)) {
        result.rejected.push_back(
            {line,
             QStringLiteral("The row has %1 values; the header has %2 columns").arg(fields.size()).arg(columnCount)});
        return;
    }
    fields.resize(std::max(fields.size(), columnCount));
    const Text& brand = fields[skip];
    const Text& modelName = fields[skip + 1];
    const Text& doorCount = fields[skip + 2];
    const Text& year = fields[skip + 3];
    const Text& plate = fields[skip + 4];

    if (numbers == CsvNumbers::Strict) {
        const QString fault = StrictFault(doorCount, year);
        if (!fault.isEmpty()) {
            result.rejected.push_back({line, fault});
            return;
        }
    }
    AddResult added = AddResult::MissingField;
    try {
        if (CarModel* model = ResolveModel(db, brand, doorCount, modelName))
            added = db.AddCar(model->brand, model, year, plate);
    } catch (const std::overflow_error& error) {
        // An id counter at its limit refuses this row and every later one.
        throw CsvError{line, QString::fromUtf8(error.what())};
    }
    if (added == AddResult::Added) {
        ++result.taken;
    } else {
        result.rejected.push_back(
            {line,
             QStringView(added == AddResult::Duplicate ? kDuplicatePlateMessage : kMissingFieldMessage).toString()});
    }
}

}  // namespace

ImportResult ImportCsv(std::u16string_view csv, Database& db, CsvNumbers numbers)
{
    CsvReader reader(csv);
    std::vector<Text> fields;
    if (!reader.Next(fields)) throw CsvError{1, QStringLiteral("the file is empty: the header line is missing")};
    const size_t skip = MatchHeader(fields);
    const size_t columnCount = skip + kCarColumns.size();

    // Every row ends a line: room for as many cars as the text has lines,
    // so that the list and the index of plates never regrow on the way.
    const auto lines = std::count(csv.begin(), csv.end(), u'\n');
    db.ReserveCars(static_cast<size_t>(lines != 0 ? lines : std::count(csv.begin(), csv.end(), u'\r')));

    // Each row is read one ahead, so that its plate's place in the index is
    // fetched while the row before is taken. A malformed next row ends the
    // import only once the row before it is in.
    ImportResult result;
    std::vector<Text> ahead;
    bool more = reader.Next(fields);
    int line = reader.recordLine();
    while (more) {
        std::optional<CsvError> malformed;
        bool next = false;
        try {
            next = reader.Next(ahead);
        } catch (const CsvError& error) {
            malformed = error;
        }
        if (next && ahead.size() > skip + 4) db.PrefetchPlate(ahead[skip + 4]);
        ImportRow(fields, line, skip, columnCount, numbers, db, result);
        if (malformed) throw *malformed;
        fields.swap(ahead);
        line = reader.recordLine();
        more = next;
    }
    return result;
}
