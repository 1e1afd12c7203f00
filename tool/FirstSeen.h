#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Tells, for records handed in one at a time, the first earlier one with
// the same key: a set of positions by a keyed hash, in linear time over
// all records whatever their keys, with 8 bytes a slot and no allocation
// after the first.
class FirstSeen {
public:
    // Room for `count` records.
    explicit FirstSeen(size_t count)
    {
        size_t capacity = 16;
        while (capacity / 2 < count) capacity *= 2;
        slots_.assign(capacity, 0);
    }

    // The position of the first record added with the key of the one at
    // `position`, whose hash is `hash`; `position` itself when it is the
    // first. `SameKey(earlier)` says whether the record at `earlier` has
    // that key.
    // Asks for the slot of `hash` to be fetched into the cache: called a
    // few records ahead, the look-ups in a large set wait for no memory.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[static_cast<size_t>(hash) & (slots_.size() - 1)]); }

    template <class SameKey>
    uint32_t Add(uint64_t hash, uint32_t position, const SameKey& sameKey)
    {
        const uint64_t tag = hash >> 32;
        const size_t mask = slots_.size() - 1;
        for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
            const uint64_t slot = slots_[at];
            if (slot == 0) {
                slots_[at] = tag << 32 | (uint64_t{position} + 1);
                return position;
            }
            const auto earlier = static_cast<uint32_t>(slot - 1);
            if (slot >> 32 == tag && sameKey(earlier)) return earlier;
        }
    }

private:
    // The hash's upper half beside the position plus one; 0 is empty.
    std::vector<uint64_t> slots_;
};
