#pragma once

#include <cstddef>
#include <cstdint>

// Empties slot `hole` of a linear-probing table of `size` slots (a power
// of two) and moves the entries after it back, so that every probe
// sequence stays unbroken without tombstones. The table is reached through
// its caller's accessors, whatever its layout: `isEmpty(i)`, `hashOf(i)`
// (the hash whose low bits chose the entry's home slot), `move(from, to)`
// and `clear(i)`.
template <class IsEmpty, class HashOf, class Move, class Clear>
void EraseSlot(size_t size, size_t hole, const IsEmpty& isEmpty, const HashOf& hashOf, const Move& move,
               const Clear& clear) noexcept
{
    const size_t mask = size - 1;
    for (size_t next = (hole + 1) & mask; !isEmpty(next); next = (next + 1) & mask) {
        const size_t home = hashOf(next) & mask;
        // Move `next` into the hole unless its home lies cyclically in (hole, next].
        const bool homeBetween = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeBetween) continue;
        move(next, hole);
        hole = next;
    }
    clear(hole);
}
