/*
 * Takes cars, models and brands out of the database with enough noted to put them back, and swaps
 * a car's values while keeping the plate index in step. TakeCar notes a car's two list positions
 * and its rank among equal plates; PutBack relies on them, so the lists must stand as TakeCar left
 * them. Each PutBack makes all its room before it changes anything, so a failed allocation leaves
 * the record with the caller.
 */
#include "data/Database.h"
#include "data/internal/RoomForOne.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace {
// Where `record` stands in `list`: at `hint` when it is still there, else
// found by a search from the end, where the record an edit just added stands.
template <class List, class Record>
size_t PlaceIn(const List& list, const Record* record, size_t hint)
{
    // `&*item` gives the record's address for owning and plain pointers alike, so one search
    // serves both kinds of list.
    const auto held = [record](const auto& item) { return &*item == record; };
    if (hint < list.size() && held(list[hint])) return hint;
    const auto found = std::find_if(list.rbegin(), list.rend(), held);
    assert(found != list.rend());
    // In a list of 5 with the record at 3, `found` is 4 steps from rend, and 4 - 1 gives 3.
    return static_cast<size_t>(std::distance(found, list.rend()) - 1);
}

template <class List>
auto At(List& list, size_t place)
{
    return list.begin() + static_cast<std::ptrdiff_t>(place);
}
}  // namespace

size_t Database::PlaceOf(const Car* car, size_t hint) const { return PlaceIn(cars, car, hint); }

TakenCar Database::TakeCar(Car* car, const CarPlace* hint)
{
    // The car's rank among the cars with its plate is known only to a built
    // index; built now, it stays exact through the steps that follow.
    BuildPlateIndex();
    TakenCar taken;
    // Without a hint the list's size is passed, which fails the range check and leads straight to
    // the search.
    taken.place.inCars = PlaceOf(car, hint != nullptr ? hint->inCars : cars.size());
    std::vector<Car*>& siblings = car->model->cars;
    taken.place.inModel = PlaceIn(siblings, car, hint != nullptr ? hint->inModel : siblings.size());
    // The rank must be read before Remove, since it is counted among the cars still in the index.
    taken.place.plateRank = plates_.RankOf(car);
    plates_.Remove(car);
    taken.car = std::move(cars[taken.place.inCars]);
    cars.erase(At(cars, taken.place.inCars));
    siblings.erase(At(siblings, taken.place.inModel));
    return taken;
}

Car* Database::PutBack(TakenCar& taken)
{
    // Kept aside because the move into `cars` empties `taken.car`.
    Car* car = taken.car.get();
    std::vector<Car*>& siblings = car->model->cars;
    MakeRoomForOne(cars);
    MakeRoomForOne(siblings);
    plates_.Reserve(cars.size() + 1);
    // Nothing below fails.
    plates_.Insert(car, taken.place.plateRank);
    siblings.insert(At(siblings, taken.place.inModel), car);
    cars.insert(At(cars, taken.place.inCars), std::move(taken.car));
    return car;
}

void Database::Discard(TakenCar&& taken) noexcept
{
    if (taken.car) carPool_.Delete(std::move(taken.car));
}

CarValues Database::ValuesOf(Car& car)
{
    BuildPlateIndex();
    return CarValues{car.plate, car.year, plates_.RankOf(&car)};
}

void Database::SetValues(Car& car, const CarValues& values)
{
    if (car.plate == values.plate) {
        car.year = values.year;
        return;
    }
    PlateText plate(values.plate);  // the only step that may fail
    // Remove finds the entry by the car's current plate, so it runs before the plate changes and
    // Insert after.
    plates_.Remove(&car);
    car.plate = std::move(plate);
    car.year = values.year;
    plates_.Insert(&car, values.plateRank);
}

TakenModel Database::TakeModel(Brand* brand, CarModel* model)
{
    TakenModel taken;
    // The model goes first: a brand taken with it must have no models left when its own turn
    // comes.
    if (model != nullptr) {
        assert(model->cars.empty() && models.back().get() == model && model->brand->models.back() == model);
        modelNames_.Remove(model);
        model->brand->models.pop_back();
        taken.model = std::move(models.back());
        models.pop_back();
    }
    if (brand != nullptr) {
        assert(brand->models.empty() && brands.back().get() == brand);
        brandNames_.Remove(brand);
        taken.brand = std::move(brands.back());
        brands.pop_back();
    }
    return taken;
}

void Database::PutBack(TakenModel& taken)
{
    if (taken.brand) {
        MakeRoomForOne(brands);
        brandNames_.Reserve(brands.size() + 1);
    }
    if (taken.model) {
        MakeRoomForOne(models);
        // The brand may itself still be held by `taken`; the model's pointer reaches it either
        // way.
        MakeRoomForOne(taken.model->brand->models);
        modelNames_.Reserve(models.size() + 1);
    }
    // Nothing below fails.
    if (taken.brand) {
        brandNames_.Add(taken.brand.get());
        brands.push_back(std::move(taken.brand));
    }
    if (taken.model) {
        taken.model->brand->models.push_back(taken.model.get());
        modelNames_.Add(taken.model.get());
        models.push_back(std::move(taken.model));
    }
}

void Database::Discard(TakenModel&& taken) noexcept
{
    // PutBack leaves both pointers null, so a TakenModel already put back deletes nothing.
    if (taken.model) modelPool_.Delete(std::move(taken.model));
    if (taken.brand) brandPool_.Delete(std::move(taken.brand));
}
