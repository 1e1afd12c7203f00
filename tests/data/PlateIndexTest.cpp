#include "tests/support/Bytes.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// What the duplicate tests must answer, by the plain scan in list order.
const Car* FirstWithPlate(const Database& db, const Text& trimmed)
{
    for (const auto& car : db.cars)
        if (car->plate == trimmed) return car.get();
    return nullptr;
}

// A file of `cars` cars over two models whose plates come from a handful
// of texts, so that most plates are held more than once.
std::vector<uint8_t> FileWithRepeatedPlates(std::mt19937& rng, int cars, const std::vector<Text>& plates)
{
    Bytes b;
    b.Int(1).Int(2).Int(cars);
    b.Int(1).Int(0).Str(u"Brand");
    b.Int(2).Int(0).Int(0).Str(u"M0").Int(4).Int(1).Int(0).Str(u"M1").Int(4);
    b.Int(cars);
    for (int c = 0; c < cars; ++c) b.Int(c).Int(c % 2).Str(plates[rng() % plates.size()]).Int(2000);
    return b.data;
}

// Long random lives of an inventory: every AddCar and UpdateCar gives the
// result the scan would, whatever came before (duplicates loaded from a
// file, updates, deletions, stores and loads, clears).
TEST(PlateIndex, AnswersExactlyAsTheScanThroughEveryEditLoadAndClear)
{
    const std::vector<Text> plates = {u"A", u"B", u"C", u"AB", u"BA", u"D 1", u"a", u"\U0001F697", u"E"};
    const Text spaces[] = {u"", u" ", u"\t", u"\u3000"};
    for (uint32_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Database db;
        Load(db, FileWithRepeatedPlates(rng, 1 + static_cast<int>(rng() % 30), plates));
        for (int step = 0; step < 300; ++step) {
            const Text plate = plates[rng() % plates.size()];
            const Text typed = spaces[rng() % 4] + plate + spaces[rng() % 4];
            const Car* holder = FirstWithPlate(db, plate);
            switch (rng() % 10) {
                case 0:
                case 1:
                case 2: {
                    CarModel* model = db.models[rng() % db.models.size()].get();
                    const auto expected = holder ? AddResult::Duplicate : AddResult::Added;
                    ASSERT_EQ(db.AddCar(model->brand, model, u"1999", typed), expected) << step;
                    if (expected == AddResult::Added) {
                        EXPECT_EQ(FirstWithPlate(db, plate), db.cars.back().get());
                    }
                    break;
                }
                case 3:
                case 4:
                case 5:
                    if (!db.cars.empty()) {
                        Car& car = *db.cars[rng() % db.cars.size()];
                        const Text before = car.plate;
                        const auto expected = holder && holder != &car ? AddResult::Duplicate : AddResult::Added;
                        ASSERT_EQ(db.UpdateCar(car, typed, u"2001"), expected) << step;
                        EXPECT_EQ(car.plate, expected == AddResult::Added ? plate : before);
                    }
                    break;
                case 6:
                case 7:
                    if (!db.cars.empty()) db.DeleteCar(db.cars[rng() % db.cars.size()].get());
                    break;
                case 8: {
                    Database reloaded;
                    Load(reloaded, Store(db));
                    db = std::move(reloaded);
                    break;
                }
                case 9:
                    if (rng() % 8 == 0) {
                        db.Clear();
                        ASSERT_EQ(db.AddModel(u"Brand", u"4", u"M0"), AddResult::Added);
                    }
                    break;
            }
        }
        if (HasFailure()) return;
    }
}

}  // namespace
