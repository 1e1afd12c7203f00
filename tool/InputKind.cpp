#include "tool/InputKind.h"

#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

bool LooksLikeJson(QByteArrayView start)
{
    if (start.startsWith("\xEF\xBB\xBF")) start = start.sliced(3);
    for (const char byte : start) {
        if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') continue;
        return byte == '{' || byte == '[';
    }
    return false;
}

int32_t Int32At(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<int32_t>(bytes.data() + at); }

// A .dat file begins with three id counters and the brand count, each a
// little-endian int32 that cannot be negative, with no more brands than
// ids handed out. Such small numbers hold NUL bytes, which no text has.
// Then come the first brand's id, below its counter, or with no brand
// neither a model nor a car.
bool LooksLikeInventory(QByteArrayView start)
{
    if (start.size() < 16 || !start.first(16).contains('\0')) return false;
    std::array<int32_t, 4> numbers;
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = Int32At(start, static_cast<qsizetype>(4 * i));
    for (const int32_t number : numbers)
        if (number < 0) return false;
    const int32_t brandCounter = numbers[0];
    const int32_t brands = numbers[3];
    if (brands > brandCounter) return false;
    if (brands > 0) return start.size() < 20 || (Int32At(start, 16) >= 0 && Int32At(start, 16) < brandCounter);
    return start.size() < 24 || (Int32At(start, 16) == 0 && Int32At(start, 20) == 0);
}

bool LooksLikeCsvTable(QByteArrayView start)
{
    std::string_view line(start.data(), static_cast<size_t>(start.size()));
    line = line.substr(0, line.find_first_of("\r\n"));
    try {
        const CsvText text = DecodeCsvText(line);
        return IsCsvHeading(text, HeadingDelimiter(text));
    } catch (const CsvError&) {
        return false;  // not UTF-8, or cut inside a character
    }
}

}  // namespace

InputKind SniffInput(QByteArrayView start)
{
    start = start.first(std::min(start.size(), kSniffBytes));
    if (LooksLikeInventory(start)) return InputKind::Inventory;
    if (LooksLikeJson(start)) return InputKind::Json;
    if (LooksLikeCsvTable(start)) return InputKind::CsvTable;
    return InputKind::Other;
}

QString ImportHint(InputKind kind)
{
    switch (kind) {
        case InputKind::Json:
            return QStringLiteral("this looks like JSON; add --from json");
        case InputKind::Inventory:
            return QStringLiteral("this is an inventory file; use show or export");
        case InputKind::CsvTable:
        case InputKind::Other:
            return {};
    }
    Q_UNREACHABLE();
}

QString LoadHint(InputKind kind)
{
    switch (kind) {
        case InputKind::Json:
            return QStringLiteral("this looks like JSON; use import --from json");
        case InputKind::CsvTable:
            return QStringLiteral("this looks like a CSV table; use import");
        case InputKind::Inventory:
        case InputKind::Other:
            return {};
    }
    Q_UNREACHABLE();
}
