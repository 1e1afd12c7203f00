#pragma once

#include "tool/Workers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Tells, for records handed in one at a time, the first earlier one with
// the same key: a set of positions by a keyed hash, with 8 bytes a slot.
// It grows with the keys, not with the records: records that all share a
// few keys keep it small.
class FirstSeen {
public:
    // Empties the set and makes room for `count` keys.
    void Reset(size_t count)
    {
        size_t capacity = 16;
        while (capacity / 2 < count) capacity *= 2;
        slots_.assign(capacity, 0);
        keys_ = 0;
    }

    // The position of the first record added with the key of the one at
    // `position`, whose hash is `hash`; `position` itself when it is the
    // first. `sameKey(earlier)` says whether the record at `earlier` has
    // that key.
    template <class SameKey>
    uint32_t Add(uint32_t hash, uint32_t position, const SameKey& sameKey)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint64_t slot = slots_[at];
            if (slot == 0) {
                slots_[at] = uint64_t{hash} << 32 | (uint64_t{position} + 1);
                if (++keys_ > slots_.size() / 2) Grow();
                return position;
            }
            const auto earlier = static_cast<uint32_t>(slot - 1);
            if (slot >> 32 == hash && sameKey(earlier)) return earlier;
        }
    }

private:
    void Grow()
    {
        std::vector<uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const uint64_t slot : old) {
            if (slot == 0) continue;
            size_t at = (slot >> 32) & mask;
            while (slots_[at] != 0) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    // The hash beside the position plus one; 0 is empty.
    std::vector<uint64_t> slots_;
    size_t keys_ = 0;
};

// Calls `repeat(first, later)`, in the order of `later`, for the first
// `limit` of the `count` records whose key an earlier one has, with the
// first record that has it, and returns how many such records there are in
// all. `hashOf(worker, p)` is the 64-bit keyed hash of the key of the record
// at p, called once for each record by the worker whose stretch of the list
// holds it (so a caller may look at the record on the way), and
// `sameKey(p, earlier)` whether two records share it; both are called from
// several threads at once. Linear in the records whatever their keys, and
// 8 bytes of memory a record beside what `limit` keeps: they are first
// parted by the hash's top bits, so that each part's set stays in the
// processor's cache even for ten million, and the parts are searched on
// worker threads, since a key's records all fall in one part.
template <class HashOf, class SameKey, class Repeat>
size_t ForEachRepeat(size_t count, const HashOf& hashOf, const SameKey& sameKey, size_t limit, const Repeat& repeat)
{
    // A lone record repeats none, but is still handed to hashOf: a caller
    // may be looking at each on the way.
    if (count == 0) return 0;
    constexpr size_t kPartSize = size_t{1} << 15;
    int bits = 0;
    while ((count >> bits) > kPartSize && bits < 12) ++bits;
    const size_t parts = size_t{1} << bits;
    // The upper half of the hash is all that is kept: its top bits choose
    // the part, and all of it is compared within one.
    const auto partOf = [bits](uint32_t hash) {
        return bits == 0 ? size_t{0} : static_cast<size_t>(hash >> (32 - bits));
    };
    const size_t workers = WorkersFor(count);

    // Each worker hashes and counts its own stretch of the list, and then
    // places it, from where the stretches before it end in each part: the
    // positions by part, in list order within each. The arrays are not
    // cleared first: each entry is written once, by the worker whose
    // stretch holds it, which also takes the page faults.
    const auto hashes = std::make_unique_for_overwrite<uint32_t[]>(count);
    std::vector<size_t> next(workers * parts, 0);  // by worker, then part
    OnStretches(count, [&](size_t worker, size_t begin, size_t end) {
        size_t* counts = &next[worker * parts];
        for (size_t p = begin; p < end; ++p) {
            const auto hash = static_cast<uint32_t>(hashOf(worker, p) >> 32);
            hashes[p] = hash;
            ++counts[partOf(hash)];
        }
    });
    std::vector<size_t> starts(parts + 1, 0);
    for (size_t part = 0, at = 0; part < parts; ++part) {
        starts[part] = at;
        for (size_t worker = 0; worker < workers; ++worker) at += std::exchange(next[worker * parts + part], at);
    }
    starts[parts] = count;
    // Positions only: a part's hashes are read back from `hashes` in list
    // order, which keeps a record to 8 bytes in all.
    const auto parted = std::make_unique_for_overwrite<uint32_t[]>(count);
    OnStretches(count, [&](size_t worker, size_t begin, size_t end) {
        size_t* placed = &next[worker * parts];
        for (size_t p = begin; p < end; ++p) parted[placed[partOf(hashes[p])]++] = static_cast<uint32_t>(p);
    });

    // Each worker keeps the first `limit` repeats it finds by list order,
    // and counts the rest: records that all share a key cost no more.
    using Pair = std::pair<uint32_t, uint32_t>;  // later, first
    std::vector<std::vector<Pair>> found(workers);
    std::vector<size_t> counted(workers, 0);
    OnWorkers(workers, [&](size_t worker) {
        std::vector<Pair>& kept = found[worker];
        FirstSeen seen;
        for (size_t part = worker; part < parts; part += workers) {
            // Room for as many keys as a part holds when the hashes spread;
            // a part of fewer keys than records grows no further.
            seen.Reset(std::min(starts[part + 1] - starts[part], 2 * kPartSize));
            for (size_t at = starts[part]; at < starts[part + 1]; ++at) {
                const uint32_t position = parted[at];
                const uint32_t first =
                    seen.Add(hashes[position], position, [&](uint32_t earlier) { return sameKey(position, earlier); });
                if (first == position) continue;
                ++counted[worker];
                kept.emplace_back(position, first);
                if (limit < kept.size() / 2) {
                    std::nth_element(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(limit), kept.end());
                    kept.resize(limit);
                }
            }
        }
    });
    std::vector<Pair> repeats = std::move(found.front());
    for (size_t worker = 1; worker < workers; ++worker) {
        repeats.insert(repeats.end(), found[worker].begin(), found[worker].end());
        std::vector<Pair>().swap(found[worker]);
    }
    std::sort(repeats.begin(), repeats.end());
    if (repeats.size() > limit) repeats.resize(limit);
    for (const auto& [later, first] : repeats) repeat(first, later);
    size_t total = 0;
    for (const size_t some : counted) total += some;
    return total;
}
