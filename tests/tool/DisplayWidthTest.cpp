#include "tool/DisplayWidth.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayWidth, CountsTheColumnsATerminalGives)
{
    struct Case {
        std::u16string_view text;
        size_t width;
    };
    // clang-format off
    const Case cases[] = {
        {u"",                         0},
        {u"Octavia",                  7},
        {u"\u0160koda",               5},  // precomposed Š
        {u"S\u030Ckoda",              5},  // S and a combining caron
        {u"e\u0301\u0323",            1},  // two marks on one letter
        {u"\u5409\u5229",             4},  // 吉利
        {u"\uFF21\uFF22",             4},  // fullwidth A B
        {u"\uFF71",                   1},  // halfwidth katakana
        {u"\u1100\u1161\u11A8",       2},  // a Hangul syllable from its jamo
        {u"a\u200Bb\u200D",           2},  // zero width space and joiner
        {u"\U0001F697",               2},  // an emoji outside the BMP
        {u"\U00020000",               2},  // a CJK ideograph outside the BMP
        {u"\U000E0041",               0},  // a tag character
        {u"\u00AD",                   1},  // the soft hyphen shows
        {u"\u0007\u007F\u0085",       0},  // controls
        {u"\xD800x",                  2},  // a lone surrogate, shown as U+FFFD
        {u"\u0E01\u0E34",             1},  // Thai with a vowel mark above
        {u"\u3000",                   2},  // ideographic space
        {u"\u303F",                   1},  // the half fill space among wide ones
        {u"\u0915\u093E",             2},  // Devanagari KA and its spacing vowel sign
        {u"\u3131\u302E",             4},  // a wide spacing mark: a Hangul tone mark
        {u"\u0E81\u0ECE",             1},  // a Lao mark new in Unicode 15
        {u"\U0001FAF7",               2},  // an emoji new in Unicode 15
        {u"\U0002EBF0",               2},  // an ideograph newer than Unicode 15
        {u"\U0010FFFF",               1},  // the last code point
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(DisplayWidth(c.text), c.width);
    }
}

}  // namespace
