#include "data/Database.h"

#include "data/AddressSanitizer.h"
#include "data/TextRules.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

Database theDatabase;

namespace {
// The inventories kept until the process ends, and room for a few more,
// made before they are needed: a destructor must not allocate.
std::vector<Database>* keptUntilExit = nullptr;
}  // namespace

void Database::KeepMemoryUntilExit()
{
    // LeakSanitizer does not see the pointers to long texts, which sit
    // unaligned inside the records, and would take the texts for leaks: a
    // sanitizer run takes every inventory apart, and checks that instead.
#if !defined(OSTRIVAN_ADDRESS_SANITIZER)
    if (keptUntilExit != nullptr) return;
    constexpr size_t kKeptAtMost = 8;
    auto kept = std::make_unique<std::vector<Database>>();
    kept->reserve(kKeptAtMost);
    keptUntilExit = kept.release();
#endif
}

Database::~Database()
{
    const bool holdsRecords = !cars.empty() || !models.empty() || !brands.empty();
    if (holdsRecords && keptUntilExit != nullptr && keptUntilExit->size() < keptUntilExit->capacity()) {
        keptUntilExit->push_back(std::move(*this));  // no allocation: the room is there
        return;
    }
    Clear();
}

void Database::Clear()
{
    // Cars first, then models, then brands: nothing is ever left referring
    // to a record that is already gone.
    plates_.Clear();
    brandNames_.Clear();
    modelNames_.Clear();
    for (auto& car : cars) car.reset();
    for (auto& model : models) model.reset();
    for (auto& brand : brands) brand.reset();
    cars.clear();
    models.clear();
    brands.clear();
    carPool_.Reuse();
    modelPool_.Reuse();
    brandPool_.Reuse();
    nextCarId = 0;
    nextModelId = 0;
    nextBrandId = 0;
}

void Database::ReserveCars(size_t count) noexcept
{
    try {
        cars.reserve(cars.size() + count);
        BuildPlateIndex();
        plates_.Reserve(cars.size() + count);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void Database::PrefetchPlates(std::span<const std::u16string_view> plateTexts) const
{
    if (!plates_.built()) return;
    std::array<std::u16string_view, PlateIndex::kPrefetchedAtOnce> plates;
    const size_t count = std::min(plateTexts.size(), plates.size());
    for (size_t i = 0; i < count; ++i) plates[i] = Trimmed(plateTexts[i]);
    plates_.Prefetch(std::span(plates).first(count));
}

void Database::BuildPlateIndex()
{
    if (!plates_.built()) plates_.Build(cars);
}

Car* Database::FirstCarWithPlate(std::u16string_view plate)
{
    BuildPlateIndex();
    return plates_.First(plate);
}

Brand* Database::FirstBrandNamed(std::u16string_view name)
{
    if (!brandNames_.built())
        brandNames_.Build(brands.size(), [this](const auto& add) {
            for (const auto& brand : brands) add(brand.get());
        });
    return brandNames_.Find(nullptr, name);
}

CarModel* Database::FirstModelNamed(const Brand& brand, std::u16string_view name)
{
    if (!modelNames_.built())
        modelNames_.Build(models.size(), [this](const auto& add) {
            for (const auto& owner : brands)
                for (CarModel* model : owner->models) add(model);
        });
    return modelNames_.Find(&brand, name);
}

CarModel* Database::FindModel(std::u16string_view brandName, std::u16string_view modelName)
{
    const Brand* brand = FirstBrandNamed(brandName);
    return brand != nullptr ? FirstModelNamed(*brand, modelName) : nullptr;
}

void Database::ListsRebuilt()
{
    plates_.Forget();
    brandNames_.Forget();
    modelNames_.Forget();
}
