#include "data/KeyedHash.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <vector>

namespace {

// The published SipHash-1-3 vectors: key 00 01 .. 0f, and for each length n
// the message 00 01 .. n-1. Lengths 0 to 24 take every tail length, a whole
// block with no tail and blocks after the first.
TEST(KeyedHash, SipHash13GivesThePublishedVectors)
{
    const uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    const uint64_t expected[] = {
        0xabac0158050fc4dcull,  // 0
        0xc9f49bf37d57ca93ull,  // 1
        0x82cb9b024dc7d44dull,  // 2
        0x8bf80ab8e7ddf7fbull,  // 3
        0xcf75576088d38328ull,  // 4
        0xdef9d52f49533b67ull,  // 5
        0xc50d2b50c59f22a7ull,  // 6
        0xd3927d989bb11140ull,  // 7
        0x369095118d299a8eull,  // 8
        0x25a48eb36c063de4ull,  // 9
        0x79de85ee92ff097full,  // 10
        0x70c118c1f94dc352ull,  // 11
        0x78a384b157b4d9a2ull,  // 12
        0x306f760c1229ffa7ull,  // 13
        0x605aa111c0f95d34ull,  // 14
        0xd320d86d2a519956ull,  // 15
        0xcc4fdd1a7d908b66ull,  // 16
        0x9cf2689063dbd80cull,  // 17
        0x8ffc389cb473e63eull,  // 18
        0xf21f9de58d297d1cull,  // 19
        0xc0dc2f46a6cce040ull,  // 20
        0xb992abfe2b45f844ull,  // 21
        0x7ffe7b9ba320872eull,  // 22
        0x525a0e7fdae6c123ull,  // 23
        0xf464aeb267349c8cull,  // 24
    };
    std::vector<uint8_t> message(std::size(expected));
    std::iota(message.begin(), message.end(), uint8_t{0});
    for (size_t length = 0; length < std::size(expected); ++length)
        EXPECT_EQ(KeyedHash::SipHash13(k0, k1, message.data(), length), expected[length]) << "length " << length;
}

}  // namespace
