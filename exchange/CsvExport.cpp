#include "exchange/CsvExport.h"

#include "exchange/CsvLayout.h"
#include "exchange/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace {

constexpr size_t kIntBytes = 11;  // "-2147483648"

bool NeedsQuotes(std::u16string_view text, char delimiter)
{
    for (char16_t unit : text)
        if (unit == char16_t(delimiter) || unit == u'"' || unit == u'\r' || unit == u'\n') return true;
    return false;
}

// Returns whether the text was written exactly (see AppendUtf8).
bool AppendField(std::string& out, std::u16string_view text, char delimiter)
{
    if (!NeedsQuotes(text, delimiter)) return AppendUtf8(out, text);
    out.push_back('"');
    bool exact = true;
    size_t start = 0;
    for (size_t quote = text.find(u'"'); quote != std::u16string_view::npos; quote = text.find(u'"', start)) {
        exact = AppendUtf8(out, text.substr(start, quote + 1 - start)) && exact;
        out.push_back('"');
        start = quote + 1;
    }
    exact = AppendUtf8(out, text.substr(start)) && exact;
    out.push_back('"');
    return exact;
}

// Copies ASCII text that needs no quotes to `to`, which has room for it;
// returns the end, or null for any other text.
char* CopyPlainAscii(char* to, std::u16string_view text, char delimiter)
{
    for (char16_t unit : text) {
        if (unit >= 0x80 || unit == char16_t(delimiter) || unit == u'"' || unit == u'\r' || unit == u'\n')
            return nullptr;
        *to++ = static_cast<char>(unit);
    }
    return to;
}

char* CopyInt(char* to, int32_t value) { return std::to_chars(to, to + kIntBytes, value).ptr; }

// The cells between a car's id and its year, "Brand,Model,4," with the
// delimiters around them, as the cells one by one would write them: made
// once per model, so that a row takes a copy of them rather than its
// brand and model converted again. A model whose texts UTF-8 cannot carry
// exactly has none, and its rows are written cell by cell.
class ModelCells {
public:
    ModelCells(const Database& db, char delimiter)
    {
        places_.reserve(db.models.size());
        std::string cells;
        for (const auto& model : db.models) {
            cells.assign(1, delimiter);
            const bool exact = AppendField(cells, model->brand->name, delimiter) &&
                               (cells.push_back(delimiter), AppendField(cells, model->name, delimiter));
            if (!exact) continue;
            cells.push_back(delimiter);
            cells.append(std::to_string(model->doorCount));
            cells.push_back(delimiter);
            places_.emplace(model.get(), Place{text_.size(), cells.size()});
            text_.append(cells);
        }
    }

    // The model's cells, or an empty view when it has none.
    std::string_view Of(const CarModel* model) const
    {
        const auto found = places_.find(model);
        return found == places_.end() ? std::string_view()
                                      : std::string_view(text_).substr(found->second.at, found->second.size);
    }

private:
    struct Place {
        size_t at, size;
    };
    std::string text_;
    std::unordered_map<const CarModel*, Place> places_;
};

// Nearly every row: its model's cells made already, its plate ASCII that
// needs no quotes, and short. Such a row is put together in place and
// appended at once, as the cells one by one would write it; for any other
// row nothing is written and false returned.
bool AppendPlainRow(std::string& out, const Car& car, std::string_view modelCells, char delimiter)
{
    constexpr size_t kRowBytes = 256;
    constexpr size_t kTextBytes = kRowBytes - 2 * kIntBytes - 3;  // the numbers, a delimiter, CR LF
    const std::u16string_view plate = car.plate;
    if (modelCells.empty() || modelCells.size() + plate.size() > kTextBytes) return false;
    char row[kRowBytes];
    char* at = CopyInt(row, car.id);
    at = std::copy(modelCells.begin(), modelCells.end(), at);
    at = CopyInt(at, car.year);
    *at++ = delimiter;
    if (!(at = CopyPlainAscii(at, plate, delimiter))) return false;
    *at++ = '\r';
    *at++ = '\n';
    out.append(row, at);
    return true;
}

}  // namespace

std::vector<InexactCell> WriteCsv(const Database& db, OutputBuffer& out) { return WriteCsvSeparatedBy(db, out, ','); }

std::vector<InexactCell> WriteCsvSeparatedBy(const Database& db, OutputBuffer& out, char delimiter)
{
    std::vector<InexactCell> inexact;
    const auto appendCell = [&](const Car& car, std::u16string_view text, size_t column) {
        if (!AppendField(out.bytes(), text, delimiter)) inexact.push_back({car.id, kCarColumns[column]});
    };
    AppendUtf8(out.bytes(), kIdColumn);
    for (std::u16string_view column : kCarColumns) {
        out.Append(delimiter);
        AppendUtf8(out.bytes(), column);
    }
    out.Append("\r\n");
    const ModelCells modelCells(db, delimiter);
    for (const auto& car : db.cars) {
        if (AppendPlainRow(out.bytes(), *car, modelCells.Of(car->model), delimiter)) {
            out.FlushIfFull();
            continue;
        }
        const CarModel& model = *car->model;
        out.AppendInt(car->id);
        out.Append(delimiter);
        appendCell(*car, model.brand->name, 0);
        out.Append(delimiter);
        appendCell(*car, model.name, 1);
        out.Append(delimiter);
        out.AppendInt(model.doorCount);
        out.Append(delimiter);
        out.AppendInt(car->year);
        out.Append(delimiter);
        appendCell(*car, car->plate, 4);
        out.Append("\r\n");
        out.FlushIfFull();
    }
    out.Flush();
    return inexact;
}
