#include "exchange/CsvExport.h"

#include "exchange/CsvLayout.h"
#include "exchange/Utf8.h"

namespace {

bool NeedsQuotes(std::u16string_view text)
{
    for (char16_t unit : text)
        if (unit == u',' || unit == u'"' || unit == u'\r' || unit == u'\n') return true;
    return false;
}

// Returns whether the text was written exactly (see AppendUtf8).
bool AppendField(std::string& out, std::u16string_view text)
{
    if (!NeedsQuotes(text)) return AppendUtf8(out, text);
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

}  // namespace

std::vector<InexactCell> WriteCsv(const Database& db, OutputBuffer& out)
{
    std::vector<InexactCell> inexact;
    const auto appendCell = [&](const Car& car, std::u16string_view text, size_t column) {
        if (!AppendField(out.bytes(), text)) inexact.push_back({car.id, kCarColumns[column]});
    };
    AppendUtf8(out.bytes(), kIdColumn);
    for (std::u16string_view column : kCarColumns) {
        out.Append(',');
        AppendUtf8(out.bytes(), column);
    }
    out.Append("\r\n");
    for (const auto& car : db.cars) {
        const CarModel& model = *car->model;
        out.AppendInt(car->id);
        out.Append(',');
        appendCell(*car, model.brand->name, 0);
        out.Append(',');
        appendCell(*car, model.name, 1);
        out.Append(',');
        out.AppendInt(model.doorCount);
        out.Append(',');
        out.AppendInt(car->year);
        out.Append(',');
        appendCell(*car, car->plate, 4);
        out.Append("\r\n");
        out.FlushIfFull();
    }
    out.Flush();
    return inexact;
}
