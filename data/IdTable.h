#pragma once

#include "data/KeyedHash.h"
#include "data/Records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

// Turns the ids stored in a file into positions in the owning list of
// records of that kind. The valid ids are 0 to counter-1, but a table of
// `counter` entries is never made: a hostile file may claim two billion.
// Built once every record of the kind has been read (the format puts all of
// them before the first reference to them), it takes memory in proportion
// to the records and answers every look-up in constant time, whatever the
// ids:
//  - ids equal to their positions (every file we write): no table at all;
//  - ids not far beyond the record count: a direct table;
//  - ids spread further (only files we did not write): a hash table of
//    positions, keyed per process so that no file can make its ids collide,
//    that reads the ids from the records themselves, or, for a kind whose
//    smallest record on disk leaves room for them (IdSlots::WithIds), keeps
//    each id beside its position and so saves a look into the records.
enum class IdSlots { PositionsOnly, WithIds };

template <class Record, IdSlots kSlots = IdSlots::PositionsOnly>
class IdTable {
public:
    explicit IdTable(int32_t counter) : counter_(counter) {}

    bool Contains(int32_t id) const { return id >= 0 && id < counter_; }

    // `records` (each id satisfying Contains) must stay as they are while
    // the table is used. Where two records share an id, the later one wins.
    void Build(const std::vector<Owned<Record>>& records)
    {
        records_ = &records;
        const size_t count = records.size();
        bool identity = true;
        int32_t highest = -1;
        for (size_t p = 0; p < count; ++p) {
            const int32_t id = records[p]->id;
            identity = identity && static_cast<size_t>(id) == p;
            highest = std::max(highest, id);
        }
        if (identity) return;
        if (static_cast<size_t>(highest) < 2 * count + kSlack) {
            kind_ = Kind::Direct;
            direct_.assign(static_cast<size_t>(highest) + 1, kAbsent);
            for (size_t p = 0; p < count; ++p) direct_[static_cast<size_t>(records[p]->id)] = static_cast<uint32_t>(p);
            return;
        }
        kind_ = Kind::Hashed;
        slots_.assign(count + count / 2 + 1, kEmpty);
        for (size_t p = 0; p < count; ++p) {
            const int32_t id = records[p]->id;
            Slot& slot = slots_[SlotOf(id)];
            if constexpr (kKeepIds)
                slot = Slot{id, static_cast<uint32_t>(p)};
            else
                slot = static_cast<uint32_t>(p);
        }
    }

    // The position of the last record with this id, if any has it.
    std::optional<uint32_t> Find(int32_t id) const
    {
        if (!Contains(id)) return std::nullopt;
        uint32_t position = kAbsent;
        switch (kind_) {
            case Kind::Identity:
                if (static_cast<size_t>(id) < records_->size()) position = static_cast<uint32_t>(id);
                break;
            case Kind::Direct:
                if (static_cast<size_t>(id) < direct_.size()) position = direct_[static_cast<size_t>(id)];
                break;
            case Kind::Hashed:
                position = PositionIn(slots_[SlotOf(id)]);
                break;
        }
        if (position == kAbsent) return std::nullopt;
        return position;
    }

private:
    static constexpr size_t kSlack = 1024;
    static constexpr uint32_t kAbsent = UINT32_MAX;
    enum class Kind { Identity, Direct, Hashed };
    static constexpr bool kKeepIds = kSlots == IdSlots::WithIds;
    struct IdAndPosition {
        int32_t id = 0;
        uint32_t position = kAbsent;
    };
    using Slot = std::conditional_t<kKeepIds, IdAndPosition, uint32_t>;
    static constexpr Slot kEmpty = [] {
        if constexpr (kKeepIds)
            return IdAndPosition{};
        else
            return kAbsent;
    }();

    static uint32_t PositionIn(const Slot& slot)
    {
        if constexpr (kKeepIds)
            return slot.position;
        else
            return slot;
    }
    int32_t IdIn(const Slot& slot) const
    {
        if constexpr (kKeepIds)
            return slot.id;
        else
            return (*records_)[slot]->id;
    }

    // The slot that holds `id`, or the empty one where it goes (linear
    // probing; a third of the slots stay empty).
    size_t SlotOf(int32_t id) const
    {
        const uint64_t hash = KeyedHash::OfInt(static_cast<uint32_t>(id)) >> 32;
        size_t at = static_cast<size_t>(hash * slots_.size() >> 32);
        while (PositionIn(slots_[at]) != kAbsent && IdIn(slots_[at]) != id) at = at + 1 == slots_.size() ? 0 : at + 1;
        return at;
    }

    int32_t counter_;
    const std::vector<Owned<Record>>* records_ = nullptr;
    Kind kind_ = Kind::Identity;
    std::vector<uint32_t> direct_;
    std::vector<Slot> slots_;
};
