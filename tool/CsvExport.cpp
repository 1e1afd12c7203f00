/*
 * Turns the car list into CSV: the header first, then a row per car, appended piece by piece to
 * the output buffer. Text fields go through the quoting helper; the numbers need no quotes.
 */
#include "CsvExport.h"

#include "CsvLayout.h"
#include "Utf8.h"

namespace {

bool NeedsQuotes(const Text& text)
{
    for (char16_t unit : text)
        if (unit == u',' || unit == u'"' || unit == u'\r' || unit == u'\n') return true;
    return false;
}

void AppendField(std::string& out, const Text& text)
{
    if (!NeedsQuotes(text)) {
        AppendUtf8(out, text);
        return;
    }
    out.push_back('"');
    size_t start = 0;
    // Copies up to and including each inner quote, then adds a second one, so a"b comes out as
    // "a""b". The search resumes just past the quote already copied.
    for (size_t quote = text.find(u'"'); quote != Text::npos; quote = text.find(u'"', start)) {
        AppendUtf8(out, std::u16string_view(text).substr(start, quote + 1 - start));
        out.push_back('"');
        start = quote + 1;
    }
    AppendUtf8(out, std::u16string_view(text).substr(start));
    out.push_back('"');
}

}  // namespace

void WriteCsv(const Database& db, OutputBuffer& out)
{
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
        AppendField(out.bytes(), model.brand->name);
        out.Append(',');
        AppendField(out.bytes(), model.name);
        out.Append(',');
        out.AppendInt(model.doorCount);
        out.Append(',');
        out.AppendInt(car->year);
        out.Append(',');
        AppendField(out.bytes(), car->plate);
        out.Append("\r\n");
        out.FlushIfFull();
    }
    // Hands on what is still buffered after the last row, which is the header alone when there are
    // no cars.
    out.Flush();
}
