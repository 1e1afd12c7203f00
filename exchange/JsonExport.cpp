#include "exchange/JsonExport.h"

#include "exchange/JsonSchema.h"
#include "exchange/RecordKind.h"
#include "exchange/Utf8.h"

#include <string_view>

namespace {

void AppendHexEscape(std::string& out, char32_t unit)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(unit >> shift) & 0xF]);
}

// A JSON string; a lone surrogate is kept as its \uXXXX escape, so the
// export holds every code unit of the file.
void AppendJsonString(std::string& out, std::u16string_view text)
{
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i];
        if (unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\') {
            out.push_back(static_cast<char>(unit));
            ++i;
            continue;
        }
        const char32_t cp = NextCodePoint(text, i);
        switch (cp) {
            case U'"':
                out.append("\\\"");
                break;
            case U'\\':
                out.append("\\\\");
                break;
            case U'\b':
                out.append("\\b");
                break;
            case U'\f':
                out.append("\\f");
                break;
            case U'\n':
                out.append("\\n");
                break;
            case U'\r':
                out.append("\\r");
                break;
            case U'\t':
                out.append("\\t");
                break;
            default:
                if (cp < 0x20 || IsSurrogate(cp))
                    AppendHexEscape(out, cp);
                else
                    AppendCodePoint(out, cp);
        }
    }
    out.push_back('"');
}

// A key as it stands before its value, `"id": `; after the first key of a
// record with the comma before it, `, "name": `. Made as the writer is
// compiled, so a record takes one append per key.
struct KeyText {
    char bytes[24] = {};
    size_t size = 0;
    bool beforeText = false;  // the key's value is a text

    constexpr KeyText(const JsonKey& key, bool first) : beforeText(key.value == JsonValue::Text)
    {
        const auto put = [&](std::string_view text) {
            for (char c : text) bytes[size++] = c;
        };
        if (!first) put(", ");
        put("\"");
        put(key.name);
        put("\": ");
    }
    constexpr std::string_view view() const { return {bytes, size}; }
};

// The key `k` of a kind's record; the functions below write it with its
// value, its type in the schema checked as the writer is compiled.
template <RecordKind kind, size_t k>
constexpr KeyText kRecordKey{kJsonRecordKeys[size_t(kind)][k], k == 0};

template <RecordKind kind, size_t k>
void AppendNumber(OutputBuffer& out, int32_t value)
{
    static_assert(!kRecordKey<kind, k>.beforeText);
    out.Append(kRecordKey<kind, k>.view());
    out.AppendInt(value);
}

template <RecordKind kind, size_t k>
void AppendText(OutputBuffer& out, std::u16string_view text)
{
    static_assert(kRecordKey<kind, k>.beforeText);
    out.Append(kRecordKey<kind, k>.view());
    AppendJsonString(out.bytes(), text);
}

// Writes the list of a kind, `"key": [`, then one line per record, then `]`.
template <class Record, class WriteRecord>
void AppendList(OutputBuffer& out, RecordKind kind, const std::vector<Owned<Record>>& records, WriteRecord writeRecord)
{
    out.Append("  ");
    out.Append(KeyText(kJsonDocumentKeys[kFirstJsonList + size_t(kind)], true).view());
    out.Append(records.empty() ? "[]" : "[\n");
    for (size_t i = 0; i < records.size(); ++i) {
        out.Append("    {");
        writeRecord(*records[i]);
        out.Append(i + 1 < records.size() ? "},\n" : "}\n");
        out.FlushIfFull();
    }
    if (!records.empty()) out.Append("  ]");
}

}  // namespace

void WriteJson(const Database& db, OutputBuffer& out)
{
    out.Append("{\n");
    const int32_t counters[] = {db.nextBrandId, db.nextModelId, db.nextCarId};
    static_assert(std::size(counters) == kFirstJsonList);
    for (size_t k = 0; k < std::size(counters); ++k) {
        out.Append("  ");
        out.Append(KeyText(kJsonDocumentKeys[k], true).view());
        out.AppendInt(counters[k]);
        out.Append(",\n");
    }
    // Each record's keys stand where kJsonBrandKeys, kJsonModelKeys and
    // kJsonCarKeys list them.
    AppendList(out, RecordKind::Brand, db.brands, [&](const Brand& brand) {
        AppendNumber<RecordKind::Brand, 0>(out, brand.id);
        AppendText<RecordKind::Brand, 1>(out, brand.name);
    });
    out.Append(",\n");
    AppendList(out, RecordKind::Model, db.models, [&](const CarModel& model) {
        AppendNumber<RecordKind::Model, 0>(out, model.id);
        AppendNumber<RecordKind::Model, 1>(out, model.brand->id);
        AppendText<RecordKind::Model, 2>(out, model.name);
        AppendNumber<RecordKind::Model, 3>(out, model.doorCount);
    });
    out.Append(",\n");
    AppendList(out, RecordKind::Car, db.cars, [&](const Car& car) {
        AppendNumber<RecordKind::Car, 0>(out, car.id);
        AppendNumber<RecordKind::Car, 1>(out, car.model->id);
        AppendText<RecordKind::Car, 2>(out, car.plate);
        AppendNumber<RecordKind::Car, 3>(out, car.year);
    });
    out.Append("\n}\n");
    out.Flush();
}
