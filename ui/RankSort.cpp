#include "ui/RankSort.h"

#include "ui/Parallel.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
// One pass per 16 bits of the highest rank; a pass whose digit every rank
// shares moves nothing and is left out.
template <class Rank>
void RadixSort(std::vector<int32_t>& rows, std::vector<Rank>& ranks, bool keepRanks)
{
    // Files are often in the order of their ids already.
    if (std::is_sorted(ranks.begin(), ranks.end())) return;
    const Rank highest = *std::max_element(ranks.begin(), ranks.end());
    // Digits as narrow as the passes allow: their counts stay in the cache.
    const auto bits = static_cast<unsigned>(std::bit_width(highest));
    const unsigned passes = (bits + 15) / 16;
    const unsigned digitBits = (bits + passes - 1) / passes;
    const Rank digitMask = (Rank{1} << digitBits) - 1;

    const size_t parts = ThreadsFor(rows.size());
    std::vector<int32_t> rowsOut(rows.size());
    std::vector<Rank> ranksOut(passes > 1 || keepRanks ? ranks.size() : 0);
    // counts[part][digit]: first how many rows of the part have the digit,
    // then where the first of them goes. Parts go in order within a digit,
    // which keeps the sort stable.
    std::vector<std::vector<size_t>> counts(parts, std::vector<size_t>(size_t{digitMask} + 1));
    for (unsigned pass = 0; pass < passes; ++pass) {
        const unsigned shift = pass * digitBits;
        const bool moveRanks = keepRanks || pass + 1 < passes;
        InParts(rows.size(), parts, [&](size_t part, size_t from, size_t to) {
            std::vector<size_t>& count = counts[part];
            std::fill(count.begin(), count.end(), 0);
            for (size_t i = from; i < to; ++i) ++count[(ranks[i] >> shift) & digitMask];
        });
        size_t place = 0;
        bool shared = false;
        for (size_t digit = 0; digit <= digitMask; ++digit) {
            const size_t first = place;
            for (std::vector<size_t>& count : counts) place += std::exchange(count[digit], place);
            shared = shared || place - first == rows.size();
        }
        if (shared) continue;
        InParts(rows.size(), parts, [&](size_t part, size_t from, size_t to) {
            std::vector<size_t>& next = counts[part];
            for (size_t i = from; i < to; ++i) {
                const size_t at = next[(ranks[i] >> shift) & digitMask]++;
                rowsOut[at] = rows[i];
                if (moveRanks) ranksOut[at] = ranks[i];
            }
        });
        rows.swap(rowsOut);
        if (moveRanks) ranks.swap(ranksOut);
    }
}
}  // namespace

void SortByRank(std::vector<int32_t>& rows, std::vector<uint32_t>& ranks) { RadixSort(rows, ranks, false); }

void SortByRank(std::vector<int32_t>& rows, std::vector<uint64_t>& ranks) { RadixSort(rows, ranks, true); }
