#pragma once

#include "data/Records.h"
#include "data/internal/RecordPool.h"
#include "data/internal/ZeroedArray.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

// Answers "which car comes first in list order with this plate" in constant
// time, exactly as a scan of the cars would, also for files that hold a
// plate more than once. The hash is keyed per process, so no file's plates
// can be made to collide.
class PlateIndex {
public:
    // Built from every car in list order; throws std::bad_alloc, leaving
    // the index not built.
    void Build(const std::vector<Owned<Car>>& cars);
    bool built() const { return built_; }

    // Empty and built (no cars), or forgotten until the next Build.
    void Clear();
    void Forget();

    // The first car with this plate, or null. The index must be built.
    Car* First(std::u16string_view plate) const;
    // Asks for the slots of these plates (at most kPrefetchedAtOnce) ahead
    // of First or Add, so that the caller's other work meanwhile hides the
    // wait for memory.
    static constexpr size_t kPrefetchedAtOnce = 16;
    void Prefetch(std::span<const std::u16string_view> plates) const;

    // Makes room for `cars` cars, so that Add cannot fail. May throw.
    void Reserve(size_t cars);
    // `car`'s plate must be held by no other car, and there must be room.
    void Add(Car* car) noexcept;
    // Takes `car` out, wherever it is among the cars with its plate.
    void Remove(const Car* car) noexcept;

    // How many cars with `car`'s plate come before it; the index must be
    // built and hold `car`.
    size_t RankOf(const Car* car) const;
    // Puts `car` back with `rank` cars of its plate before it, as RankOf
    // said before Remove; there must be room. Does nothing unless built.
    // Should memory for a plate held twice run out, the index forgets
    // itself and is built again when next needed, so it never lies.
    void Insert(Car* car, size_t rank) noexcept;

private:
    static constexpr uint32_t kNoHash = 0;

    size_t SlotOf(std::u16string_view plate, uint32_t hash) const;
    void Place(Car* car, uint32_t hash) noexcept;
    void Rehash(size_t capacity);

    // Open addressing with linear probing; a slot holds the first car with
    // its plate and that plate's hash (never kNoHash, which marks it empty),
    // side by side: a probe of a large index then waits for memory once.
    struct Slot {
        Car* first = nullptr;
        uint32_t hash = kNoHash;
    };
    ZeroedArray<Slot> slots_;
    size_t size_ = 0;
    bool built_ = true;
    // The later cars with a plate, in list order, by the first car with it:
    // only loaded files can hold a plate twice.
    std::unordered_map<const Car*, std::vector<Car*>> later_;
};
