/*
 * Converts UTF-16 text to UTF-8 and counts its code points, both by stepping through it with
 * NextCodePoint.
 */
#include "Utf8.h"

bool AppendUtf8(std::string& out, std::u16string_view text)
{
    // Most texts are ASCII: copy the leading run of it without a capacity
    // check per byte.
    const size_t start = out.size();
    // One byte per unit is enough for the ASCII run; the surplus is cut afterwards. For "aé" the
    // string grows by 2, then shrinks by 1 before é is appended.
    out.resize(start + text.size());
    char* end = out.data() + start;
    size_t i = 0;
    for (; i < text.size() && text[i] < 0x80; ++i) *end++ = static_cast<char>(text[i]);
    out.resize(static_cast<size_t>(end - out.data()));

    bool exact = true;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(static_cast<char>(text[i++]));
            continue;
        }
        const char32_t cp = NextCodePoint(text, i);
        // One unpaired surrogate makes the result false for good, though conversion continues with
        // U+FFFD in its place.
        exact = exact && !IsSurrogate(cp);
        AppendCodePoint(out, IsSurrogate(cp) ? U'\uFFFD' : cp);
    }
    return exact;
}

size_t CodePointCount(std::u16string_view text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) NextCodePoint(text, i);
    return count;
}
