#include "ui/RankSort.h"

#include "ui/Parallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>

namespace {
// One pass per 16 bits of the highest rank; a pass whose digit every rank
// shares moves nothing and is left out.
void RadixSort(std::vector<int32_t>& rows, std::vector<uint32_t>& ranks)
{
    // Files are often in the order of their ids already.
    if (std::is_sorted(ranks.begin(), ranks.end())) return;
    const uint32_t highest = *std::max_element(ranks.begin(), ranks.end());
    // Digits as narrow as the passes allow: their counts stay in the cache.
    const auto bits = static_cast<unsigned>(std::bit_width(highest));
    constexpr unsigned kMaxDigitBits = 16;
    const unsigned passes = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
    const unsigned digitBits = (bits + passes - 1) / passes;
    const uint32_t digitMask = (uint32_t{1} << digitBits) - 1;

    const size_t count = rows.size(), parts = ThreadsFor(count);
    // Not value-initialized: every pass writes them all, on every core.
    const std::unique_ptr<int32_t[]> rowsSpare(new int32_t[count]);
    const std::unique_ptr<uint32_t[]> ranksSpare(passes > 1 ? new uint32_t[count] : nullptr);
    int32_t *rowsIn = rows.data(), *rowsOut = rowsSpare.get();
    uint32_t *ranksIn = ranks.data(), *ranksOut = ranksSpare.get();
    // counts[part][digit]: first how many rows of the part have the digit,
    // then where the first of them goes. Parts go in order within a digit,
    // which keeps the sort stable.
    std::vector<std::vector<size_t>> counts(parts, std::vector<size_t>(size_t{digitMask} + 1));
    for (unsigned pass = 0; pass < passes; ++pass) {
        const unsigned shift = pass * digitBits;
        const bool moveRanks = pass + 1 < passes;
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
    if (rowsIn != rows.data()) {
        InParts(count, parts,
                [&](size_t, size_t from, size_t to) { std::copy(rowsIn + from, rowsIn + to, rows.data() + from); });
    }
}

// Rows of a range this short are sorted by insertion, with no counts to clear.
constexpr size_t kInsertionRows = 64;
// Ranges of at most this many rows are sorted digit after digit within a
// core's cache: their rows and ranks twice, in and out, fit its 1 MiB.
constexpr size_t kCachedRows = size_t{1} << 15;
constexpr unsigned kDigitBits = 11;

// Rows [from, to), ordered by the ranks' bits from `low` up; whether they
// are in the spare arrays or in the caller's.
struct Range {
    size_t from = 0, to = 0;
    unsigned low = 0;
    bool inSpare = false;
    size_t size() const { return to - from; }
};

// A stable sort of rows by 64-bit ranks, most significant digit first: a
// pass over all rows cuts them into ranges by their highest digit, and the
// ranges that fit a core's cache are sorted there, each on one core, least
// significant digit first; those still too long are cut again. Where the
// ranks share their high digits (plates alike in their first places), no
// pass is spent on them.
class WideRankSort {
public:
    WideRankSort(std::vector<int32_t>& rows, std::vector<uint64_t>& ranks)
        : rowsAt_{rows.data(), nullptr},
          ranksAt_{ranks.data(), nullptr},
          count_(rows.size()),
          threads_(ThreadsFor(count_)),
          rowsSpare_(new int32_t[count_]),
          ranksSpare_(new uint64_t[count_])
    {
        rowsAt_[1] = rowsSpare_.get();
        ranksAt_[1] = ranksSpare_.get();
    }

    void Sort()
    {
        std::vector<uint64_t> bitsOf(threads_);
        InParts(count_, threads_, [&](size_t part, size_t from, size_t to) {
            uint64_t bits = 0;
            for (size_t i = from; i < to; ++i) bits |= ranksAt_[0][i];
            bitsOf[part] = bits;
        });
        const uint64_t bits = std::accumulate(bitsOf.begin(), bitsOf.end(), uint64_t{0}, std::bit_or<>());
        // Ranges longer than this are cut by every core at once.
        const size_t sharedRows = std::max(kCachedRows, count_ / (4 * threads_));
        const Range all{0, count_, static_cast<unsigned>(std::bit_width(bits)), false};
        std::vector<Range> shared, own;
        (all.size() > sharedRows ? shared : own).push_back(all);
        while (!shared.empty()) {
            const Range range = shared.back();
            shared.pop_back();
            for (const Range& cut : CutInParallel(range))
                (cut.size() > sharedRows && cut.low > 0 ? shared : own).push_back(cut);
        }
        // The longest first, so that no core is left with one at the end.
        std::sort(own.begin(), own.end(), [](const Range& a, const Range& b) { return a.size() > b.size(); });
        std::atomic<size_t> next = 0;
        InParts(threads_, threads_, [&](size_t, size_t, size_t) {
            std::vector<int32_t> rows(kCachedRows);
            std::vector<uint64_t> ranks(kCachedRows);
            std::vector<Range> pending;
            for (size_t taken; (taken = next.fetch_add(1)) < own.size();) {
                pending.push_back(own[taken]);
                while (!pending.empty()) {
                    const Range range = pending.back();
                    pending.pop_back();
                    if (range.size() <= kCachedRows || range.low == 0)
                        SortInCache(range, rows.data(), ranks.data());
                    else
                        Cut(range, pending);
                }
            }
        });
    }

private:
    unsigned DigitBitsOf(const Range& range) const { return std::min(kDigitBits, range.low); }
    size_t DigitOf(const Range& range, size_t i) const
    {
        const unsigned bits = DigitBitsOf(range);
        return (ranksAt_[range.inSpare][i] >> (range.low - bits)) & ((size_t{1} << bits) - 1);
    }

    // Cuts `range` by its highest digit, with every core; returns the ranges.
    std::vector<Range> CutInParallel(const Range& range)
    {
        const size_t digits = size_t{1} << DigitBitsOf(range);
        std::vector<std::vector<size_t>> counts(threads_, std::vector<size_t>(digits));
        const auto partFrom = [&](size_t part) { return range.from + range.size() * part / threads_; };
        InParts(threads_, threads_, [&](size_t part, size_t, size_t) {
            for (size_t i = partFrom(part); i < partFrom(part + 1); ++i) ++counts[part][DigitOf(range, i)];
        });
        // Parts go in order within a digit, which keeps the sort stable.
        std::vector<Range> cuts;
        size_t place = range.from;
        for (size_t digit = 0; digit < digits; ++digit) {
            const size_t first = place;
            for (std::vector<size_t>& partCounts : counts) place += std::exchange(partCounts[digit], place);
            if (place > first) cuts.push_back(Range{first, place, range.low - DigitBitsOf(range), !range.inSpare});
        }
        if (cuts.size() == 1) return {Range{range.from, range.to, cuts.front().low, range.inSpare}};
        InParts(threads_, threads_, [&](size_t part, size_t, size_t) {
            Scatter(range, partFrom(part), partFrom(part + 1), counts[part].data());
        });
        return cuts;
    }

    // Cuts `range` by its highest digit on this core, adding the ranges to
    // `cuts`.
    void Cut(const Range& range, std::vector<Range>& cuts)
    {
        const size_t digits = size_t{1} << DigitBitsOf(range);
        std::vector<size_t> next(digits);
        for (size_t i = range.from; i < range.to; ++i) ++next[DigitOf(range, i)];
        const unsigned low = range.low - DigitBitsOf(range);
        size_t place = range.from;
        size_t ranges = 0;
        for (size_t digit = 0; digit < digits; ++digit) {
            const size_t first = place;
            place += std::exchange(next[digit], place);
            ranges += place > first;
        }
        if (ranges == 1) {
            cuts.push_back(Range{range.from, range.to, low, range.inSpare});
            return;
        }
        Scatter(range, range.from, range.to, next.data());
        // Each digit's range now ends where the next one's begins.
        for (size_t digit = 0, first = range.from; digit < digits; first = next[digit++])
            if (next[digit] > first) cuts.push_back(Range{first, next[digit], low, !range.inSpare});
    }

    // Moves rows [from, to) of `range` to the other arrays, each to the
    // next place of its digit.
    void Scatter(const Range& range, size_t from, size_t to, size_t* next) const
    {
        const int32_t* rowsIn = rowsAt_[range.inSpare];
        const uint64_t* ranksIn = ranksAt_[range.inSpare];
        int32_t* rowsOut = rowsAt_[!range.inSpare];
        uint64_t* ranksOut = ranksAt_[!range.inSpare];
        for (size_t i = from; i < to; ++i) {
            const size_t at = next[DigitOf(range, i)]++;
            rowsOut[at] = rowsIn[i];
            ranksOut[at] = ranksIn[i];
        }
    }

    // Sorts a short range by its bits below `low` into the caller's arrays,
    // through `rows` and `ranks`, room for kCachedRows each.
    void SortInCache(const Range& range, int32_t* rows, uint64_t* ranks) const
    {
        const size_t size = range.size();
        int32_t* rowsIn = rowsAt_[range.inSpare] + range.from;
        uint64_t* ranksIn = ranksAt_[range.inSpare] + range.from;
        int32_t* const rowsHome = rowsAt_[0] + range.from;
        uint64_t* const ranksHome = ranksAt_[0] + range.from;
        const uint64_t below = range.low >= 64 ? ~uint64_t{0} : (uint64_t{1} << range.low) - 1;
        if (size <= kInsertionRows && range.low > 0) {
            // Stable: a row passes only those of higher ranks.
            std::copy(rowsIn, rowsIn + size, rows);
            std::copy(ranksIn, ranksIn + size, ranks);
            for (size_t i = 1; i < size; ++i) {
                const int32_t row = rows[i];
                const uint64_t rank = ranks[i];
                size_t j = i;
                for (; j > 0 && (ranks[j - 1] & below) > (rank & below); --j) {
                    rows[j] = rows[j - 1];
                    ranks[j] = ranks[j - 1];
                }
                rows[j] = row;
                ranks[j] = rank;
            }
            std::copy(rows, rows + size, rowsHome);
            std::copy(ranks, ranks + size, ranksHome);
            return;
        }
        uint64_t any = 0, all = ~uint64_t{0};
        for (size_t i = 0; i < size; ++i) {
            any |= ranksIn[i];
            all &= ranksIn[i];
        }
        const uint64_t differing = (any ^ all) & below;
        if (differing != 0) {
            const auto lowest = static_cast<unsigned>(std::countr_zero(differing));
            const auto span = static_cast<unsigned>(std::bit_width(differing)) - lowest;
            const unsigned passes = (span + kDigitBits - 1) / kDigitBits;
            const unsigned digitBits = (span + passes - 1) / passes;
            const uint64_t mask = (uint64_t{1} << digitBits) - 1;
            std::array<uint32_t, size_t{1} << kDigitBits> next;
            int32_t* rowsOut = rows;
            uint64_t* ranksOut = ranks;
            for (unsigned pass = 0; pass < passes; ++pass) {
                const unsigned shift = lowest + pass * digitBits;
                std::fill(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(mask + 1), 0);
                for (size_t i = 0; i < size; ++i) ++next[(ranksIn[i] >> shift) & mask];
                uint32_t place = 0;
                for (size_t digit = 0; digit <= mask; ++digit) place += std::exchange(next[digit], place);
                for (size_t i = 0; i < size; ++i) {
                    const uint32_t at = next[(ranksIn[i] >> shift) & mask]++;
                    rowsOut[at] = rowsIn[i];
                    ranksOut[at] = ranksIn[i];
                }
                std::swap(rowsIn, rowsOut);
                std::swap(ranksIn, ranksOut);
            }
        }
        if (rowsIn != rowsHome) {
            std::copy(rowsIn, rowsIn + size, rowsHome);
            std::copy(ranksIn, ranksIn + size, ranksHome);
        }
    }

    int32_t* rowsAt_[2];  // the caller's arrays, then the spare ones
    uint64_t* ranksAt_[2];
    const size_t count_;
    const size_t threads_;
    const std::unique_ptr<int32_t[]> rowsSpare_;
    const std::unique_ptr<uint64_t[]> ranksSpare_;
};
}  // namespace

void SortByRank(std::vector<int32_t>& rows, std::vector<uint32_t>& ranks) { RadixSort(rows, ranks); }

void SortByRank(std::vector<int32_t>& rows, std::vector<uint64_t>& ranks)
{
    // Files are often in the order of their plates' ranks already.
    if (std::is_sorted(ranks.begin(), ranks.end())) return;
    WideRankSort(rows, ranks).Sort();
}
