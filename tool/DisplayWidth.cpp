#include "tool/DisplayWidth.h"

#include "exchange/Utf8.h"

#include <utf8proc.h>

namespace {

// The Hangul vowels and final consonants join the syllable their leading
// consonant starts, as glibc's wcwidth and the terminals count them;
// utf8proc gives them a column each.
bool IsJoiningJamo(char32_t cp) { return (cp >= 0x1160 && cp <= 0x11FF) || (cp >= 0xD7B0 && cp <= 0xD7FF); }

// The only East Asian wide spacing marks: the Hangul tone marks and the
// Vietnamese reading marks of Unicode 15.
bool IsWideSpacingMark(char32_t cp) { return (cp >= 0x302E && cp <= 0x302F) || (cp >= 0x16FF0 && cp <= 0x16FF1); }

// Unicode reserves these blocks' unassigned code points as wide, so an
// ideograph newer than utf8proc's data still takes two columns.
bool IsReservedWide(char32_t cp)
{
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0x20000 && cp <= 0x2FFFD) || (cp >= 0x30000 && cp <= 0x3FFFD);
}

}  // namespace

int CodePointWidth(char32_t cp)
{
    // Printable ASCII, nearly every name, needs no look-up.
    if (cp >= 0x20 && cp < 0x7F) return 1;
    // Written out as U+FFFD, which is one column wide.
    if (IsSurrogate(cp)) return 1;
    const auto codePoint = static_cast<utf8proc_int32_t>(cp);
    if (IsJoiningJamo(cp)) return 0;
    const utf8proc_category_t category = utf8proc_category(codePoint);
    // A spacing mark (the vowel signs of Indic scripts) takes columns of its
    // own, as in every terminal; utf8proc counts it as none.
    if (category == UTF8PROC_CATEGORY_MC) return IsWideSpacingMark(cp) ? 2 : 1;
    if (category == UTF8PROC_CATEGORY_CN && IsReservedWide(cp)) return 2;
    return utf8proc_charwidth(codePoint);
}

size_t DisplayWidth(std::u16string_view text)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) width += static_cast<size_t>(CodePointWidth(NextCodePoint(text, i)));
    return width;
}
