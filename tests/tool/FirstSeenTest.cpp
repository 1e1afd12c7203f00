#include "data/KeyedHash.h"
#include "tool/FirstSeen.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Enough records to be parted: every repeat is still paired with the first
// record of its key and handed on in list order.
TEST(FirstSeen, PairsEveryRepeatWithTheFirstInListOrder)
{
    constexpr size_t kCount = 200'000, kKeys = 70'000;
    const auto keyOf = [](size_t p) { return p % kKeys; };
    std::vector<std::pair<uint32_t, uint32_t>> repeats;
    ForEachRepeat(
        kCount, [&](size_t, size_t p) { return KeyedHash::OfInt(keyOf(p)); },
        [&](size_t p, uint32_t earlier) { return keyOf(p) == keyOf(earlier); },
        [&](uint32_t first, uint32_t later) { repeats.emplace_back(first, later); });
    ASSERT_EQ(repeats.size(), kCount - kKeys);
    for (size_t i = 0; i < repeats.size(); ++i) {
        EXPECT_EQ(repeats[i].second, kKeys + i);
        EXPECT_EQ(repeats[i].first, keyOf(kKeys + i));
    }
}

}  // namespace
