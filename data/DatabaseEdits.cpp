#include "data/Database.h"
#include "data/TextRules.h"
#include "data/internal/Prefetch.h"
#include "data/internal/RoomForOne.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A loaded file may have set a counter to its limit; another id would
// overflow it, so the record is refused rather than given an id that a
// saved file could not load again. Checked before anything changes.
void CheckIdLeft(int32_t counter, const char* kind)
{
    if (counter == std::numeric_limits<int32_t>::max())
        throw std::overflow_error(std::string("All ") + kind + " ids up to " + std::to_string(counter) +
                                  " have been handed out: the inventory cannot take another " + kind + ".");
}
}  // namespace

// The steps of each operation run in a fixed order and the first failing one
// decides the result; the dialogs rely on that order for their messages.

AddResult Database::AddModel(std::u16string_view brandText, std::u16string_view doorCountText,
                             std::u16string_view nameText)
{
    const std::u16string_view brandName = Trimmed(brandText);
    if (brandName.empty()) return AddResult::MissingField;

    Brand* brand = FirstBrandNamed(brandName);
    if (brand == nullptr) {
        // The new brand stays even when a later test fails.
        CheckIdLeft(nextBrandId, "brand");
        MakeRoomForOne(brands);
        brandNames_.Reserve(brands.size() + 1);
        NameText name(brandName);
        auto created = brandPool_.New();
        created->name = std::move(name);
        created->id = nextBrandId++;
        brand = created.get();
        brands.push_back(std::move(created));
        brandNames_.Add(brand);
    }

    const std::u16string_view doorCount = Trimmed(doorCountText);
    if (doorCount.empty()) return AddResult::MissingField;
    const int32_t doors = ToInt32(doorCount);

    const std::u16string_view name = Trimmed(nameText);
    if (name.empty()) return AddResult::MissingField;
    if (FirstModelNamed(*brand, name) != nullptr) return AddResult::Duplicate;

    CheckIdLeft(nextModelId, "model");
    MakeRoomForOne(models);
    MakeRoomForOne(brand->models);
    modelNames_.Reserve(models.size() + 1);
    NameText modelName(name);
    auto model = modelPool_.New();
    model->brand = brand;
    model->name = std::move(modelName);
    model->doorCount = doors;
    model->id = nextModelId++;
    brand->models.push_back(model.get());
    modelNames_.Add(model.get());
    models.push_back(std::move(model));
    return AddResult::Added;
}

AddResult Database::AddCar(Brand* brand, CarModel* model, std::u16string_view yearText, std::u16string_view plateText,
                           ModelListing listing)
{
    if (brand == nullptr || model == nullptr) return AddResult::MissingField;

    const std::u16string_view year = Trimmed(yearText);
    if (year.empty()) return AddResult::MissingField;
    const int32_t yearValue = ToInt32(year);

    const std::u16string_view plate = Trimmed(plateText);
    if (plate.empty()) return AddResult::MissingField;
    if (FirstCarWithPlate(plate) != nullptr) return AddResult::Duplicate;

    CheckIdLeft(nextCarId, "car");
    MakeRoomForOne(cars);
    if (listing == ModelListing::Now) MakeRoomForOne(model->cars);
    plates_.Reserve(cars.size() + 1);
    PlateText stored(plate);
    auto car = carPool_.New();
    car->model = model;
    car->plate = std::move(stored);
    car->year = yearValue;
    car->id = nextCarId++;
    if (listing == ModelListing::Now) model->cars.push_back(car.get());
    plates_.Add(car.get());
    cars.push_back(std::move(car));
    return AddResult::Added;
}

void Database::ListCarsFrom(size_t first)
{
    // Each list's end is asked for some cars ahead, so that the writes do
    // not wait for memory one by one.
    constexpr size_t kAhead = 16;
    size_t listed = first;
    try {
        for (; listed < cars.size(); ++listed) {
            if (listed + kAhead < cars.size()) {
                const std::vector<Car*>& ahead = cars[listed + kAhead]->model->cars;
                PrefetchForWrite(ahead.data() + ahead.size());
            }
            Car* car = cars[listed].get();
            car->model->cars.push_back(car);
        }
    } catch (const std::bad_alloc&) {
        // They took their ids in turn from the counter, which goes back to
        // where the first of them found it.
        if (listed < cars.size()) nextCarId = cars[listed]->id;
        while (cars.size() > listed) {
            plates_.Remove(cars.back().get());
            carPool_.Delete(std::move(cars.back()));
            cars.pop_back();
        }
        throw;
    }
}

AddResult Database::UpdateCar(Car& car, const Text& plateText, const Text& yearText)
{
    const std::u16string_view plate = Trimmed(plateText);
    if (plate.empty()) return AddResult::MissingField;
    const Car* holder = FirstCarWithPlate(plate);
    if (holder != nullptr && holder != &car) return AddResult::Duplicate;

    const std::u16string_view year = Trimmed(yearText);
    if (year.empty()) return AddResult::MissingField;

    PlateText stored(holder == &car ? std::u16string_view() : plate);
    car.year = ToInt32(year);
    if (holder == &car) return AddResult::Added;  // the same plate, to the last code unit
    // The index keeps its size, so taking the car out and putting it back
    // under its new plate needs no room.
    plates_.Remove(&car);
    car.plate = std::move(stored);
    plates_.Add(&car);
    return AddResult::Added;
}

void Database::DeleteCar(Car* car)
{
    const auto owner = std::find_if(cars.begin(), cars.end(), [&](const auto& held) { return held.get() == car; });
    if (owner == cars.end()) return;
    const CarPlace found{static_cast<size_t>(owner - cars.begin()), car->model->cars.size(), 0};
    Discard(TakeCar(car, &found));
}
