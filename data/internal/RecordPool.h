#pragma once

#include "data/AddressSanitizer.h"
#include "data/Records.h"
#include "data/internal/BlocksAhead.h"
#include "data/internal/RoomForOne.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(OSTRIVAN_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define OSTRIVAN_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define OSTRIVAN_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define OSTRIVAN_POISON(address, size) ((void)(address), (void)(size))
#define OSTRIVAN_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

// Memory for the records of one kind, handed out one after another from
// blocks that never move, so that every reference stays valid, and that
// are kept when the inventory is emptied, for the records that follow: a
// million records cost a few hundred allocations, not a million, and
// freeing them is no work at all. Slots freed one by one (a deleted car)
// are reused first. Under AddressSanitizer a free slot is poisoned, so a
// reference to a deleted record is still caught.
template <class Record>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(RecordPool&& other) noexcept { *this = std::move(other); }
    RecordPool& operator=(RecordPool&& other) noexcept
    {
        UnpoisonAll();
        blocks_ = std::move(other.blocks_);
        block_ = std::exchange(other.block_, 0);
        used_ = std::exchange(other.used_, 0);
        free_ = std::exchange(other.free_, nullptr);
        ahead_.reset();
        other.ahead_.reset();
        return *this;
    }

    ~RecordPool() { UnpoisonAll(); }

    // A value-initialised record. Throws std::bad_alloc.
    Owned<Record> New()
    {
        void* slot = Take();
        return Owned<Record>(::new (slot) Record());
    }

    // Destroys the record and keeps its slot for the next one.
    void Delete(Owned<Record> record) noexcept
    {
        Record* slot = record.release();
        std::destroy_at(slot);
        auto* freed = reinterpret_cast<Slot*>(slot);
        freed->next = free_;
        free_ = freed;
        OSTRIVAN_POISON(slot, sizeof(Slot));
    }

    // Has the blocks for the next `count` records made ahead, on a thread
    // of their own (see BlocksAhead), until StopMakingAhead. Where the free
    // slots leave fewer than kAheadFrom blocks to make, New makes them.
    void MakeAhead(size_t count) noexcept
    {
        size_t free = block_ < blocks_.size() ? blocks_[block_].count - used_ : 0;
        for (size_t b = block_ + 1; b < blocks_.size(); ++b) free += blocks_[b].count;
        if (count <= free || (count - free) / kLargestBlock < kAheadFrom) return;
        try {
            ahead_ =
                std::make_unique<BlocksAhead<Slot>>((count - free + kLargestBlock - 1) / kLargestBlock, kLargestBlock);
        } catch (const std::bad_alloc&) {
        }
    }
    void StopMakingAhead() noexcept { ahead_.reset(); }

    // Makes every slot free again. Every record must already be destroyed.
    void Reuse() noexcept
    {
        block_ = 0;
        used_ = 0;
        free_ = nullptr;
        for (const Block& block : blocks_) OSTRIVAN_POISON(block.records.get(), block.count * sizeof(Slot));
    }

private:
    union Slot {
        Slot* next;
        alignas(Record) unsigned char bytes[sizeof(Record)];
    };
    struct Block {
        std::unique_ptr<Slot[]> records;
        size_t count;
    };
    // Blocks grow from a few records, so a small inventory stays small, to
    // a size whose last, partly used block is little beside the rest.
    static constexpr size_t kFirstBlock = 16;
    static constexpr size_t kLargestBlock = 8192;
    // Blocks made ahead pay for their thread from about this many on.
    static constexpr size_t kAheadFrom = 8;

    // Memory goes back to the system as it came: unpoisoned.
    void UnpoisonAll() noexcept
    {
        for (const Block& block : blocks_) OSTRIVAN_UNPOISON(block.records.get(), block.count * sizeof(Slot));
    }

    void* Take()
    {
        if (free_ != nullptr) {
            Slot* slot = free_;
            OSTRIVAN_UNPOISON(slot, sizeof(Slot));
            free_ = slot->next;
            return slot;
        }
        while (block_ < blocks_.size() && used_ == blocks_[block_].count) {
            ++block_;
            used_ = 0;
        }
        if (block_ == blocks_.size()) {
            std::unique_ptr<Slot[]> records = ahead_ ? ahead_->Next() : nullptr;
            size_t count = kLargestBlock;
            if (!records) {
                count = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, 2 * blocks_.back().count);
                records.reset(new Slot[count]);
            }
            MakeRoomForOne(blocks_);
            blocks_.push_back(Block{std::move(records), count});
            OSTRIVAN_POISON(blocks_.back().records.get(), count * sizeof(Slot));
            used_ = 0;
        }
        Slot* slot = &blocks_[block_].records[used_++];
        OSTRIVAN_UNPOISON(slot, sizeof(Slot));
        return slot;
    }

    std::vector<Block> blocks_;
    size_t block_ = 0;  // the block records are taken from
    size_t used_ = 0;   // records of that block handed out
    Slot* free_ = nullptr;
    std::unique_ptr<BlocksAhead<Slot>> ahead_;
};
