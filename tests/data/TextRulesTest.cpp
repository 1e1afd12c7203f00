/*
 * Table tests for trimming text and for turning its leading number into an int32_t.
 */
#include "data/TextRules.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRules, TrimRemovesWhiteSpaceAtBothEndsOnly)
{
    const struct {
        Text input;
        Text trimmed;
    } cases[] = {
        {u"", u""},
        {u" \t\r\n\v\f", u""},
        {u"  Audi  ", u"Audi"},
        {u"\u00A0\u3000Skoda\u2003\u205F", u"Skoda"},
        {u"\u0085Land Rover\u2028", u"Land Rover"},
        {u"a \t b", u"a \t b"},
        {u"\u200BZero\u200B", u"\u200BZero\u200B"},  // zero width space is not white space
        {u"\uFEFFx", u"\uFEFFx"},
    };
    // The failure label narrows each code unit to a char, so text beyond ASCII prints garbled; the
    // comparison itself is unaffected.
    for (const auto& c : cases) EXPECT_EQ(Trim(c.input), c.trimmed) << std::string(c.input.begin(), c.input.end());
}

TEST(TextRules, NumberConversionReadsSignAndDigitsAndSaturates)
{
    // Digits must follow the sign directly, and reading stops at the first other character:
    // "12ab3" gives 12, "- 2" gives 0. The minimum is written -2147483647 - 1 because 2147483648
    // does not fit an int32_t before the minus applies.
    const struct {
        Text input;
        int32_t value;
    } cases[] = {
        {u"4", 4},
        {u"+7", 7},
        {u"-2", -2},
        {u"4 doors", 4},
        {u"12ab3", 12},
        {u"doors", 0},
        {u"- 2", 0},
        {u"+-2", 0},
        {u"-", 0},
        {u"0007", 7},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-2147483649", -2147483647 - 1},
        {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1},
        {u"123456789012345678901234567890", 2147483647},
        {u"\uFF14", 0},  // full-width digits are not decimal digits here
    };
    for (const auto& c : cases) EXPECT_EQ(ToInt32(c.input), c.value) << std::string(c.input.begin(), c.input.end());
}

}  // namespace
