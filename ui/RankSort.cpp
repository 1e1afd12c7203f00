#include "ui/RankSort.h"

#include "ui/Parallel.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

namespace {
// One pass per `maxDigitBits` bits of the highest rank; a pass whose digit
// every rank shares moves nothing and is left out. `keepRanks`: the ranks
// end sorted too, else as the last pass left them.
template <class Rank>
void RadixSort(std::vector<int32_t>& rows, std::vector<Rank>& ranks, unsigned maxDigitBits, bool keepRanks)
{
    // Files are often in the order of their ids already.
    if (std::is_sorted(ranks.begin(), ranks.end())) return;
    const Rank highest = *std::max_element(ranks.begin(), ranks.end());
    // Digits as narrow as the passes allow: their counts stay in the cache.
    const auto bits = static_cast<unsigned>(std::bit_width(highest));
    const unsigned passes = (bits + maxDigitBits - 1) / maxDigitBits;
    const unsigned digitBits = (bits + passes - 1) / passes;
    const Rank digitMask = (Rank{1} << digitBits) - 1;

    const size_t count = rows.size(), parts = ThreadsFor(count);
    // Not value-initialized: every pass writes them all, on every core.
    const std::unique_ptr<int32_t[]> rowsSpare(new int32_t[count]);
    const std::unique_ptr<Rank[]> ranksSpare(passes > 1 || keepRanks ? new Rank[count] : nullptr);
    int32_t *rowsIn = rows.data(), *rowsOut = rowsSpare.get();
    Rank *ranksIn = ranks.data(), *ranksOut = ranksSpare.get();
    // counts[part][digit]: first how many rows of the part have the digit,
    // then where the first of them goes. Parts go in order within a digit,
    // which keeps the sort stable.
    std::vector<std::vector<size_t>> counts(parts, std::vector<size_t>(size_t{digitMask} + 1));
    for (unsigned pass = 0; pass < passes; ++pass) {
        const unsigned shift = pass * digitBits;
        const bool moveRanks = keepRanks || pass + 1 < passes;
        InParts(count, parts, [&](size_t part, size_t from, size_t to) {
            std::vector<size_t>& digits = counts[part];
            std::fill(digits.begin(), digits.end(), 0);
            for (size_t i = from; i < to; ++i) ++digits[(ranksIn[i] >> shift) & digitMask];
        });
        size_t place = 0;
        bool shared = false;
        for (size_t digit = 0; digit <= digitMask; ++digit) {
            const size_t first = place;
            for (std::vector<size_t>& digits : counts) place += std::exchange(digits[digit], place);
            shared = shared || place - first == count;
        }
        if (shared) continue;
        InParts(count, parts, [&](size_t part, size_t from, size_t to) {
            size_t* const next = counts[part].data();
            for (size_t i = from; i < to; ++i) {
                const size_t at = next[(ranksIn[i] >> shift) & digitMask]++;
                rowsOut[at] = rowsIn[i];
                if (moveRanks) ranksOut[at] = ranksIn[i];
            }
        });
        std::swap(rowsIn, rowsOut);
        if (moveRanks) std::swap(ranksIn, ranksOut);
    }
    if (rowsIn != rows.data() || (keepRanks && ranksIn != ranks.data())) {
        InParts(count, parts, [&](size_t, size_t from, size_t to) {
            if (rowsIn != rows.data()) std::copy(rowsIn + from, rowsIn + to, rows.data() + from);
            if (keepRanks && ranksIn != ranks.data()) std::copy(ranksIn + from, ranksIn + to, ranks.data() + from);
        });
    }
}
}  // namespace

void SortByRank(std::vector<int32_t>& rows, std::vector<uint32_t>& ranks) { RadixSort(rows, ranks, 16, false); }

void SortByRank(std::vector<int32_t>& rows, std::vector<uint64_t>& ranks)
{
    // Wide ranks take several passes whatever the digits: narrower ones
    // scatter each pass to fewer places at once, which the cache keeps up
    // with.
    RadixSort(rows, ranks, 11, true);
}
