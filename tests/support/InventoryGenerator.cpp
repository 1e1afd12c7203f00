/*
 * Builds inventories whose contents depend only on the requested count. The regular one goes
 * through AddModel and AddCar, and GeneratedInventory keeps one per count. GenerateRepeats instead
 * fills the lists by hand, so it must link parents and children itself and end with ListsRebuilt.
 */
#include "tests/support/InventoryGenerator.h"

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int32_t kBrands = 1000;
constexpr int32_t kModels = 20000;

Text Ascii(const std::string& text) { return Text(text.begin(), text.end()); }

}  // namespace

Text Plate(uint32_t index)
{
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The top four bits of the 32-bit product, modulo 4, add 0 to 3 characters. Index 1 gives 9,
    // so 1 extra and the plate "00000001". Seven base-36 digits already hold any 32-bit index.
    const size_t length = 7 + (index * 2654435761u >> 28) % 4;
    Text plate(length, u'0');
    for (size_t at = length; index != 0; index /= 36) plate[--at] = kDigits[index % 36];
    return plate;
}

void GenerateInventory(Database& db, int32_t carCount)
{
    db.Clear();
    for (int32_t m = 0; m < kModels; ++m) {
        const int32_t brand = m % kBrands;
        db.AddModel(Ascii("Brand " + std::to_string(brand)), Ascii(std::to_string(2 + m % 4)),
                    Ascii("Model " + std::to_string(m)));
    }
    for (int32_t c = 0; c < carCount; ++c) {
        // 7919 shares no factor with 20000, so each run of 20000 cars visits every model once; car
        // 3 gets model 3757. The cast keeps the product from overflowing int32_t.
        CarModel* model = db.models[static_cast<size_t>(c) * 7919 % kModels].get();
        db.AddCar(model->brand, model, Ascii(std::to_string(1950 + c % 75)), Plate(static_cast<uint32_t>(c)));
    }
}

Database& GeneratedInventory(int32_t carCount)
{
    // Callers of one count share the object, so a change made by one is seen by the next.
    static std::map<int32_t, std::unique_ptr<Database>> cache;
    auto& db = cache[carCount];
    if (!db) {
        db = std::make_unique<Database>();
        GenerateInventory(*db, carCount);
    }
    return *db;
}

void GenerateRepeats(Database& db, RepeatedRecords kind, int32_t count)
{
    db.Clear();
    const int32_t brands = kind == RepeatedRecords::Brands ? count : 1;
    for (int32_t b = 0; b < brands; ++b) db.brands.push_back(db.NewBrand());
    db.nextBrandId = 1;
    if (kind == RepeatedRecords::Brands) return db.ListsRebuilt();
    Brand& brand = *db.brands.front();
    const int32_t models = kind == RepeatedRecords::Models ? count : 1;
    for (int32_t m = 0; m < models; ++m) {
        db.models.push_back(db.NewModel());
        db.models.back()->brand = &brand;
        brand.models.push_back(db.models.back().get());
    }
    db.nextModelId = 1;
    if (kind == RepeatedRecords::Models) return db.ListsRebuilt();
    CarModel& model = *db.models.front();
    for (int32_t c = 0; c < count; ++c) {
        db.cars.push_back(db.NewCar());
        db.cars.back()->model = &model;
        model.cars.push_back(db.cars.back().get());
    }
    db.ListsRebuilt();
}
