/*
 * Checks the hash on fixed texts: unequal ones must differ pairwise, and equal contents must
 * agree.
 */
#include "data/ShortTextHash.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// The length counts, and so does each unit, in the short form and beyond.
TEST(ShortTextHash, TellsApartTextsThatDifferInLengthOrInOneUnit)
{
    // Explicit lengths keep the NUL units; a plain u"A\0" would end at the NUL and equal u"A". The
    // last text has 33 units.
    const std::u16string_view texts[] = {u"",     std::u16string_view(u"\0", 1),
                                         u"A",    std::u16string_view(u"A\0", 2),
                                         u"AB 1", u"AB 2",
                                         u"BA 1", std::u16string_view(u"0123456789abcdef0123456789abcdef!")};
    for (size_t i = 0; i < std::size(texts); ++i)
        for (size_t j = i + 1; j < std::size(texts); ++j)
            EXPECT_NE(ShortTextHash(texts[i]), ShortTextHash(texts[j])) << i << " " << j;
    // Equal units held in different storage must hash alike.
    EXPECT_EQ(ShortTextHash(u"AB 123"), ShortTextHash(std::u16string(u"AB 123")));
}

}  // namespace
