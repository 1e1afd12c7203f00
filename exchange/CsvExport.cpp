#include "exchange/CsvExport.h"

#include "exchange/CsvLayout.h"
#include "exchange/Utf8.h"

#include <charconv>
#include <cstdint>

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

// Nearly every row: its texts ASCII that needs no quotes, and short. Such a
// row is put together in place and appended at once, as the fields one by
// one would write it; for any other row nothing is written and false
// returned.
bool AppendPlainRow(std::string& out, const Car& car, char delimiter)
{
    constexpr size_t kRowBytes = 256;
    constexpr size_t kTextBytes = kRowBytes - 3 * kIntBytes - 7;  // the numbers, five delimiters, CR LF
    const CarModel& model = *car.model;
    const std::u16string_view brand = model.brand->name;
    const std::u16string_view name = model.name;
    const std::u16string_view plate = car.plate;
    if (brand.size() + name.size() + plate.size() > kTextBytes) return false;
    char row[kRowBytes];
    char* at = CopyInt(row, car.id);
    *at++ = delimiter;
    if (!(at = CopyPlainAscii(at, brand, delimiter))) return false;
    *at++ = delimiter;
    if (!(at = CopyPlainAscii(at, name, delimiter))) return false;
    *at++ = delimiter;
    at = CopyInt(at, model.doorCount);
    *at++ = delimiter;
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
    for (const auto& car : db.cars) {
        if (AppendPlainRow(out.bytes(), *car, delimiter)) {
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
