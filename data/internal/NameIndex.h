#pragma once

#include "data/Records.h"
#include "data/TextRules.h"
#include "data/internal/OpenAddressing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The keyed hash of a name under an owner (a brand for models, none for
// brands): no file can choose names that pile into one slot.
uint32_t NameHash(const void* owner, std::u16string_view name);

// Answers "which record comes first in list order with this name under this
// owner" in constant time, exactly as a scan would, also for loaded files
// that hold a name twice: only the first record with a key is kept. A
// record is removed only while it is the last one its owner has (an edit
// taken back), so no later record with its key is waiting behind it.
// `OwnerOf` gives a record's owner: Brand has none, a CarModel its brand.
template <class Record, const void* (*OwnerOf)(const Record&)>
class NameIndex {
public:
    bool built() const { return built_; }
    // Empty and built (no records), or forgotten until it is built again.
    void Clear()
    {
        Forget();
        built_ = true;
    }
    void Forget()
    {
        records_ = {};
        hashes_ = {};
        size_ = 0;
        built_ = false;
    }
    // Indexes `count` records, which `each` hands in list order to the
    // function it is given. Throws std::bad_alloc, leaving the index not
    // built.
    template <class Each>
    void Build(size_t count, const Each& each)
    {
        Forget();
        Reserve(count);  // the only step that allocates
        each([this](Record* record) { Add(record); });
        built_ = true;
    }

    // The first record with this name under this owner, or null.
    Record* Find(const void* owner, std::u16string_view name) const
    {
        if (records_.empty()) return nullptr;
        return records_[SlotOf(owner, name, NameHash(owner, name))];
    }

    // Makes room for `records` keys, so that Add cannot fail. May throw.
    void Reserve(size_t records)
    {
        if (!records_.empty() && records_.size() - records_.size() / 4 >= records) return;
        size_t capacity = 16;
        while (capacity - capacity / 4 < std::max(records, 2 * size_)) capacity *= 2;
        Rehash(capacity);
    }
    // Keeps `record` unless a record with its key is there already; there
    // must be room.
    void Add(Record* record) noexcept
    {
        const uint32_t hash = NameHash(OwnerOf(*record), record->name);
        const size_t at = SlotOf(OwnerOf(*record), record->name, hash);
        if (records_[at] != nullptr) return;
        records_[at] = record;
        hashes_[at] = hash;
        ++size_;
    }

    // Takes `record` out, if it is the one kept for its key.
    void Remove(const Record* record) noexcept
    {
        if (records_.empty()) return;
        const size_t at = SlotOf(OwnerOf(*record), record->name, NameHash(OwnerOf(*record), record->name));
        if (records_[at] != record) return;
        EraseSlot(
            records_.size(), at, [this](size_t i) { return records_[i] == nullptr; },
            [this](size_t i) { return hashes_[i]; },
            [this](size_t from, size_t to) {
                records_[to] = records_[from];
                hashes_[to] = hashes_[from];
            },
            [this](size_t i) {
                records_[i] = nullptr;
                hashes_[i] = 0;
            });
        --size_;
    }

private:
    // Open addressing with linear probing: the slot that holds this key,
    // or the empty one where it would go.
    size_t SlotOf(const void* owner, std::u16string_view name, uint32_t hash) const
    {
        const size_t mask = records_.size() - 1;
        size_t at = hash & mask;
        while (records_[at] != nullptr &&
               !(hashes_[at] == hash && OwnerOf(*records_[at]) == owner && SameText(records_[at]->name, name)))
            at = (at + 1) & mask;
        return at;
    }
    void Rehash(size_t capacity)
    {
        std::vector<Record*> oldRecords(capacity, nullptr);
        std::vector<uint32_t> oldHashes(capacity, 0);
        oldRecords.swap(records_);
        oldHashes.swap(hashes_);
        // Nothing below allocates: the new slots are all there.
        for (size_t i = 0; i < oldRecords.size(); ++i)
            if (oldRecords[i] != nullptr) {
                const size_t at = SlotOf(OwnerOf(*oldRecords[i]), oldRecords[i]->name, oldHashes[i]);
                records_[at] = oldRecords[i];
                hashes_[at] = oldHashes[i];
            }
    }

    std::vector<Record*> records_;
    std::vector<uint32_t> hashes_;
    size_t size_ = 0;
    bool built_ = true;
};

inline const void* NoOwner(const Brand&) { return nullptr; }
inline const void* BrandOf(const CarModel& model) { return model.brand; }

using BrandIndex = NameIndex<Brand, NoOwner>;
using ModelIndex = NameIndex<CarModel, BrandOf>;
