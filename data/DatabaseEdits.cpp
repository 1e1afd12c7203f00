#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Database.h"
#include "TextRules.h"

namespace {
// Hands out the counter's value and moves it on. A loaded file may have set
// a counter to its limit; another id would overflow it, so the record is
// refused rather than given an id that a saved file could not load again.
int32_t TakeId(int32_t& counter, const char* kind)
{
    if (counter == std::numeric_limits<int32_t>::max())
        throw std::overflow_error(std::string("Every ") + kind + " id is in use: the inventory cannot take another " +
                                  kind + ".");
    return counter++;
}

// The first car in list order that has this plate, or null.
const Car* CarWithPlate(const std::vector<std::unique_ptr<Car>>& cars, const Text& plate)
{
    for (const auto& car : cars)
        if (SameText(car->plate, plate)) return car.get();
    return nullptr;
}
}  // namespace

// The steps of each operation run in a fixed order and the first failing one
// decides the result; the dialogs rely on that order for their messages.

AddResult Database::AddModel(const Text& brandText, const Text& doorCountText, const Text& nameText)
{
    const Text brandName = Trim(brandText);
    if (brandName.empty()) return AddResult::MissingField;

    auto found =
        std::find_if(brands.begin(), brands.end(), [&](const auto& brand) { return SameText(brand->name, brandName); });
    Brand* brand = found != brands.end() ? found->get() : nullptr;
    if (brand == nullptr) {
        // The new brand stays even when a later test fails.
        auto created = std::make_unique<Brand>();
        created->id = TakeId(nextBrandId, "brand");
        created->name = brandName;
        brand = created.get();
        brands.push_back(std::move(created));
    }

    const Text doorCount = Trim(doorCountText);
    if (doorCount.empty()) return AddResult::MissingField;
    const int32_t doors = ToInt32(doorCount);

    const Text name = Trim(nameText);
    if (name.empty()) return AddResult::MissingField;
    if (std::any_of(brand->models.begin(), brand->models.end(),
                    [&](const CarModel* model) { return SameText(model->name, name); }))
        return AddResult::Duplicate;

    auto model = std::make_unique<CarModel>();
    model->id = TakeId(nextModelId, "model");
    model->brand = brand;
    model->name = name;
    model->doorCount = doors;
    brand->models.push_back(model.get());
    models.push_back(std::move(model));
    return AddResult::Added;
}

AddResult Database::AddCar(Brand* brand, CarModel* model, const Text& yearText, const Text& plateText)
{
    return AddCar(brand, model, yearText, plateText,
                  [this](const Text& plate) { return CarWithPlate(cars, plate) != nullptr; });
}

AddResult Database::AddCar(Brand* brand, CarModel* model, const Text& yearText, const Text& plateText,
                           const PlateTaken& plateTaken)
{
    if (brand == nullptr || model == nullptr) return AddResult::MissingField;

    const Text year = Trim(yearText);
    if (year.empty()) return AddResult::MissingField;
    const int32_t yearValue = ToInt32(year);

    Text plate = Trim(plateText);
    if (plate.empty()) return AddResult::MissingField;
    if (plateTaken(plate)) return AddResult::Duplicate;

    auto car = std::make_unique<Car>();
    car->id = TakeId(nextCarId, "car");
    car->model = model;
    car->plate = std::move(plate);
    car->year = yearValue;
    model->cars.push_back(car.get());
    cars.push_back(std::move(car));
    return AddResult::Added;
}

AddResult Database::UpdateCar(Car& car, const Text& plateText, const Text& yearText)
{
    Text plate = Trim(plateText);
    if (plate.empty()) return AddResult::MissingField;
    const Car* holder = CarWithPlate(cars, plate);
    if (holder != nullptr && holder != &car) return AddResult::Duplicate;

    const Text year = Trim(yearText);
    if (year.empty()) return AddResult::MissingField;

    car.plate = std::move(plate);
    car.year = ToInt32(year);
    return AddResult::Added;
}

void Database::DeleteCar(Car* car)
{
    auto owner = std::find_if(cars.begin(), cars.end(), [&](const auto& held) { return held.get() == car; });
    if (owner == cars.end()) return;
    const std::unique_ptr<Car> doomed = std::move(*owner);
    cars.erase(owner);
    std::erase(doomed->model->cars, car);
}
