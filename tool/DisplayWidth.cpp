#include "tool/DisplayWidth.h"

#include "tool/DisplayWidthRanges.h"

#include "exchange/Utf8.h"

#include <algorithm>
#include <iterator>

int CodePointWidth(char32_t cp)
{
    // Printable ASCII and Latin-1 letters, nearly every name, need no search.
    if (cp >= 0x20 && cp < 0x7F) return 1;
    const auto* const end = std::end(kWidthRanges);
    const auto* range = std::upper_bound(std::begin(kWidthRanges), end, cp,
                                         [](char32_t c, const WidthRange& r) { return c < r.first; });
    if (range == std::begin(kWidthRanges)) return 1;
    --range;
    return cp <= range->last ? range->width : 1;
}

size_t DisplayWidth(std::u16string_view text)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) width += static_cast<size_t>(CodePointWidth(NextCodePoint(text, i)));
    return width;
}
