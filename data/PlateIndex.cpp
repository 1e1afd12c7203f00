/*
 * Finds cars by plate through a linear-probing table with one slot per distinct plate. The slot
 * holds the first car with the plate; any others wait in `later_`, in order, under that first
 * car's pointer. RankOf reads a car's place in that order, and Insert restores it after a Remove.
 * The hash comes from the plate's text, so a car's plate must not change while the car is indexed.
 */
#include "data/PlateIndex.h"

#include <algorithm>

#include "data/KeyedHash.h"
#include "data/OpenAddressing.h"
#include "data/TextRules.h"

namespace {

uint32_t HashOf(std::u16string_view plate)
{
    const auto hash = static_cast<uint32_t>(KeyedHash::OfBytes(plate.data(), plate.size() * sizeof(char16_t)));
    // Hash 0 is kept for empty slots.
    return hash == 0 ? 1 : hash;
}

constexpr size_t kMinCapacity = 16;

// Slots for `cars` at a load of at most three quarters.
size_t CapacityFor(size_t cars)
{
    // Doubling from 16 keeps the capacity a power of two, which SlotOf's mask needs. 12 cars fit
    // in 16 slots (16 - 4 = 12); 13 need 32.
    size_t capacity = kMinCapacity;
    while (capacity - capacity / 4 < cars) capacity *= 2;
    return capacity;
}

}  // namespace

void PlateIndex::Build(const std::vector<Owned<Car>>& cars)
{
    Clear();
    // Clear marks the index as built, which is true of an empty one but not of one being filled.
    built_ = false;
    try {
        Reserve(cars.size());
        for (const auto& held : cars) {
            Car* car = held.get();
            const uint32_t hash = HashOf(car->plate);
            const size_t at = SlotOf(car->plate, hash);
            // Cars come in list order, so the earliest with a plate takes the slot and the others
            // queue behind it in that order.
            if (first_[at] == nullptr)
                Place(car, hash);
            else
                later_[first_[at]].push_back(car);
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
    first_ = {};
    hash_ = {};
    later_ = {};
    size_ = 0;
    built_ = false;
}

Car* PlateIndex::First(std::u16string_view plate) const
{
    // SlotOf needs a table with at least one empty slot: with no slots the mask would wrap around,
    // and with none empty a search for an absent plate would not end.
    if (first_.empty()) return nullptr;
    return first_[SlotOf(plate, HashOf(plate))];
}

// The slot that holds this plate, or the empty slot where it would go.
size_t PlateIndex::SlotOf(std::u16string_view plate, uint32_t hash) const
{
    const size_t mask = first_.size() - 1;
    size_t at = hash & mask;
    while (first_[at] != nullptr && !(hash_[at] == hash && SameText(first_[at]->plate, plate))) at = (at + 1) & mask;
    return at;
}

void PlateIndex::Reserve(size_t cars)
{
    // Room is counted in cars, not distinct plates, so it suffices even if no two share one.
    // Growth at least doubles the plates held: with 12 plates and 13 cars asked for, max(13, 24)
    // gives 32 slots.
    if (first_.size() - first_.size() / 4 >= cars && !first_.empty()) return;
    Rehash(CapacityFor(std::max(cars, 2 * size_)));
}

void PlateIndex::Rehash(size_t capacity)
{
    // Despite their names these start as the new arrays. Both are allocated before the swaps, so a
    // failure leaves the index as it was.
    std::vector<Car*> oldFirst(capacity, nullptr);
    std::vector<uint32_t> oldHash(capacity, kNoHash);
    oldFirst.swap(first_);
    oldHash.swap(hash_);
    // Nothing below allocates: the new slots are all there.
    for (size_t i = 0; i < oldFirst.size(); ++i)
        if (oldFirst[i] != nullptr) {
            const size_t at = SlotOf(oldFirst[i]->plate, oldHash[i]);
            first_[at] = oldFirst[i];
            hash_[at] = oldHash[i];
        }
}

// Only for a plate not yet in the table, with a slot reserved: a car already in the slot would be
// overwritten.
void PlateIndex::Place(Car* car, uint32_t hash) noexcept
{
    const size_t at = SlotOf(car->plate, hash);
    first_[at] = car;
    hash_[at] = hash;
    ++size_;
}

void PlateIndex::Add(Car* car) noexcept { Place(car, HashOf(car->plate)); }

void PlateIndex::Remove(const Car* car) noexcept
{
    if (first_.empty()) return;
    const size_t at = SlotOf(car->plate, HashOf(car->plate));
    if (first_[at] == nullptr) return;
    if (first_[at] != car) {
        // One of the later cars with that plate.
        const auto group = later_.find(first_[at]);
        if (group == later_.end()) return;
        std::erase(group->second, car);
        if (group->second.empty()) later_.erase(group);
        return;
    }
    // With A in the slot and B, C in its group, removing A puts B in the slot and leaves C under
    // the key B. The stored hash stays, as the plate is the same.
    if (auto group = later_.find(car); group != later_.end()) {
        // The next car with the plate takes the first one's place. The
        // group is moved, not copied: re-keying a node allocates nothing.
        auto node = later_.extract(group);
        first_[at] = node.mapped().front();
        node.mapped().erase(node.mapped().begin());
        if (!node.mapped().empty()) {
            node.key() = first_[at];
            later_.insert(std::move(node));
        }
        return;
    }
    EraseSlot(first_, hash_, at);
    --size_;
}

// The first car has rank 0 and the others their group position plus 1: with A in the slot and B, C
// in its group, C has rank 2. An unknown plate also gives 0.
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
    Car* first = first_[at];
    if (first == nullptr) {
        Place(car, hash);
        return;
    }
    try {
        if (rank > 0) {
            std::vector<Car*>& group = later_[first];
            // Rank 1 goes to the group's front; a rank past the end is cut to the end, so 5 in a
            // group of 2 gives min(4, 2) = 2.
            group.insert(group.begin() + static_cast<std::ptrdiff_t>(std::min(rank - 1, group.size())), car);
            return;
        }
        // `car` comes first again, ahead of the cars that followed it.
        std::vector<Car*> group{first};
        if (auto old = later_.find(first); old != later_.end()) {
            group.insert(group.end(), old->second.begin(), old->second.end());
            // The old group must go, because its key is no longer the first car.
            later_.erase(old);
        }
        later_[car] = std::move(group);
        first_[at] = car;
    } catch (const std::bad_alloc&) {
        // A change cut short could leave cars out of the index, so all of it is dropped and marked
        // not built.
        Forget();
    }
}
