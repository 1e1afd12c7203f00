#include "exchange/JsonImport.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include "exchange/ImportedInventory.h"
#include "exchange/JsonSchema.h"
#include "exchange/Utf8.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {

// The export writes a lone surrogate as its \uXXXX escape, as JSON allows,
// but RapidJSON refuses the escape of a lone high surrogate. Before parsing,
// each lone surrogate's backslash becomes the byte 0xFF, which RapidJSON
// copies as it is and which well-formed UTF-8 never holds; the text decoder
// below turns "\xFFuXXXX" back into the code unit. A 0xFF already in the
// input is refused, so no text can pass itself off as an escape.
constexpr char kMarker = '\xFF';

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The escaped code unit at p ("\uXXXX"), or -1 when p holds no such escape.
long EscapedUnit(const char* p, const char* end)
{
    if (end - p < 6 || p[0] != '\\' || p[1] != 'u') return -1;
    long unit = 0;
    for (int k = 2; k < 6; ++k) {
        if (!IsHex(p[k])) return -1;
        unit = unit * 16 + HexValue(p[k]);
    }
    return unit;
}

void MarkLoneSurrogates(char* begin, char* end)
{
    const auto size = static_cast<size_t>(end - begin);
    if (const void* raw = std::memchr(begin, static_cast<unsigned char>(kMarker), size))
        throw FormatError{QStringLiteral("the file is not UTF-8 (byte %1)").arg(static_cast<const char*>(raw) - begin)};
    // The parser takes a zero byte for the end of the text.
    if (const void* zero = std::memchr(begin, 0, size))
        throw FormatError{
            QStringLiteral("the file holds a zero byte at byte %1").arg(static_cast<const char*>(zero) - begin)};
    for (char* p = begin; (p = static_cast<char*>(std::memchr(p, '\\', static_cast<size_t>(end - p)))) != nullptr;) {
        const long unit = EscapedUnit(p, end);
        if (unit < 0) {
            p += end - p >= 2 ? 2 : 1;  // another escape, or a cut one that the parser reports
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long next = EscapedUnit(p + 6, end);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                p += 12;  // a pair: one character
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) *p = kMarker;
        p += 6;
    }
}

// Decodes a text as the parser hands it over: UTF-8 with marked escapes.
bool DecodeText(std::string_view utf8, Text& text)
{
    text.clear();
    for (size_t marker; (marker = utf8.find(kMarker)) != std::string_view::npos;) {
        if (!AppendUtf16(text, utf8.substr(0, marker))) return false;
        const std::string_view escape = utf8.substr(marker + 2, 4);
        text.push_back(static_cast<char16_t>(HexValue(escape[0]) << 12 | HexValue(escape[1]) << 8 |
                                             HexValue(escape[2]) << 4 | HexValue(escape[3])));
        utf8.remove_prefix(marker + 6);
    }
    return AppendUtf16(text, utf8);
}

constexpr size_t kMaxKeys = std::size(kJsonDocumentKeys);

// The fewest bytes a record with these keys takes, as {"id":0,"name":""}:
// the lists are reserved by it.
constexpr size_t MinRecordBytes(std::span<const JsonKey> keys)
{
    size_t bytes = 1 + keys.size();  // the braces and the commas between the keys
    for (const JsonKey& key : keys) bytes += key.name.size() + 3 + (key.value == JsonValue::Text ? 2 : 1);
    return bytes;
}
constexpr size_t kMinRecordBytes[] = {MinRecordBytes(kJsonBrandKeys), MinRecordBytes(kJsonModelKeys),
                                      MinRecordBytes(kJsonCarKeys)};

// The SAX handler: a small state machine that accepts exactly the export's
// schema, in any order of keys, and fills the records as they arrive.
class Handler {
public:
    enum class State { Start, InTop, InList, InRecord, Done };

    State state = State::Start;
    rapidjson::InsituStringStream* stream = nullptr;
    size_t size = 0;  // of the document the stream reads
    QString fault;    // set when a handler call refuses the document
    ImportedInventory imported;

    bool Null() { return WrongType("null"); }
    bool Bool(bool) { return WrongType("true or false"); }
    bool Int(int value) { return Number(value); }
    bool Uint(unsigned value)
    {
        return value > unsigned(INT32_MAX) ? OutOfRange(QString::number(value)) : Number(int32_t(value));
    }
    bool Int64(int64_t value) { return OutOfRange(QString::number(value)); }
    bool Uint64(uint64_t value) { return OutOfRange(QString::number(value)); }
    bool Double(double) { return WrongType("a number with a fraction or an exponent"); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // numbers are not parsed as text

    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        if (!Expect(JsonValue::Text)) return false;
        if (!DecodeText(std::string_view(text, length), text_))
            return Refuse(Path() + QStringLiteral(": the text is not UTF-8"));
        return Took();
    }

    bool StartObject()
    {
        if (state == State::Start) {
            state = State::InTop;
            return true;
        }
        if (state == State::InList) {
            state = State::InRecord;
            seen_ = 0;
            ++index_;
            return true;
        }
        return WrongType("an object");
    }

    bool Key(const char* name, rapidjson::SizeType length, bool)
    {
        const std::span<const JsonKey> keys = CurrentKeys();
        const std::string_view key(name, length);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].name != key) continue;
            if (seen() & (1u << k))
                return Refuse(ObjectPath() + QStringLiteral(": the key \"%1\" appears twice").arg(FromUtf8(key)));
            key_ = k;
            expecting_ = true;
            return true;
        }
        return Refuse(ObjectPath() + QStringLiteral(": unknown key \"%1\"").arg(FromUtf8(key)));
    }

    bool EndObject(rapidjson::SizeType)
    {
        const std::span<const JsonKey> keys = CurrentKeys();
        for (size_t k = 0; k < keys.size(); ++k)
            if (!(seen() & (1u << k)))
                return Refuse(ObjectPath() + QStringLiteral(": the key \"%1\" is missing").arg(FromUtf8(keys[k].name)));
        if (state == State::InTop) {
            state = State::Done;
            return true;
        }
        Finish();
        state = State::InList;
        return true;
    }

    bool StartArray()
    {
        if (!Expect(JsonValue::List)) return false;
        list_ = static_cast<RecordKind>(key_ - kFirstJsonList);
        Reserve();
        index_ = -1;
        expecting_ = false;
        state = State::InList;
        return true;
    }

    bool EndArray(rapidjson::SizeType)
    {
        state = State::InTop;
        topSeen_ |= 1u << (size_t(list_) + kFirstJsonList);
        return true;
    }

    // Where the parser stands, as a JSON path: "$.cars[17].model".
    QString Path() const
    {
        if (state == State::Start || state == State::Done) return QStringLiteral("$");
        if (state == State::InTop) return expecting_ ? TopPath(key_) : QStringLiteral("$");
        const QString list = TopPath(size_t(list_) + kFirstJsonList);
        if (state == State::InList) return index_ < 0 ? list : QStringLiteral("%1[%2]").arg(list).arg(index_ + 1);
        const QString record = QStringLiteral("%1[%2]").arg(list).arg(index_);
        return expecting_ ? record + u'.' + FromUtf8(kJsonRecordKeys[size_t(list_)][key_].name) : record;
    }

private:
    static QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
    static QString TopPath(size_t key) { return QStringLiteral("$.") + FromUtf8(kJsonDocumentKeys[key].name); }

    unsigned seen() const { return state == State::InTop ? topSeen_ : seen_; }

    QString ObjectPath() const
    {
        return state == State::InTop
                   ? QStringLiteral("$")
                   : QStringLiteral("%1[%2]").arg(TopPath(size_t(list_) + kFirstJsonList)).arg(index_);
    }

    bool Refuse(const QString& why)
    {
        fault = why;
        return false;
    }

    bool WrongType(const char* found)
    {
        if (!expecting_ && state != State::Start && state != State::InList) return false;  // the parser words it
        const char* wanted = state == State::Start || state == State::InList ? "an object" : nullptr;
        if (!wanted) {
            const JsonValue value = CurrentKeys()[key_].value;
            wanted = value == JsonValue::Number ? "a whole number" : value == JsonValue::Text ? "a text" : "a list";
        }
        return Refuse(Path() + QStringLiteral(": must be %1, not %2").arg(QLatin1String(wanted), QLatin1String(found)));
    }

    bool OutOfRange(const QString& number)
    {
        if (!Expect(JsonValue::Number)) return false;
        return Refuse(Path() + QStringLiteral(": %1 is beyond the 32-bit range").arg(number));
    }

    std::span<const JsonKey> CurrentKeys() const
    {
        return state == State::InTop ? std::span<const JsonKey>(kJsonDocumentKeys) : kJsonRecordKeys[size_t(list_)];
    }

    // A value arrives: it must be the one the last key asked for.
    bool Expect(JsonValue value)
    {
        const bool wanted =
            expecting_ && (state == State::InTop || state == State::InRecord) && CurrentKeys()[key_].value == value;
        if (wanted) return true;
        return WrongType(value == JsonValue::Number ? "a number" : value == JsonValue::Text ? "a text" : "a list");
    }

    bool Number(int32_t value)
    {
        if (!Expect(JsonValue::Number)) return false;
        if (state == State::InTop) {
            Database& db = imported.db;
            (key_ == 0 ? db.nextBrandId : key_ == 1 ? db.nextModelId : db.nextCarId) = value;
        } else {
            numbers_[key_] = value;
        }
        return Took();
    }

    bool Took()
    {
        (state == State::InTop ? topSeen_ : seen_) |= 1u << key_;
        expecting_ = false;
        return true;
    }

    // The record whose object just closed joins its list; its keys stand
    // at the places of kJsonBrandKeys, kJsonModelKeys and kJsonCarKeys.
    void Finish()
    {
        switch (list_) {
            case RecordKind::Brand:
                imported.AddBrand(numbers_[0], text_);
                break;
            case RecordKind::Model:
                imported.AddModel(numbers_[0], numbers_[1], text_, numbers_[3]);
                break;
            case RecordKind::Car:
                imported.AddCar(numbers_[0], numbers_[1], text_, numbers_[3]);
                break;
        }
    }

    // The lists are reserved for as many records as the rest of the document
    // could hold at the least, so a million cars do not grow them twenty
    // times over; that is in proportion to the file.
    void Reserve()
    {
        const size_t most = (size - std::min(size, stream->Tell())) / kMinRecordBytes[size_t(list_)];
        Database& db = imported.db;
        switch (list_) {
            case RecordKind::Brand:
                db.brands.reserve(most);
                break;
            case RecordKind::Model:
                db.models.reserve(most);
                imported.brandOfModel.reserve(most);
                break;
            case RecordKind::Car:
                db.cars.reserve(most);
                imported.modelOfCar.reserve(most);
                break;
        }
    }

    RecordKind list_ = RecordKind::Brand;
    long index_ = -1;         // the record's place in its list
    size_t key_ = 0;          // the key whose value comes next
    bool expecting_ = false;  // a key has been read, its value not yet
    unsigned topSeen_ = 0;
    unsigned seen_ = 0;
    int32_t numbers_[kMaxKeys] = {};
    Text text_;  // the record's text; one buffer serves every record
};

// The counters are the document's first keys, in the order of RecordKind;
// the id is the first key of a record, its parent's id the second.
QString PlaceInJson(RecordKind kind, RecordPart part, size_t index)
{
    const auto k = static_cast<size_t>(kind);
    const auto name = [](const JsonKey& key) {
        return QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
    };
    if (part == RecordPart::Counter) return QStringLiteral("$.") + name(kJsonDocumentKeys[k]);
    return QStringLiteral("$.%1[%2].%3")
        .arg(name(kJsonDocumentKeys[kFirstJsonList + k]))
        .arg(index)
        .arg(name(kJsonRecordKeys[k][part == RecordPart::Id ? 0 : 1]));
}

}  // namespace

Database ReadJson(QByteArray& json)
{
    // RapidJSON's SSE2 scans read whole aligned blocks of 16 bytes, up to 15
    // past the terminating zero: give them zeros to read there.
    const qsizetype size = json.size();
    json.append(QByteArray(16, '\0'));
    char* begin = json.data();  // the parse writes into it
    char* const end = begin + size;
    const bool bom = json.startsWith("\xEF\xBB\xBF");  // as some editors save UTF-8
    if (bom) begin += 3;
    MarkLoneSurrogates(begin, end);
    Handler handler;
    rapidjson::Reader reader;
    rapidjson::InsituStringStream stream(begin);
    handler.stream = &stream;
    handler.size = static_cast<size_t>(end - begin);
    const rapidjson::ParseResult parsed = reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
    if (!parsed) {
        if (!handler.fault.isEmpty()) throw FormatError{handler.fault};
        throw FormatError{QStringLiteral("%1: the JSON is malformed at byte %2: %3")
                              .arg(handler.Path())
                              .arg(parsed.Offset() + (bom ? 3 : 0))
                              .arg(QString::fromUtf8(rapidjson::GetParseError_En(parsed.Code())))};
    }
    return Link(std::move(handler.imported), PlaceInJson);
}
