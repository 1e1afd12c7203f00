#include "tests/support/Bytes.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The stored inventory without the three counters, which never go back.
std::vector<uint8_t> StoredRecords(Database& db)
{
    std::vector<uint8_t> bytes = Store(db);
    bytes.erase(bytes.begin(), bytes.begin() + 12);
    return bytes;
}

// Every per-parent list holds its children in list order, and every index
// answers as the scans of the lists would: a car passes the duplicate test
// with its own plate only when it is the first with that plate, and
// FindModel finds the first brand and model with their names.
void ExpectListsAndIndexesExact(Database& db)
{
    for (const auto& model : db.models) {
        std::vector<Car*> cars;
        for (const auto& car : db.cars)
            if (car->model == model.get()) cars.push_back(car.get());
        EXPECT_EQ(model->cars, cars);
    }
    for (const auto& brand : db.brands) {
        std::vector<CarModel*> models;
        for (const auto& model : db.models)
            if (model->brand == brand.get()) models.push_back(model.get());
        EXPECT_EQ(brand->models, models);
    }
    for (size_t i = 0; i < db.cars.size(); ++i) {
        Car& car = *db.cars[i];
        bool first = true;
        for (size_t j = 0; j < i && first; ++j) first = db.cars[j]->plate != car.plate;
        const int32_t year = car.year;
        EXPECT_EQ(db.UpdateCar(car, car.plate, std::u16string(u"1")), first ? AddResult::Added : AddResult::Duplicate)
            << "car " << i;
        car.year = year;
    }
    for (const auto& model : db.models) {
        const Brand* brand = nullptr;
        for (const auto& b : db.brands)
            if (b->name == model->brand->name) {
                brand = b.get();
                break;
            }
        const CarModel* expected = nullptr;
        for (CarModel* m : brand->models)
            if (m->name == model->name) {
                expected = m;
                break;
            }
        EXPECT_EQ(db.FindModel(model->brand->name, model->name), expected);
    }
}

// A loaded inventory where names and plates repeat, as only files can have
// them: brands "B" twice, model "M" twice under the first, plates A and B
// held three times.
std::vector<uint8_t> FileWithRepeats()
{
    Bytes b;
    b.Int(3).Int(3).Int(8);
    b.Int(3).Int(0).Str(u"B").Int(1).Str(u"B").Int(2).Str(u"\u0160koda");
    b.Int(3).Int(0).Int(0).Str(u"M").Int(4).Int(1).Int(0).Str(u"M").Int(2).Int(2).Int(2).Str(u"Fabia").Int(5);
    const Text plates[] = {u"A", u"B", u"A", u"C", u"B", u"A", u"B", u"D"};
    b.Int(8);
    for (int c = 0; c < 8; ++c) b.Int(c).Int(c % 3).Str(plates[c]).Int(2000 + c);
    return b.data;
}

// One edit as the window records it: done, then taken back and done again.
struct Step {
    std::function<void()> undo, redo;
};

// Makes a random edit that changes the inventory and returns its step, or
// returns no step when the edit was refused without changing anything.
std::optional<Step> RandomEdit(Database& db, std::mt19937& rng, std::vector<std::shared_ptr<void>>& keep)
{
    const Text names[] = {u"B", u"M", u"\u0160koda", u"N", u"Fabia", u"X"};
    const Text plates[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G"};
    const auto pick = [&](const auto& list) { return list[rng() % std::size(list)]; };
    switch (rng() % 4) {
        case 0: {
            const size_t brands = db.brands.size(), models = db.models.size();
            // An empty door count makes a new brand stay without its model.
            db.AddModel(pick(names), rng() % 3 == 0 ? u"" : u"4", pick(names));
            Brand* brand = db.brands.size() > brands ? db.brands.back().get() : nullptr;
            CarModel* model = db.models.size() > models ? db.models.back().get() : nullptr;
            if (brand == nullptr && model == nullptr) return std::nullopt;
            auto taken = std::make_shared<TakenModel>();
            keep.push_back(taken);
            return Step{[&db, taken, brand, model] { *taken = db.TakeModel(brand, model); },
                        [&db, taken] { db.PutBack(*taken); }};
        }
        case 1: {
            CarModel* model = db.models[rng() % db.models.size()].get();
            if (db.AddCar(model->brand, model, u"1999", pick(plates)) != AddResult::Added) return std::nullopt;
            Car* car = db.cars.back().get();
            auto taken = std::make_shared<TakenCar>();
            keep.push_back(taken);
            return Step{[&db, taken, car] { *taken = db.TakeCar(car); }, [&db, taken] { db.PutBack(*taken); }};
        }
        case 2: {
            if (db.cars.empty()) return std::nullopt;
            Car* car = db.cars[rng() % db.cars.size()].get();
            const CarValues before = db.ValuesOf(*car);
            if (db.UpdateCar(*car, pick(plates), rng() % 2 == 0 ? u"7" : u"8") != AddResult::Added) return std::nullopt;
            const CarValues after = db.ValuesOf(*car);
            return Step{[&db, car, before] { db.SetValues(*car, before); },
                        [&db, car, after] { db.SetValues(*car, after); }};
        }
        default: {
            if (db.cars.empty()) return std::nullopt;
            auto taken = std::make_shared<TakenCar>(db.TakeCar(db.cars[rng() % db.cars.size()].get()));
            keep.push_back(taken);
            Car* car = taken->car.get();
            return Step{[&db, taken] { db.PutBack(*taken); },
                        [&db, taken, car] { *taken = db.TakeCar(car, &taken->place); }};
        }
    }
}

// Long random runs of edits on an inventory with repeated names and plates,
// taken back one by one to the start and done again to the end: after every
// step the stored records are those before (or after) the edit, byte for
// byte, and every list and index is exact.
TEST(Undo, EveryStepRestoresTheRecordsTheirPlacesAndTheIndexes)
{
    for (uint32_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Database db;
        Load(db, FileWithRepeats());
        std::vector<std::shared_ptr<void>> keep;
        std::vector<Step> steps;
        std::vector<std::vector<uint8_t>> states{StoredRecords(db)};
        while (steps.size() < 25)
            if (auto step = RandomEdit(db, rng, keep)) {
                steps.push_back(*step);
                states.push_back(StoredRecords(db));
            }
        const int32_t counters[] = {db.nextBrandId, db.nextModelId, db.nextCarId};
        for (size_t i = steps.size(); i-- > 0;) {
            steps[i].undo();
            ASSERT_EQ(StoredRecords(db), states[i]) << "undo " << i;
            ExpectListsAndIndexesExact(db);
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].redo();
            ASSERT_EQ(StoredRecords(db), states[i + 1]) << "redo " << i;
            ExpectListsAndIndexesExact(db);
        }
        EXPECT_EQ(db.nextBrandId, counters[0]);
        EXPECT_EQ(db.nextModelId, counters[1]);
        EXPECT_EQ(db.nextCarId, counters[2]);
    }
}

TEST(Undo, TakenBackRecordsLeaveTheDuplicateTestsAndComeBackWithTheirIds)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"Lada", u"4", u"Niva"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1990", u"P 1"), AddResult::Added);
    TakenCar car = db.TakeCar(db.cars[0].get());
    TakenModel model = db.TakeModel(db.brands[0].get(), db.models[0].get());
    EXPECT_EQ(db.FindModel(u"Lada", u"Niva"), nullptr);

    // Made again, they are new records with new ids.
    ASSERT_EQ(db.AddModel(u"Lada", u"4", u"Niva"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1990", u"P 1"), AddResult::Added);
    EXPECT_EQ(db.brands[0]->id, 1);
    EXPECT_EQ(db.models[0]->id, 1);
    EXPECT_EQ(db.cars[0]->id, 1);
    db.Discard(db.TakeCar(db.cars[0].get()));
    db.Discard(db.TakeModel(db.brands[0].get(), db.models[0].get()));

    db.PutBack(model);
    const Car* back = db.PutBack(car);
    EXPECT_EQ(back->id, 0);
    EXPECT_EQ(db.FindModel(u"Lada", u"Niva"), db.models[0].get());
    EXPECT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1990", u" P 1"), AddResult::Duplicate);
    EXPECT_EQ(db.AddModel(u"Lada", u"4", u"Niva"), AddResult::Duplicate);
    EXPECT_EQ(db.nextCarId, 2);
}

TEST(Undo, ADiscardedCarsMemoryGoesToTheNextCar)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"Lada", u"4", u"Niva"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1990", u"A LONG PLATE NUMBER"), AddResult::Added);
    TakenCar taken = db.TakeCar(db.cars[0].get());
    const Car* slot = taken.car.get();
    db.Discard(std::move(taken));
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"1990", u"A LONG PLATE NUMBER"), AddResult::Added);
    EXPECT_EQ(db.cars[0].get(), slot);
}

}  // namespace
