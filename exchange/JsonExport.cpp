#include "exchange/JsonExport.h"

#include <initializer_list>
#include <span>

#include "exchange/JsonSchema.h"
#include "exchange/RecordKind.h"
#include "exchange/Utf8.h"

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

// Writes `"key": `.
void AppendKey(OutputBuffer& out, const JsonKey& key)
{
    out.Append('"');
    out.Append(key.name);
    out.Append("\": ");
}

// Writes a record's keys in the schema's order with their values: each
// number key the next of `numbers`, the text key `text`.
void AppendRecord(OutputBuffer& out, std::span<const JsonKey> keys, std::initializer_list<int32_t> numbers,
                  std::u16string_view text)
{
    const int32_t* number = numbers.begin();
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k > 0) out.Append(", ");
        AppendKey(out, keys[k]);
        if (keys[k].value == JsonValue::Text)
            AppendJsonString(out.bytes(), text);
        else
            out.AppendInt(*number++);
    }
}

// Writes the list of a kind, `"key": [`, then one line per record, then `]`.
template <class Record, class WriteRecord>
void AppendList(OutputBuffer& out, RecordKind kind, const std::vector<Owned<Record>>& records, WriteRecord writeRecord)
{
    const std::span<const JsonKey> keys = kJsonRecordKeys[size_t(kind)];
    out.Append("  ");
    AppendKey(out, kJsonDocumentKeys[kFirstJsonList + size_t(kind)]);
    out.Append(records.empty() ? "[]" : "[\n");
    for (size_t i = 0; i < records.size(); ++i) {
        out.Append("    {");
        writeRecord(keys, *records[i]);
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
    for (size_t k = 0; k < std::size(counters); ++k) {
        out.Append("  ");
        AppendKey(out, kJsonDocumentKeys[k]);
        out.AppendInt(counters[k]);
        out.Append(",\n");
    }
    using Keys = std::span<const JsonKey>;
    AppendList(out, RecordKind::Brand, db.brands,
               [&](Keys keys, const Brand& brand) { AppendRecord(out, keys, {brand.id}, brand.name); });
    out.Append(",\n");
    AppendList(out, RecordKind::Model, db.models, [&](Keys keys, const CarModel& model) {
        AppendRecord(out, keys, {model.id, model.brand->id, model.doorCount}, model.name);
    });
    out.Append(",\n");
    AppendList(out, RecordKind::Car, db.cars, [&](Keys keys, const Car& car) {
        AppendRecord(out, keys, {car.id, car.model->id, car.year}, car.plate);
    });
    out.Append("\n}\n");
    out.Flush();
}
