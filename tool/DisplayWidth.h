#pragma once

#include <cstddef>
#include <string_view>

// The columns a terminal gives a text: two for an East Asian wide or
// fullwidth character, none for a combining mark, a format character or a
// control, one for any other. A lone surrogate counts as the U+FFFD it is
// written as.
size_t DisplayWidth(std::u16string_view text);

// The same for one code point.
int CodePointWidth(char32_t cp);
