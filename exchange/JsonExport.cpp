#include "exchange/JsonExport.h"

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

// Writes `"key": [` then one line per record, then `]`.
template <class Record, class WriteRecord>
void AppendArray(OutputBuffer& out, const char* key, const std::vector<Owned<Record>>& records, WriteRecord writeRecord)
{
    out.Append("  \"");
    out.Append(key);
    out.Append(records.empty() ? "\": []" : "\": [\n");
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
    out.Append("{\n  \"nextBrandId\": ");
    out.AppendInt(db.nextBrandId);
    out.Append(",\n  \"nextModelId\": ");
    out.AppendInt(db.nextModelId);
    out.Append(",\n  \"nextCarId\": ");
    out.AppendInt(db.nextCarId);
    out.Append(",\n");

    AppendArray(out, "brands", db.brands, [&](const Brand& brand) {
        out.Append("\"id\": ");
        out.AppendInt(brand.id);
        out.Append(", \"name\": ");
        AppendJsonString(out.bytes(), brand.name);
    });
    out.Append(",\n");
    AppendArray(out, "models", db.models, [&](const CarModel& model) {
        out.Append("\"id\": ");
        out.AppendInt(model.id);
        out.Append(", \"brand\": ");
        out.AppendInt(model.brand->id);
        out.Append(", \"name\": ");
        AppendJsonString(out.bytes(), model.name);
        out.Append(", \"doorCount\": ");
        out.AppendInt(model.doorCount);
    });
    out.Append(",\n");
    AppendArray(out, "cars", db.cars, [&](const Car& car) {
        out.Append("\"id\": ");
        out.AppendInt(car.id);
        out.Append(", \"model\": ");
        out.AppendInt(car.model->id);
        out.Append(", \"plate\": ");
        AppendJsonString(out.bytes(), car.plate);
        out.Append(", \"year\": ");
        out.AppendInt(car.year);
    });
    out.Append("\n}\n");
    out.Flush();
}
