#include "tool/InventoryTable.h"

#include "tool/DisplayWidth.h"

#include "data/CarColumns.h"
#include "exchange/Utf8.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kColumnCount = kCarColumnCount;
constexpr const std::array<std::u16string_view, kColumnCount>& kHeadings = kCarColumnHeadings;

// Only a count of one goes without the plural: "1 car", but "0 cars".
std::string Counted(size_t count, const char* noun)
{
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

// A minus sign counts too: -12 is 3 wide.
size_t DigitCount(int32_t value) { return std::to_string(value).size(); }

bool IsLineControl(char16_t unit) { return unit < 0x20; }

// A line break or tab inside a name would break the table: such characters
// are shown as spaces, as the list shows each text on one line.
void AppendOnOneLine(OutputBuffer& out, std::u16string_view text)
{
    if (std::none_of(text.begin(), text.end(), IsLineControl)) {
        AppendUtf8(out.bytes(), text);
        return;
    }
    Text shown(text);
    std::replace_if(shown.begin(), shown.end(), IsLineControl, u' ');
    AppendUtf8(out.bytes(), shown);
}

// The columns a text takes as AppendOnOneLine shows it: each control it
// turns into a space takes one.
size_t ShownWidth(std::u16string_view text)
{
    return DisplayWidth(text) + static_cast<size_t>(std::count_if(text.begin(), text.end(), IsLineControl));
}

// Pads a cell `textWidth` columns wide to its column's width plus the gap.
void PadTo(OutputBuffer& out, size_t textWidth, size_t width) { out.bytes().append(width - textWidth + 2, ' '); }

}  // namespace

std::string InventoryCounts(const Database& db)
{
    return Counted(db.brands.size(), "brand") + ", " + Counted(db.models.size(), "model") + ", " +
           Counted(db.cars.size(), "car");
}

void WriteCarTable(const Database& db, OutputBuffer& out)
{
    std::array<size_t, kColumnCount> widths{};
    for (size_t column = 0; column < kColumnCount; ++column) widths[column] = ShownWidth(kHeadings[column]);
    for (const auto& car : db.cars) {
        widths[0] = std::max(widths[0], DigitCount(car->id));
        widths[1] = std::max(widths[1], ShownWidth(car->model->brand->name));
        widths[2] = std::max(widths[2], ShownWidth(car->model->name));
        widths[3] = std::max(widths[3], DigitCount(car->year));
    }

    for (size_t column = 0; column + 1 < kColumnCount; ++column) {
        AppendUtf8(out.bytes(), kHeadings[column]);
        PadTo(out, ShownWidth(kHeadings[column]), widths[column]);
    }
    AppendUtf8(out.bytes(), kHeadings.back());
    out.Append('\n');
    for (const auto& car : db.cars) {
        out.AppendInt(car->id);
        PadTo(out, DigitCount(car->id), widths[0]);
        AppendOnOneLine(out, car->model->brand->name);
        PadTo(out, ShownWidth(car->model->brand->name), widths[1]);
        AppendOnOneLine(out, car->model->name);
        PadTo(out, ShownWidth(car->model->name), widths[2]);
        out.AppendInt(car->year);
        PadTo(out, DigitCount(car->year), widths[3]);
        AppendOnOneLine(out, car->plate);
        out.Append('\n');
        out.FlushIfFull();
    }
    out.Append(InventoryCounts(db));
    out.Append('\n');
    out.Flush();
}
