#pragma once

#include "data/Records.h"

#include <cstdint>
#include <string_view>

// White space for trimming: tab, line feed, vertical tab, form feed,
// carriage return, space, and the Unicode spaces U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000 -- what a
// user can paste around a name from another program without meaning it.
bool IsWhiteSpace(char16_t unit);

// Exact equality of code units, the lengths compared first: in a scan over
// many records most texts then differ without their characters being read.
inline bool SameText(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::char_traits<char16_t>::compare(a.data(), b.data(), a.size()) == 0;
}

// The text without white space at either end: as a view into `text`, or
// as a text of its own.
std::u16string_view Trimmed(std::u16string_view text);
inline Text Trim(const Text& text) { return Text(Trimmed(text)); }

// A decimal integer the way the Windows runtime reads one: an optional sign
// directly followed by digits, up to the first other character; anything
// else gives 0; values beyond int32 saturate at its limits.
int32_t ToInt32(std::u16string_view text);
