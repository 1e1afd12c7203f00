/*
 * Trims white space and reads integers from UTF-16 text without allocating or failing: odd input
 * gives an empty view, a zero or a saturated value.
 */
#include "data/TextRules.h"

#include <limits>

bool IsWhiteSpace(char16_t unit)
{
    if ((unit >= 0x09 && unit <= 0x0D) || unit == 0x20) return true;
    if (unit < 0x85) return false;
    return unit == 0x85 || unit == 0xA0 || unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 ||
           unit == 0x2029 || unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

std::u16string_view Trimmed(std::u16string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first])) ++first;
    while (last > first && IsWhiteSpace(text[last - 1])) --last;
    // For a text of white space alone, both ends meet and the view is empty.
    return text.substr(first, last - first);
}

int32_t ToInt32(std::u16string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate the magnitude with room for one step past the limit.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - u'0');
        // Clamping at each digit keeps any number of digits from overflowing the 64 bits.
        if (magnitude > kLimit) magnitude = kLimit;
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    // The limit is 2147483648, which fits int32 only when negated, so a positive value there
    // becomes 2147483647.
    return static_cast<int32_t>(magnitude == kLimit ? kLimit - 1 : magnitude);
}
