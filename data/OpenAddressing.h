#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Empties slot `hole` of a linear-probing table whose slots hold a pointer
// (null: empty) and its hash (0 when empty), and moves the entries after it
// back, so that every probe sequence stays unbroken without tombstones.
template <class Entry>
void EraseSlot(std::vector<Entry*>& entries, std::vector<uint32_t>& hashes, size_t hole) noexcept
{
    const size_t mask = entries.size() - 1;
    for (size_t next = (hole + 1) & mask; entries[next] != nullptr; next = (next + 1) & mask) {
        const size_t home = hashes[next] & mask;
        // Move `next` into the hole unless its home lies cyclically in (hole, next].
        const bool homeBetween = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeBetween) continue;
        entries[hole] = entries[next];
        hashes[hole] = hashes[next];
        hole = next;
    }
    entries[hole] = nullptr;
    hashes[hole] = 0;
}
