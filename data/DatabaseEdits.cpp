#include <algorithm>
#include <vector>

#include "Database.h"
#include "TextRules.h"

// The steps of each operation run in a fixed order and the first failing one
// decides the result; the dialogs rely on that order for their messages.

AddResult Database::AddModel(const Text& brandText, const Text& doorCountText, const Text& nameText)
{
    const Text brandName = Trim(brandText);
    if (brandName.empty()) return AddResult::MissingField;

    auto found = std::find_if(brands.begin(), brands.end(),
                              [&](const auto& brand) { return brand->name == brandName; });
    Brand* brand = found != brands.end() ? found->get() : nullptr;
    if (brand == nullptr) {
        // The new brand stays even when a later test fails.
        auto created = std::make_unique<Brand>();
        created->id = nextBrandId;
        created->name = brandName;
        brand = created.get();
        brands.push_back(std::move(created));
        ++nextBrandId;
    }

    const Text doorCount = Trim(doorCountText);
    if (doorCount.empty()) return AddResult::MissingField;
    const int32_t doors = ToInt32(doorCount);

    const Text name = Trim(nameText);
    if (name.empty()) return AddResult::MissingField;
    if (std::any_of(brand->models.begin(), brand->models.end(),
                    [&](const CarModel* model) { return model->name == name; }))
        return AddResult::Duplicate;

    auto model = std::make_unique<CarModel>();
    model->id = nextModelId;
    model->brand = brand;
    model->name = name;
    model->doorCount = doors;
    brand->models.push_back(model.get());
    models.push_back(std::move(model));
    ++nextModelId;
    return AddResult::Added;
}

AddResult Database::AddCar(Brand* brand, CarModel* model, const Text& yearText, const Text& plateText)
{
    return AddCar(brand, model, yearText, plateText, [this](const Text& plate) {
        return std::any_of(cars.begin(), cars.end(), [&](const auto& car) { return car->plate == plate; });
    });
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
    car->id = nextCarId;
    car->model = model;
    car->plate = std::move(plate);
    car->year = yearValue;
    model->cars.push_back(car.get());
    cars.push_back(std::move(car));
    ++nextCarId;
    return AddResult::Added;
}

AddResult Database::UpdateCar(Car& car, const Text& plateText, const Text& yearText)
{
    Text plate = Trim(plateText);
    if (plate.empty()) return AddResult::MissingField;
    auto holder = std::find_if(cars.begin(), cars.end(), [&](const auto& other) { return other->plate == plate; });
    if (holder != cars.end() && holder->get() != &car) return AddResult::Duplicate;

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
