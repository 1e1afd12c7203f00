#pragma once

#include <cstdint>
#include <vector>

// Reorders `rows` by `ranks`, one per row at the same position, smallest
// first; rows of equal rank keep their order. A stable radix sort, O(n) a
// pass and one pass per 16 bits of the highest rank, on every core: far
// quicker than comparing when the ranks are small numbers. `ranks` is used
// up.
void SortByRank(std::vector<int32_t>& rows, std::vector<uint32_t>& ranks);

// The same on ranks of up to 64 bits, which end in the order of `rows`:
// the caller may go on to look at neighbours' ranks.
void SortByRank(std::vector<int32_t>& rows, std::vector<uint64_t>& ranks);
