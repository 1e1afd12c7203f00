#include "data/internal/PlateIndex.h"

#include "data/ShortTextHash.h"
#include "data/TextRules.h"
#include "data/internal/OpenAddressing.h"
#include "data/internal/Prefetch.h"

#include <algorithm>
#include <array>

namespace {

uint32_t HashOf(std::u16string_view plate)
{
    const auto hash = static_cast<uint32_t>(ShortTextHash(plate));
    return hash == 0 ? 1 : hash;
}

constexpr size_t kMinCapacity = 16;

// Slots for `cars` at a load of at most three quarters.
size_t CapacityFor(size_t cars)
{
    size_t capacity = kMinCapacity;
    while (capacity - capacity / 4 < cars) capacity *= 2;
    return capacity;
}

}  // namespace

void PlateIndex::Build(const std::vector<Owned<Car>>& cars)
{
    Clear();
    built_ = false;
    try {
        Reserve(cars.size());
        for (const auto& held : cars) {
            Car* car = held.get();
            const uint32_t hash = HashOf(car->plate);
            const size_t at = SlotOf(car->plate, hash);
            if (slots_[at].first == nullptr)
                Place(car, hash);
            else
                later_[slots_[at].first].push_back(car);
        }
    } catch (...) {
        Forget();
        throw;
    }
    built_ = true;
}

void PlateIndex::Clear()
{
    Forget();
    built_ = true;
}

void PlateIndex::Forget()
{
    slots_ = {};
    later_ = {};
    size_ = 0;
    built_ = false;
}

Car* PlateIndex::First(std::u16string_view plate) const
{
    if (slots_.empty()) return nullptr;
    return slots_[SlotOf(plate, HashOf(plate))].first;
}

void PlateIndex::Prefetch(std::span<const std::u16string_view> plates) const
{
    if (slots_.empty()) return;
    // Every slot is known before the first is asked for: in a large index
    // each waits for its address to be translated, and asked for together
    // those waits overlap instead of coming one after the other.
    std::array<const Slot*, kPrefetchedAtOnce> at;
    const size_t count = std::min(plates.size(), at.size());
    for (size_t i = 0; i < count; ++i) at[i] = &slots_[HashOf(plates[i]) & (slots_.size() - 1)];
    for (size_t i = 0; i < count; ++i) PrefetchForWrite(at[i]);
}

// The slot that holds this plate, or the empty slot where it would go.
size_t PlateIndex::SlotOf(std::u16string_view plate, uint32_t hash) const
{
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].first != nullptr && !(slots_[at].hash == hash && SameText(slots_[at].first->plate, plate)))
        at = (at + 1) & mask;
    return at;
}

void PlateIndex::Reserve(size_t cars)
{
    if (slots_.size() - slots_.size() / 4 >= cars && !slots_.empty()) return;
    Rehash(CapacityFor(std::max(cars, 2 * size_)));
}

void PlateIndex::Rehash(size_t capacity)
{
    ZeroedArray<Slot> old(capacity);
    old.swap(slots_);
    // Nothing below allocates: the new slots are all there.
    for (const Slot& slot : old)
        if (slot.first != nullptr) slots_[SlotOf(slot.first->plate, slot.hash)] = slot;
}

void PlateIndex::Place(Car* car, uint32_t hash) noexcept
{
    slots_[SlotOf(car->plate, hash)] = Slot{car, hash};
    ++size_;
}

void PlateIndex::Add(Car* car) noexcept { Place(car, HashOf(car->plate)); }

void PlateIndex::Remove(const Car* car) noexcept
{
    if (slots_.empty()) return;
    const size_t at = SlotOf(car->plate, HashOf(car->plate));
    if (slots_[at].first == nullptr) return;
    if (slots_[at].first != car) {
        // One of the later cars with that plate.
        const auto group = later_.find(slots_[at].first);
        if (group == later_.end()) return;
        std::erase(group->second, car);
        if (group->second.empty()) later_.erase(group);
        return;
    }
    if (auto group = later_.find(car); group != later_.end()) {
        // The next car with the plate takes the first one's place. The
        // group is moved, not copied: re-keying a node allocates nothing.
        auto node = later_.extract(group);
        slots_[at].first = node.mapped().front();
        node.mapped().erase(node.mapped().begin());
        if (!node.mapped().empty()) {
            node.key() = slots_[at].first;
            later_.insert(std::move(node));
        }
        return;
    }
    EraseSlot(
        slots_.size(), at, [this](size_t i) { return slots_[i].first == nullptr; },
        [this](size_t i) { return slots_[i].hash; }, [this](size_t from, size_t to) { slots_[to] = slots_[from]; },
        [this](size_t i) { slots_[i] = Slot{}; });
    --size_;
}

size_t PlateIndex::RankOf(const Car* car) const
{
    const Car* first = First(car->plate);
    if (first == car || first == nullptr) return 0;
    const auto group = later_.find(first);
    if (group == later_.end()) return 0;
    return static_cast<size_t>(std::find(group->second.begin(), group->second.end(), car) - group->second.begin()) + 1;
}

void PlateIndex::Insert(Car* car, size_t rank) noexcept
{
    if (!built_) return;
    const uint32_t hash = HashOf(car->plate);
    const size_t at = SlotOf(car->plate, hash);
    Car* first = slots_[at].first;
    if (first == nullptr) {
        Place(car, hash);
        return;
    }
    try {
        if (rank > 0) {
            std::vector<Car*>& group = later_[first];
            group.insert(group.begin() + static_cast<std::ptrdiff_t>(std::min(rank - 1, group.size())), car);
            return;
        }
        // `car` comes first again, ahead of the cars that followed it.
        std::vector<Car*> group{first};
        if (auto old = later_.find(first); old != later_.end()) {
            group.insert(group.end(), old->second.begin(), old->second.end());
            later_.erase(old);
        }
        later_[car] = std::move(group);
        slots_[at].first = car;
    } catch (const std::bad_alloc&) {
        Forget();
    }
}
