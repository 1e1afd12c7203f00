#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "KeyedHash.h"

// Turns the ids stored in a file into positions in the list of records of
// that kind. The valid ids are 0 to counter-1, but a table of `counter`
// entries is never made: a hostile file may claim two billion. Built once
// every record of the kind has been read (the format puts all of them
// before the first reference to them), it takes memory in proportion to
// the records and answers every look-up in constant time, whatever the ids:
//  - ids equal to their positions (every file we write): no table at all;
//  - ids not far beyond the record count: a direct table;
//  - ids spread further (only files we did not write): a hash table whose
//    hash is keyed per process, so no file can make its ids collide.
class IdTable {
public:
    explicit IdTable(int32_t counter) : counter_(counter) {}

    bool Contains(int32_t id) const { return id >= 0 && id < counter_; }

    // `records` is the owning list, each id satisfying Contains. Where two
    // records share an id, the later one wins.
    template <class Records>
    void Build(const Records& records)
    {
        const size_t count = records.size();
        bool identity = true;
        int32_t highest = -1;
        for (size_t p = 0; p < count; ++p) {
            const int32_t id = records[p]->id;
            identity = identity && static_cast<size_t>(id) == p;
            highest = std::max(highest, id);
        }
        count_ = static_cast<uint32_t>(count);
        if (identity) return;
        kind_ = static_cast<size_t>(highest) < 2 * count + kSlack ? Kind::Direct : Kind::Hashed;
        if (kind_ == Kind::Direct) {
            direct_.assign(static_cast<size_t>(highest) + 1, kAbsent);
            for (size_t p = 0; p < count; ++p) direct_[static_cast<size_t>(records[p]->id)] = static_cast<uint32_t>(p);
            return;
        }
        size_t capacity = 16;
        while (capacity < count + count / 3) capacity *= 2;
        slots_.assign(capacity, Slot{0, kAbsent});
        mask_ = capacity - 1;
        for (size_t p = 0; p < count; ++p) Claim(records[p]->id).position = static_cast<uint32_t>(p);
    }

    // The position of the last record with this id, if any has it.
    std::optional<uint32_t> Find(int32_t id) const
    {
        if (!Contains(id)) return std::nullopt;
        uint32_t position = kAbsent;
        switch (kind_) {
            case Kind::Identity:
                position = static_cast<uint32_t>(id) < count_ ? static_cast<uint32_t>(id) : kAbsent;
                break;
            case Kind::Direct:
                position = static_cast<size_t>(id) < direct_.size() ? direct_[static_cast<size_t>(id)] : kAbsent;
                break;
            case Kind::Hashed:
                for (size_t at = KeyedHash::OfInt(static_cast<uint32_t>(id)) & mask_;; at = (at + 1) & mask_) {
                    if (slots_[at].position == kAbsent || slots_[at].id == id) {
                        position = slots_[at].position;
                        break;
                    }
                }
                break;
        }
        if (position == kAbsent) return std::nullopt;
        return position;
    }

private:
    static constexpr size_t kSlack = 1024;
    static constexpr uint32_t kAbsent = UINT32_MAX;
    enum class Kind { Identity, Direct, Hashed };
    struct Slot {
        int32_t id;
        uint32_t position;
    };

    // The slot holding `id`, claimed if it is new.
    Slot& Claim(int32_t id)
    {
        size_t at = KeyedHash::OfInt(static_cast<uint32_t>(id)) & mask_;
        while (slots_[at].position != kAbsent && slots_[at].id != id) at = (at + 1) & mask_;
        slots_[at].id = id;
        return slots_[at];
    }

    int32_t counter_;
    uint32_t count_ = 0;
    Kind kind_ = Kind::Identity;
    std::vector<uint32_t> direct_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};
