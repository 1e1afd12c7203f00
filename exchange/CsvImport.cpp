#include "exchange/CsvImport.h"

#include "exchange/CsvLayout.h"
#include "exchange/CsvReader.h"
#include "exchange/CsvRecordBatches.h"
#include "exchange/ModelResolver.h"
#include "exchange/Quoted.h"

#include "data/EditMessages.h"
#include "data/TextRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace {

// How many leading columns to skip (1 with an ID column, else 0); none
// when `header` is not the heading.
std::optional<size_t> HeadingSkip(const std::vector<Text>& header)
{
    const size_t skip = !header.empty() && header.front() == kIdColumn ? 1 : 0;
    bool matches = header.size() == skip + kCarColumns.size();
    for (size_t i = 0; matches && i < kCarColumns.size(); ++i) matches = header[skip + i] == kCarColumns[i];
    return matches ? std::optional<size_t>(skip) : std::nullopt;
}

// Returns how many leading columns to skip (1 with an ID column, else 0).
size_t MatchHeader(const std::vector<Text>& header)
{
    const std::optional<size_t> skip = HeadingSkip(header);
    if (!skip)
        throw CsvError{
            1, QStringLiteral("the first line must be the header \"%1\", optionally with an \"%2\" "
                              "column first")
                   .arg(QString::fromStdU16String(Joined(kCarColumns, u",")), QStringView(kIdColumn).toString())};
    return *skip;
}

// Extra columns are tolerated only when empty, as spreadsheets pad rows.
bool HasExtraValues(std::span<const std::u16string_view> fields, size_t columnCount)
{
    for (size_t i = columnCount; i < fields.size(); ++i)
        if (!fields[i].empty()) return true;
    return false;
}

// The text without white space at either end, as the edits trim it.
std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// An optional sign and decimal digits, nothing else, within int32; white
// space around it is trimmed as the edits trim it. An empty text passes: the
// edits refuse it as a missing field.
bool IsPlainNumber(std::u16string_view text)
{
    const std::u16string_view trimmed = Trimmed(text);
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

constexpr const char* kDoorCountField = "door count";
constexpr const char* kYearField = "year";

QString StrictFault(std::u16string_view doorCount, std::u16string_view year)
{
    const char* field = !IsPlainNumber(doorCount) ? kDoorCountField : !IsPlainNumber(year) ? kYearField : nullptr;
    if (!field) return {};
    return QStringLiteral("The %1 must be a whole number from -2147483648 to 2147483647").arg(QLatin1String(field));
}

}  // namespace

namespace {

// Takes one row into `db`, or notes in `result` why it was refused and
// which of its numbers were read as the dialogs read them.
void ImportRow(std::span<const std::u16string_view> fields, int line, size_t skip, size_t columnCount,
               CsvNumbers numbers, Database& db, ImportResult& result)
{
    if (HasExtraValues(fields, columnCount)) {
        result.rejected.push_back(
            {line,
             QStringLiteral("The row has %1 values; the header has %2 columns").arg(fields.size()).arg(columnCount)});
        return;
    }
    // Missing fields at the end are empty.
    const auto field = [&](size_t column) { return column < fields.size() ? fields[column] : std::u16string_view(); };
    const std::u16string_view brand = field(skip);
    const std::u16string_view modelName = field(skip + 1);
    const std::u16string_view doorCount = field(skip + 2);
    const std::u16string_view year = field(skip + 3);
    const std::u16string_view plate = field(skip + 4);

    if (numbers == CsvNumbers::Strict) {
        const QString fault = StrictFault(doorCount, year);
        if (!fault.isEmpty()) {
            result.rejected.push_back({line, fault});
            return;
        }
    }
    AddResult added = AddResult::MissingField;
    const size_t modelCount = db.models.size();
    try {
        if (CarModel* model = ResolveModel(db, brand, doorCount, modelName))
            added = db.AddCar(model->brand, model, year, plate, ModelListing::Later);
    } catch (const std::overflow_error& error) {
        // An id counter at its limit refuses this row and every later one.
        throw CsvError{line, QString::fromUtf8(error.what())};
    }
    // A door count is read only where the row adds its model.
    if (db.models.size() > modelCount && !IsPlainNumber(doorCount))
        result.guessed.push_back({line, kDoorCountField, Text(Trimmed(doorCount)), db.models.back()->doorCount});
    if (added == AddResult::Added) {
        ++result.taken;
        if (!IsPlainNumber(year))
            result.guessed.push_back({line, kYearField, Text(Trimmed(year)), db.cars.back()->year});
    } else {
        result.rejected.push_back(
            {line,
             QStringView(added == AddResult::Duplicate ? kDuplicatePlateMessage : kMissingFieldMessage).toString()});
    }
}

// How many rows' plates are asked for in the index at once, that many rows
// ahead of the ones taken, so that the wait for memory overlaps the rows
// between.
constexpr size_t kPrefetchRows = 8;
static_assert(kPrefetchRows <= PlateIndex::kPrefetchedAtOnce);

// Asks for the plates of the rows from `first` on, kPrefetchRows of them.
void PrefetchPlates(const CsvRecordBatch& batch, size_t first, size_t skip, const Database& db)
{
    std::array<std::u16string_view, kPrefetchRows> plates;
    size_t count = 0;
    for (size_t i = first; i < std::min(first + kPrefetchRows, batch.records.size()); ++i) {
        const auto fields = batch.FieldsOf(batch.records[i]);
        if (fields.size() > skip + 4) plates[count++] = fields[skip + 4];
    }
    db.PrefetchPlates(std::span(plates).first(count));
}

}  // namespace

void CheckCsvHeading(std::u16string_view firstLine, char16_t delimiter)
{
    if (firstLine.empty() || (firstLine.size() == 1 && firstLine.front() == u'\uFEFF')) return;
    CsvReader reader(firstLine, delimiter);
    std::vector<Text> fields;
    try {
        if (!reader.Next(fields)) return;
    } catch (const CsvError&) {
        return;
    }
    MatchHeader(fields);
}

bool IsCsvHeading(std::u16string_view firstLine, char16_t delimiter)
{
    CsvReader reader(firstLine, delimiter);
    std::vector<Text> fields;
    try {
        return reader.Next(fields) && HeadingSkip(fields).has_value();
    } catch (const CsvError&) {
        return false;
    }
}

ImportResult ImportCsv(std::u16string_view csv, Database& db, CsvNumbers numbers, char16_t delimiter,
                       const CsvProgress& progress)
{
    CsvReader reader(csv, delimiter);
    std::vector<Text> fields;
    if (!reader.Next(fields)) throw CsvError{1, QStringLiteral("the file is empty: the header line is missing")};
    const size_t skip = MatchHeader(fields);
    const size_t columnCount = skip + kCarColumns.size();

    // Every row ends a line: room for as many cars as the text has lines,
    // so that the list and the index of plates never regrow on the way.
    const auto lines = std::count(csv.begin(), csv.end(), u'\n');
    db.ReserveCars(static_cast<size_t>(lines != 0 ? lines : std::count(csv.begin(), csv.end(), u'\r')));

    ImportResult result;
    // The cars join their models' lists once all rows are in, and also
    // when a fault ends the import early: the rows taken stay whole.
    const size_t firstCar = db.cars.size();
    try {
        ReadCsvRecords(csv, delimiter, reader.position(), reader.line(), [&](const CsvRecordBatch& batch) {
            const auto& records = batch.records;
            for (size_t i = 0; i < records.size(); ++i) {
                if (i % kPrefetchRows == 0) PrefetchPlates(batch, i + kPrefetchRows, skip, db);
                ImportRow(batch.FieldsOf(records[i]), records[i].line, skip, columnCount, numbers, db, result);
            }
            if (progress) progress(batch.end, csv.size());
        });
    } catch (...) {
        db.ListCarsFrom(firstCar);
        throw;
    }
    db.ListCarsFrom(firstCar);
    return result;
}

QString GuessedNumberText(const GuessedNumber& guess)
{
    // One arg(): a %1 in the row's text stays as it is.
    return QStringLiteral("%1 %2 read as %3")
        .arg(QLatin1String(guess.field), Quoted(guess.text), QString::number(guess.value));
}

size_t RowsGuessed(const ImportResult& result)
{
    size_t rows = 0;
    for (size_t i = 0; i < result.guessed.size(); ++i)
        rows += i == 0 || result.guessed[i].line != result.guessed[i - 1].line;
    return rows;
}
