/*
 * Makes one pass over the text for two keyed sums, then joins their upper halves.
 */
#include "data/ShortTextHash.h"

#include "data/KeyedHash.h"

#include <array>
#include <cstddef>

namespace {

constexpr size_t kChunks = 16;

// Two independent sets of keys, the length's first.
struct Keys {
    std::array<uint64_t, kChunks + 1> high, low;
};

const Keys& TheKeys()
{
    static const Keys keys = [] {
        Keys k{};
        for (size_t i = 0; i <= kChunks; ++i) {
            k.high[i] = KeyedHash::OfInt(2 * i);
            k.low[i] = KeyedHash::OfInt(2 * i + 1);
        }
        return k;
    }();
    return keys;
}

}  // namespace

uint64_t ShortTextHash(std::u16string_view text)
{
    const size_t units = text.size();
    // At 32 units the chunks use keys 1 to 16, the last there is.
    if (units > 2 * kChunks) return KeyedHash::OfBytes(text.data(), units * sizeof(char16_t));
    const Keys& keys = TheKeys();
    // Without the length, "a" and "a" followed by U+0000 would give equal chunks and so collide.
    uint64_t high = keys.high[0] * units;
    uint64_t low = keys.low[0] * units;
    for (size_t i = 0; i < units; i += 2) {
        // A missing last unit counts as zero: "abc" gives 0x00620061, then 0x00000063.
        const uint64_t chunk = uint64_t{text[i]} | (i + 1 < units ? uint64_t{text[i + 1]} << 16 : 0);
        high += keys.high[i / 2 + 1] * chunk;
        low += keys.low[i / 2 + 1] * chunk;
    }
    return (high & 0xFFFF'FFFF'0000'0000ull) | (low >> 32);
}
