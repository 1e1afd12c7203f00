/*
 * Exercises the edits on an inventory in memory: adding models and cars, updating, deleting and
 * clearing. The table tests build a new Database for each row and fix the order in which an edit
 * tests its input, since that order decides which result is returned and what a refused edit
 * leaves behind. The other tests mostly start from the Inventory fixture and check the links
 * between brands, models and cars in both directions. Ids and their counters are checked
 * throughout, because an id must not be given out twice until Clear restarts the numbering.
 */
#include "data/Database.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace {

// Brand "Audi" (id 0) with model "A4" (id 0), which has car "AB-1" (id 0).
struct Inventory : ::testing::Test {
    Database db;
    void SetUp() override
    {
        ASSERT_EQ(db.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
        ASSERT_EQ(db.AddCar(audi(), a4(), u"2000", u"AB-1"), AddResult::Added);
    }
    // These accessors look the record up at each call, so they work again once a cleared inventory
    // is refilled. They need at least one record in the list, as the index is not checked.
    Brand* audi() { return db.brands[0].get(); }
    CarModel* a4() { return db.models[0].get(); }
    Car* firstCar() { return db.cars[0].get(); }
};

// The order is: brand blank, find or create the brand, door count blank, name blank, duplicate
// name, add. Texts are compared trimmed but with case, so " A4 " is a duplicate while "a4" is new.
// A door count only has to be non-blank: "x" is accepted.
TEST(AddModel, ResultsFollowTheOrderOfItsSteps)
{
    const struct {
        Text brand, doors, name;
        AddResult result;
        size_t brands, models;
    } cases[] = {
        {u"", u"4", u"A6", AddResult::MissingField, 1, 1},
        {u" \t ", u"4", u"A6", AddResult::MissingField, 1, 1},
        // A new brand is created before the door count and the name are tested, and stays.
        {u"BMW", u"", u"", AddResult::MissingField, 2, 1},
        {u"BMW", u"4", u"  ", AddResult::MissingField, 2, 1},
        {u"BMW", u"4", u"A4", AddResult::Added, 2, 2},
        // The door count is tested before the duplicate name.
        {u"Audi", u" ", u"A4", AddResult::MissingField, 1, 1},
        {u"Audi", u"4", u" A4 ", AddResult::Duplicate, 1, 1},
        {u"Audi", u"4", u"a4", AddResult::Added, 1, 2},
        {u" Audi ", u"x", u"A6", AddResult::Added, 1, 2},
        {u"audi", u"4", u"A4", AddResult::Added, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::tuple(c.brand, c.doors, c.name)));
        Database d;
        ASSERT_EQ(d.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
        EXPECT_EQ(d.AddModel(c.brand, c.doors, c.name), c.result);
        EXPECT_EQ(d.brands.size(), c.brands);
        EXPECT_EQ(d.models.size(), c.models);
        // Ids start at 0 and nothing is deleted here, so each counter equals the number of
        // records, including a brand left by a refused edit.
        EXPECT_EQ(d.nextBrandId, static_cast<int32_t>(c.brands));
        EXPECT_EQ(d.nextModelId, static_cast<int32_t>(c.models));
    }
}

TEST_F(Inventory, AddModelTrimsConvertsAndLinksBothWays)
{
    // Trimming covers the no-break space U+00A0 as well as tabs and blanks. The door count is read
    // as a leading number: the blank is skipped, the sign kept, and reading stops at " doors",
    // giving -2.
    ASSERT_EQ(db.AddModel(u"  Skoda \u00A0", u" -2 doors", u"\tOctavia "), AddResult::Added);
    const Brand& skoda = *db.brands.back();
    const CarModel& octavia = *db.models.back();
    EXPECT_EQ(skoda.id, 1);
    EXPECT_EQ(skoda.name, u"Skoda");
    EXPECT_EQ(octavia.id, 1);
    EXPECT_EQ(octavia.name, u"Octavia");
    EXPECT_EQ(octavia.doorCount, -2);
    EXPECT_EQ(octavia.brand, &skoda);
    ASSERT_EQ(skoda.models.size(), 1u);
    EXPECT_EQ(skoda.models[0], &octavia);
}

TEST_F(Inventory, BrandLeftByAFailedAddModelIsReused)
{
    ASSERT_EQ(db.AddModel(u"BMW", u"", u"X5"), AddResult::MissingField);
    ASSERT_EQ(db.brands.size(), 2u);
    EXPECT_TRUE(db.brands[1]->models.empty());
    // The leading blank shows that the name is trimmed before the search; otherwise a third brand
    // would appear.
    ASSERT_EQ(db.AddModel(u" BMW", u"5", u"X5"), AddResult::Added);
    EXPECT_EQ(db.brands.size(), 2u);
    EXPECT_EQ(db.models.back()->brand, db.brands[1].get());
}

// A missing brand or model, a blank year and a blank plate are all tested before the duplicate
// plate. A year like "old" passes, since only blank text counts as missing.
TEST(AddCar, ResultsFollowTheOrderOfItsSteps)
{
    const struct {
        bool brand, model;
        Text year, plate;
        AddResult result;
    } cases[] = {
        {false, true, u"2001", u"XY-9", AddResult::MissingField},
        {true, false, u"2001", u"XY-9", AddResult::MissingField},
        {true, true, u"", u"", AddResult::MissingField},
        {true, true, u" ", u"AB-1", AddResult::MissingField},  // year before the duplicate test
        {true, true, u"2001", u"\r\n", AddResult::MissingField},
        {true, true, u"2001", u" AB-1 ", AddResult::Duplicate},
        {true, true, u"2001", u"ab-1", AddResult::Added},
        {true, true, u"old", u"XY-9", AddResult::Added},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::tuple(c.brand, c.model, c.year, c.plate)));
        Database d;
        ASSERT_EQ(d.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
        ASSERT_EQ(d.AddCar(d.brands[0].get(), d.models[0].get(), u"2000", u"AB-1"), AddResult::Added);
        const AddResult got =
            d.AddCar(c.brand ? d.brands[0].get() : nullptr, c.model ? d.models[0].get() : nullptr, c.year, c.plate);
        EXPECT_EQ(got, c.result);
        // One car exists beforehand, so success means two cars and a counter of 2. A refusal must
        // leave the list, the model's list and the counter untouched.
        const size_t expected = c.result == AddResult::Added ? 2 : 1;
        EXPECT_EQ(d.cars.size(), expected);
        EXPECT_EQ(d.models[0]->cars.size(), expected);
        EXPECT_EQ(d.nextCarId, static_cast<int32_t>(expected));
    }
}

TEST_F(Inventory, AddCarStoresTrimmedPlateAndConvertedYear)
{
    // The ideographic space U+3000 is trimmed at the front, but the blank inside "XY 9" belongs to
    // the plate and stays. The year keeps its leading digits and drops "abc".
    ASSERT_EQ(db.AddCar(audi(), a4(), u" 1999abc ", u"\u3000XY 9 "), AddResult::Added);
    const Car& car = *db.cars.back();
    EXPECT_EQ(car.id, 1);
    EXPECT_EQ(car.plate, u"XY 9");
    EXPECT_EQ(car.year, 1999);
    EXPECT_EQ(car.model, a4());
    EXPECT_EQ(a4()->cars.back(), &car);
}

TEST_F(Inventory, AddCarLinksToTheModelAloneWhateverBrandIsSelected)
{
    ASSERT_EQ(db.AddModel(u"BMW", u"4", u"X5"), AddResult::Added);
    // The brand passed here is not the model's own. It has to be present, but the car is attached
    // through the model only.
    ASSERT_EQ(db.AddCar(db.brands[1].get(), a4(), u"2001", u"XY-9"), AddResult::Added);
    EXPECT_EQ(db.cars.back()->model, a4());
    EXPECT_TRUE(db.models[1]->cars.empty());
}

TEST_F(Inventory, FailedAddCarConsumesNoId)
{
    ASSERT_EQ(db.AddCar(audi(), a4(), u"2001", u"AB-1"), AddResult::Duplicate);
    ASSERT_EQ(db.AddCar(audi(), nullptr, u"2001", u"XY-9"), AddResult::MissingField);
    ASSERT_EQ(db.AddCar(audi(), a4(), u"2001", u"XY-9"), AddResult::Added);
    // The fixture's car has id 0, so id 1 shows that neither refusal moved the counter.
    EXPECT_EQ(db.cars.back()->id, 1);
}

// A loaded file can leave a counter at the int32 limit; the next id would
// overflow it, so the edit refuses and the inventory keeps what it had.
TEST_F(Inventory, ExhaustedCountersRefuseNewRecords)
{
    constexpr int32_t kLimit = std::numeric_limits<int32_t>::max();
    db.nextCarId = kLimit;
    try {
        db.AddCar(audi(), a4(), u"2001", u"XY-9");
        // Without this line the test would pass silently if nothing were thrown.
        ADD_FAILURE() << "a car got an id past the limit";
    } catch (const std::overflow_error& error) {
        // Ids were handed out up to the limit; they need not all be in use.
        EXPECT_STREQ(error.what(),
                     "All car ids up to 2147483647 have been handed out: the inventory cannot take another car.");
    }
    // The refusal must come before anything is linked: neither the inventory nor the model's list
    // may hold a half-added car, and the counter must not wrap.
    EXPECT_EQ(db.cars.size(), 1u);
    EXPECT_EQ(a4()->cars.size(), 1u);
    EXPECT_EQ(db.nextCarId, kLimit);

    db.nextModelId = kLimit;
    // The brand exists already, so only the model counter can stop this edit.
    EXPECT_THROW(db.AddModel(u"Audi", u"4", u"A6"), std::overflow_error);
    EXPECT_EQ(db.models.size(), 1u);
    EXPECT_EQ(audi()->models.size(), 1u);

    db.nextBrandId = kLimit;
    EXPECT_THROW(db.AddModel(u"BMW", u"4", u"X1"), std::overflow_error);
    // The model counter is still at its limit too. An unchanged brand count shows that the brand
    // step itself refused; had the model step thrown, BMW would have been left behind.
    EXPECT_EQ(db.brands.size(), 1u);

    // The limit itself is never given out, since the counter must stay above each id. The last
    // usable id is therefore one below it, 2147483646.
    db.nextCarId = kLimit - 1;
    ASSERT_EQ(db.AddCar(audi(), a4(), u"2001", u"XY-9"), AddResult::Added);
    EXPECT_EQ(db.cars.back()->id, kLimit - 1);
}

// The order is: plate blank, plate held by another car, year blank. The car's own plate is no
// duplicate, so " AB-1 " with a new year succeeds. Nothing is written until all tests pass: "XY-9"
// with a blank year leaves the old plate in place.
TEST(UpdateCar, ResultsFollowTheOrderOfItsSteps)
{
    const struct {
        Text plate, year;
        AddResult result;
        Text plateAfter;
        int32_t yearAfter;
    } cases[] = {
        {u" ", u"2010", AddResult::MissingField, u"AB-1", 2000},
        {u"CD-2", u"", AddResult::Duplicate, u"AB-1", 2000},  // plate tested before the year
        {u"XY-9", u"", AddResult::MissingField, u"AB-1", 2000},
        {u" AB-1 ", u"2010", AddResult::Added, u"AB-1", 2010},
        {u"XY-9", u" 1999x", AddResult::Added, u"XY-9", 1999},
        {u"cd-2", u"-5", AddResult::Added, u"cd-2", -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::tuple(c.plate, c.year)));
        Database d;
        ASSERT_EQ(d.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
        ASSERT_EQ(d.AddCar(d.brands[0].get(), d.models[0].get(), u"2000", u"AB-1"), AddResult::Added);
        ASSERT_EQ(d.AddCar(d.brands[0].get(), d.models[0].get(), u"2002", u"CD-2"), AddResult::Added);
        Car& car = *d.cars[0];
        EXPECT_EQ(d.UpdateCar(car, c.plate, c.year), c.result);
        EXPECT_EQ(car.plate, c.plateAfter);
        EXPECT_EQ(car.year, c.yearAfter);
        EXPECT_EQ(car.id, 0);
        // The update changes the record in place, so pointers held by the inventory, the model and
        // callers remain valid.
        EXPECT_EQ(d.cars[0].get(), &car);
        EXPECT_EQ(d.models[0]->cars[0], &car);
    }
}

TEST(DeleteCar, RemovesByIdentityAndKeepsTheOrder)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"Audi", u"4", u"A6"), AddResult::Added);
    CarModel* a4 = db.models[0].get();
    CarModel* a6 = db.models[1].get();
    ASSERT_EQ(db.AddCar(db.brands[0].get(), a4, u"1", u"P"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), a6, u"1", u"Q"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), a4, u"1", u"R"), AddResult::Added);
    // Pointers are taken before deleting, because the positions in the list shift afterwards.
    Car* p = db.cars[0].get();
    Car* q = db.cars[1].get();
    Car* r = db.cars[2].get();

    // The copy has the same id, plate and model as q, so a deletion that compared contents would
    // remove the wrong car.
    Car lookalike = *q;  // equal contents, not in the inventory
    db.DeleteCar(&lookalike);
    EXPECT_EQ(db.cars.size(), 3u);

    db.DeleteCar(p);
    ASSERT_EQ(db.cars.size(), 2u);
    EXPECT_EQ(db.cars[0].get(), q);
    EXPECT_EQ(db.cars[1].get(), r);
    // Each model's list must lose its deleted car as well; otherwise it would keep a pointer to a
    // record that is gone.
    EXPECT_EQ(a4->cars, std::vector<Car*>{r});
    EXPECT_EQ(a6->cars, std::vector<Car*>{q});

    db.DeleteCar(r);  // the model's last car: the model and its brand stay
    EXPECT_TRUE(a4->cars.empty());
    EXPECT_EQ(db.models.size(), 2u);
    EXPECT_EQ(db.brands.size(), 1u);
    EXPECT_EQ(db.nextCarId, 3);
    // Plate "R" can be used again as soon as its car is deleted, but the new car gets id 3, not
    // the freed id 2.
    ASSERT_EQ(db.AddCar(db.brands[0].get(), a4, u"1", u"R"), AddResult::Added);
    EXPECT_EQ(db.cars.back()->id, 3);
}

TEST_F(Inventory, ClearEmptiesEverythingAndRestartsTheIds)
{
    // The second round clears an inventory that is already empty, which must be harmless.
    for (int round = 0; round < 2; ++round) {
        db.Clear();
        EXPECT_TRUE(db.cars.empty());
        EXPECT_TRUE(db.models.empty());
        EXPECT_TRUE(db.brands.empty());
        EXPECT_EQ(db.nextBrandId, 0);
        EXPECT_EQ(db.nextModelId, 0);
        EXPECT_EQ(db.nextCarId, 0);
    }
    // Reusing the same names and plate also shows that no old record is left to count as a
    // duplicate.
    ASSERT_EQ(db.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
    ASSERT_EQ(db.AddCar(audi(), a4(), u"2000", u"AB-1"), AddResult::Added);
    EXPECT_EQ(audi()->id, 0);
    EXPECT_EQ(a4()->id, 0);
    EXPECT_EQ(firstCar()->id, 0);
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Records live in blocks the inventory keeps; the sanitizer must still see
// a deleted car's memory as freed, as it would with one allocation a car.
TEST(DeleteCarDeathTest, AReferenceToADeletedCarIsCaughtUnderTheSanitizer)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"Audi", u"4", u"A4"), AddResult::Added);
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"2000", u"AB-1"), AddResult::Added);
    Car* car = db.cars[0].get();
    db.DeleteCar(car);
    // The statement runs in a child process that must die with this report. The volatile variable
    // keeps the read from being optimised away. The expected text is about poisoned memory, not
    // freed memory, because the block holding the car stays allocated and only the car's part is
    // marked unusable.
    EXPECT_DEATH(
        {
            volatile int32_t year = car->year;
            (void)year;
        },
        "use-after-poison");
}
#endif

}  // namespace
