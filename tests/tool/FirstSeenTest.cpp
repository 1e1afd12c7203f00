#include "data/KeyedHash.h"
#include "tool/FirstSeen.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct RepeatsCase {
    size_t keys;   // record p has key p % keys
    size_t limit;  // repeats handed on
};

class FirstSeenRepeats : public testing::TestWithParam<RepeatsCase> {};

// Enough records to be parted: every repeat is counted, and the first
// `limit` are paired with the first record of their key and handed on in
// list order, also when all records share one key (one part holds them all).
TEST_P(FirstSeenRepeats, PairsTheFirstRepeatsWithTheFirstInListOrderAndCountsAll)
{
    constexpr size_t kCount = 200'000;
    const auto [keys, limit] = GetParam();
    const auto keyOf = [keys = keys](size_t p) { return p % keys; };
    std::vector<std::pair<uint32_t, uint32_t>> repeats;
    const size_t counted = ForEachRepeat(
        kCount, [&](size_t, size_t p) { return KeyedHash::OfInt(keyOf(p)); },
        [&](size_t p, uint32_t earlier) { return keyOf(p) == keyOf(earlier); }, limit,
        [&](uint32_t first, uint32_t later) { repeats.emplace_back(first, later); });
    EXPECT_EQ(counted, kCount - keys);
    ASSERT_EQ(repeats.size(), std::min(limit, kCount - keys));
    for (size_t i = 0; i < repeats.size(); ++i) {
        EXPECT_EQ(repeats[i].second, keys + i);
        EXPECT_EQ(repeats[i].first, keyOf(keys + i));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstSeenRepeats,
                         testing::Values(RepeatsCase{70'000, SIZE_MAX}, RepeatsCase{70'000, 20}, RepeatsCase{1, 20},
                                         RepeatsCase{3, 0}, RepeatsCase{200'000, 20}));

}  // namespace
