/*
 * Checks the inventory's file format from both sides: the bytes Store writes, and what Load makes
 * of good, cut-off, contradictory and very large input. Expected files are spelled out number by
 * number with Bytes, or stored from a Database built through its own edits, then loaded and
 * compared by ExpectSameInventory. Failing loads go through LoadFailure, which returns the thrown
 * error while the Database stays with the caller, so a test can check the cause, the offset and
 * the records already read. The offsets follow one layout: three counters, then brands, models and
 * cars, each list behind its count.
 */
#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/SameInventory.h"
#include "tests/support/ThrownArchiveError.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The reference file, built without Store so that the two can be compared. An Int takes four
// bytes, a string here four bytes plus two per character: counters at 0 to 11, brands at 12 to 31,
// the model list at 32 to 55, the car list at 56 to 89, 90 bytes in all. The cut-off test relies
// on these positions, so a change here moves its offsets.
Bytes WorkedExampleBytes()
{
    Bytes b;
    b.Int(1).Int(1).Int(1);
    b.Int(1).Int(0).Str(u"Audi");
    b.Int(1).Int(0).Int(0).Str(u"A4").Int(5);
    b.Int(1).Int(0).Int(0).Str(u"AB12345").Int(2001);
    return b;
}

// Must describe the same inventory as WorkedExampleBytes: one record of each kind with id 0, which
// leaves every counter at 1. EXPECT is used because a failed ASSERT returns without a value, which
// a function returning a Database cannot do.
Database WorkedExample()
{
    Database db;
    EXPECT_EQ(db.AddModel(u"Audi", u"5", u"A4"), AddResult::Added);
    EXPECT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"2001", u"AB12345"), AddResult::Added);
    return db;
}

// Loads into the caller's db itself, not into a copy, so that the records kept before the error
// can be examined afterwards.
ThrownArchiveError LoadFailure(Database& db, ByteDevice& device)
{
    return ArchiveErrorThrownBy([&] {
        Archive ar(device, Archive::Direction::Load);
        db.Serialize(ar);
    });
}

ThrownArchiveError LoadFailure(Database& db, const std::vector<uint8_t>& bytes)
{
    MemoryDevice device(bytes);
    return LoadFailure(db, device);
}

TEST(DatabaseFile, EmptyInventoryIsTwentyFourZeroBytes)
{
    Database db;
    // Three counters and three counts, four bytes each, make 24.
    const std::vector<uint8_t> zeros(24, 0);
    EXPECT_EQ(Store(db), zeros);

    // Starts from a filled inventory, so the comparison fails unless loading drops the old records
    // and counters.
    Database loaded = WorkedExample();
    Load(loaded, zeros);
    ExpectSameInventory(loaded, db);
}

TEST(DatabaseFile, WorkedExampleIsNinetyBytesAndLoadsBack)
{
    Database db = WorkedExample();
    const std::vector<uint8_t> bytes = Store(db);
    ASSERT_EQ(bytes.size(), 90u);
    EXPECT_EQ(bytes, WorkedExampleBytes().data);

    Database loaded;
    Load(loaded, bytes);
    ExpectSameInventory(loaded, db);
}

TEST(DatabaseFile, StoreThenLoadKeepsEverything)
{
    Database db;
    ASSERT_EQ(db.AddModel(u"Škoda", u"5", u"Octavia"), AddResult::Added);
    // The car symbol lies beyond U+FFFF and takes two UTF-16 units, so the stored length must
    // count units, not visible characters.
    ASSERT_EQ(db.AddModel(u"東風", u"-3", u"\U0001F697 Mk II"), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"Škoda", u"3", u"Fabia"), AddResult::Added);
    ASSERT_EQ(db.AddModel(u"Lonely", u"", u""), AddResult::MissingField);  // a brand without models
    ASSERT_EQ(db.AddModel(u"東風", u"4", u"Unused"), AddResult::Added);    // a model without cars
    const std::vector<std::pair<int, Text>> cars = {{0, u"P-1"}, {1, u"Q-2"}, {0, u"R-3"},
                                                    {2, u"S-4"}, {1, u"T-5"}, {0, u"\u00C4-6"}};
    for (const auto& [model, plate] : cars)
        ASSERT_EQ(db.AddCar(db.models[model]->brand, db.models[model].get(), u"1999", plate), AddResult::Added);
    db.DeleteCar(db.cars.back().get());  // the counter stays above every id in use
    // Ids 0, 2, 3 and 4 remain. Id 2 now sits at index 1, so a load that numbered cars by position
    // would be noticed.
    db.DeleteCar(db.cars[1].get());
    ASSERT_EQ(db.UpdateCar(*db.cars[0], u"P-1", u"-2147483648"), AddResult::Added);

    Database loaded;
    Load(loaded, Store(db));
    ExpectSameInventory(loaded, db);
    // Six cars were added, so the counter is 6. Working it out from the highest remaining id, 4,
    // would give 5 and hand out a used id again.
    EXPECT_EQ(loaded.nextCarId, 6);
    ASSERT_EQ(loaded.AddCar(loaded.brands[0].get(), loaded.models[0].get(), u"2020", u"NEW"), AddResult::Added);
    EXPECT_EQ(loaded.cars.back()->id, 6);
}

// Every model's list takes its cars in file order, also where the cars are
// many, come in blocks and reach their models at random, and where model
// positions no longer fit in sixteen bits.
TEST(DatabaseFile, ModelsListTheirCarsInFileOrderAtAnySize)
{
    struct Case {
        int models;
        int cars;
    };
    for (const Case c : {Case{3, 10}, Case{20000, 150000}, Case{70000, 140000}}) {
        SCOPED_TRACE(std::to_string(c.models) + " models, " + std::to_string(c.cars) + " cars");
        auto digits = [](int n) {
            const std::string text = std::to_string(n);
            return Text(text.begin(), text.end());
        };
        Database db;
        // The number serves as the name because a repeated name under one brand would be refused
        // as a duplicate.
        for (int m = 0; m < c.models; ++m) ASSERT_EQ(db.AddModel(u"Brand", u"4", digits(m)), AddResult::Added);
        for (int car = 0; car < c.cars; ++car) {
            // 7919 is prime and divides none of the three model counts, so the walk reaches every
            // model before it repeats. With 20000 models, cars 0 to 3 go to models 0, 7919, 15838
            // and 3757.
            CarModel* model = db.models[static_cast<size_t>(car) * 7919 % static_cast<size_t>(c.models)].get();
            ASSERT_EQ(db.AddCar(model->brand, model, u"2000", digits(car)), AddResult::Added);
        }
        Database loaded;
        Load(loaded, Store(db));
        ExpectSameInventory(loaded, db);
    }
}

// A value outside its limits must be reported at the byte where its own field starts, not where
// reading stopped. For "negative brand id" that is 12 bytes of counters, 4 of count, 4 for id 0
// and 6 for "A", hence 26.
TEST(DatabaseFile, BrokenLimitsFailNamingWhatAndWhere)
{
    const struct {
        const char* name;
        Bytes bytes;
        uint64_t offset;
        const char* message;
        // Records expected to remain in the inventory after the error; the faulty record itself is
        // not among them.
        size_t brands, models;
    } cases[] = {
        {"negative brand counter", Bytes().Int(-1).Int(0).Int(0).Int(0), 0,
         "The file is not a valid inventory: the brand counter is negative (-1) at byte 0.", 0, 0},
        {"negative model counter", Bytes().Int(0).Int(-5).Int(0).Int(0).Int(0), 4,
         "The file is not a valid inventory: the model counter is negative (-5) at byte 4.", 0, 0},
        {"brand id at the counter", Bytes().Int(1).Int(0).Int(0).Int(1).Int(1).Str(u"A"), 16,
         "The file is not a valid inventory: the brand id 1 is out of range (the brand counter is 1) at byte 16.", 0,
         0},
        {"negative brand id", Bytes().Int(1).Int(0).Int(0).Int(2).Int(0).Str(u"A").Int(-1).Str(u"B"), 26,
         "The file is not a valid inventory: the brand id -1 is out of range (the brand counter is 1) at byte 26.", 1,
         0},
        {"model id out of range", Bytes().Int(1).Int(1).Int(0).Int(1).Int(0).Str(u"A").Int(1).Int(7), 30,
         "The file is not a valid inventory: the model id 7 is out of range (the model counter is 1) at byte 30.", 1,
         0},
        {"model names a brand not read", Bytes().Int(2).Int(1).Int(0).Int(1).Int(0).Str(u"A").Int(1).Int(0).Int(1), 34,
         "The file is not a valid inventory: a model refers to brand 1, but no brand with that id comes before it at "
         "byte 34.",
         1, 0},
        {"model names a brand beyond the counter", Bytes().Int(1).Int(1).Int(0).Int(0).Int(1).Int(0).Int(99), 24,
         "The file is not a valid inventory: a model refers to brand 99, outside the range of brand ids (the brand "
         "counter is 1) at byte 24.",
         0, 0},
        {"car names a model not read",
         Bytes().Int(1).Int(2).Int(0).Int(1).Int(0).Str(u"A").Int(1).Int(0).Int(0).Str(u"M").Int(4).Int(1).Int(0).Int(
             1),
         56,
         "The file is not a valid inventory: a car refers to model 1, but no model with that id comes before it at "
         "byte 56.",
         1, 1},
        {"car names a negative model", Bytes().Int(0).Int(0).Int(0).Int(0).Int(0).Int(1).Int(0).Int(-1), 28,
         "The file is not a valid inventory: a car refers to model -1, outside the range of model ids (the model "
         "counter is 0) at byte 28.",
         0, 0},

    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database db;
        const ThrownArchiveError error = LoadFailure(db, c.bytes.data);
        EXPECT_EQ(error.cause, ArchiveCause::BadFormat);
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_EQ(error.message, c.message);
        // What was complete before the fault stays, linked.
        EXPECT_EQ(db.brands.size(), c.brands);
        EXPECT_EQ(db.models.size(), c.models);
        EXPECT_TRUE(db.cars.empty());
        // No case keeps more than one model, so its brand's list must hold exactly that model.
        for (const auto& model : db.models) EXPECT_EQ(model->brand->models, std::vector<CarModel*>{model.get()});
    }
}

// Here the expected offset is the length of the shortened file, the point where the bytes ran out,
// even when the field began earlier.
TEST(DatabaseFile, EveryCutOffFailsAsEndOfFileNamingTheField)
{
    const std::vector<uint8_t> whole = WorkedExampleBytes().data;
    // Keys are cut positions, sampled so that each field is hit at least once. A string has two
    // wordings: at 21 its length is still unread, while at 31 the length 4 is known and can be
    // quoted.
    const std::map<size_t, const char*> fields = {
        {0, "the brand counter"},
        {7, "the model counter"},
        {11, "the car counter"},
        {15, "the brand count"},
        {16, "a brand's id"},
        {21, "a brand's name"},
        {31, "a brand's name that claims 4 characters,"},
        {34, "the model count"},
        {38, "a model's id"},
        {42, "a model's brand id"},
        {47, "a model's name"},
        {54, "a model's door count"},
        {58, "the car count"},
        {62, "a car's id"},
        {66, "a car's model id"},
        {71, "a car's plate number"},
        {85, "a car's plate number that claims 7 characters,"},
        {89, "a car's year"},
    };
    // Stops one short of the full size, because all 90 bytes load without an error.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
        MemoryDevice memory(part);
        TrickleDevice pipe(part, 3);
        LendingDevice file(part, 5);
        // The same cut must give the same error whether the bytes come at once or in small pieces.
        // Reading uses a device up, so each cut gets new ones.
        for (ByteDevice* device :
             {static_cast<ByteDevice*>(&memory), static_cast<ByteDevice*>(&pipe), static_cast<ByteDevice*>(&file)}) {
            Database db;
            const ThrownArchiveError error = LoadFailure(db, *device);
            EXPECT_EQ(error.cause, ArchiveCause::EndOfFile) << "a cut-off file loaded";
            EXPECT_EQ(error.offset, cut);
            if (auto field = fields.find(cut); field != fields.end()) {
                EXPECT_EQ(error.message, "The file ends inside " + std::string(field->second) + " at byte " +
                                             std::to_string(cut) + ".");
            }
            // A record counts only once its last field is read: the brand ends at byte 32 and the
            // model at byte 56. The car would need all 90 bytes, so it never appears.
            EXPECT_EQ(db.brands.size(), cut >= 32 ? 1u : 0u);
            EXPECT_EQ(db.models.size(), cut >= 56 ? 1u : 0u);
            EXPECT_TRUE(db.cars.empty());
        }
    }
}

TEST(DatabaseFile, HugeCountsInAHugeFileFailOnTheirFirstRecordNotOnTheReservation)
{
    // A sparse file of 8 GB claims two billion records of each kind; the
    // lists are reserved for what its bytes could hold. Only a 32-bit
    // system cannot reserve that much, and the load must still reach the
    // first record's fault.
    const int32_t max = 2147483647;
    // Where the list type allows that many entries, as on usual 64-bit systems, the reservation
    // could really be attempted, so the test is skipped.
    if (std::vector<std::unique_ptr<Car>>().max_size() >= static_cast<uint64_t>(max))
        GTEST_SKIP() << "lists here can be reserved for two billion records";
    const struct {
        const char* name;
        Bytes head;
        uint64_t offset;
        const char* fault;
    } cases[] = {
        {"brands", Bytes().Int(0).Int(0).Int(0).Int(max), 16, "the brand id 0 is out of range"},
        {"models", Bytes().Int(0).Int(0).Int(0).Int(0).Int(max), 20, "the model id 0 is out of range"},
        {"cars", Bytes().Int(0).Int(0).Int(0).Int(0).Int(0).Int(max), 28, "a car refers to model 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes after the head read as zero, so the first record gets id 0, which a counter of
        // 0 already rules out. The 64-bit operand matters because 8 << 30 does not fit in 32 bits.
        ZeroTailDevice file(c.head.data, uint64_t{8} << 30);
        Database db;
        const ThrownArchiveError error = LoadFailure(db, file);
        EXPECT_EQ(error.cause, ArchiveCause::BadFormat);
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_NE(error.message.find(c.fault), std::string::npos) << error.message;
    }
}

// The brand counter is 1 although two brands follow: it limits the ids, not the number of records.
// Both brands stay in the list, and only the lookup by id prefers the later one.
TEST(DatabaseFile, LaterRecordWithTheSameIdWins)
{
    // Two brands with id 0; the model attaches to the second.
    const Bytes bytes = Bytes()
                            .Int(1)
                            .Int(1)
                            .Int(0)
                            .Int(2)
                            .Int(0)
                            .Str(u"First")
                            .Int(0)
                            .Str(u"Second")
                            .Int(1)
                            .Int(0)
                            .Int(0)
                            .Str(u"M")
                            .Int(2)
                            .Int(0);
    Database db;
    Load(db, bytes.data);
    ASSERT_EQ(db.brands.size(), 2u);
    EXPECT_TRUE(db.brands[0]->models.empty());
    EXPECT_EQ(db.models[0]->brand, db.brands[1].get());
}

TEST(DatabaseFile, NegativeCountsReadNothingAndTrailingBytesAreIgnored)
{
    // The counters 3, 4 and 5 are kept although no records follow. The smallest int32 is written
    // as a subtraction because 2147483648 alone does not fit in an int.
    const Bytes bytes = Bytes().Int(3).Int(4).Int(5).Int(-1).Int(-7).Int(-2147483647 - 1).List({0xDE, 0xAD});
    Database db;
    Load(db, bytes.data);
    EXPECT_TRUE(db.brands.empty() && db.models.empty() && db.cars.empty());
    EXPECT_EQ(db.nextCarId, 5);
}

TEST(DatabaseFile, EightBitStringsLoad)
{
    // The string is one length byte, 6, followed by one byte per character, without the four-byte
    // start of the wide form. The last byte, 0xEB, must become U+00EB.
    const Bytes bytes =
        Bytes().Int(1).Int(0).Int(0).Int(1).Int(0).List({0x06, 'C', 'i', 't', 'r', 'o', 0xEB}).Int(0).Int(0);
    Database db;
    Load(db, bytes.data);
    EXPECT_EQ(db.brands[0]->name, u"Citro\u00EB");
}

}  // namespace

namespace {

TEST(DatabaseFile, ALoadCutInsideACarKeepsTheCarsBeforeItLinked)
{
    Database db = WorkedExample();
    ASSERT_EQ(db.AddCar(db.brands[0].get(), db.models[0].get(), u"2002", u"CD-2"), AddResult::Added);
    std::vector<uint8_t> bytes = Store(db);
    // The file ends with the plate's four characters in 8 bytes and the year in 4. Dropping 6
    // removes the year and the plate's last character.
    bytes.resize(bytes.size() - 6);  // inside the second plate

    Database loaded;
    EXPECT_EQ(LoadFailure(loaded, bytes).cause, ArchiveCause::EndOfFile);
    ASSERT_EQ(loaded.cars.size(), 1u);
    EXPECT_EQ(loaded.cars[0]->plate, u"AB12345");
    EXPECT_EQ(loaded.models[0]->cars, std::vector<Car*>{loaded.cars[0].get()});
    // The counter comes from the start of the file, before any car, so it still accounts for the
    // car that was lost.
    EXPECT_EQ(loaded.nextCarId, 2);
}

}  // namespace

namespace {

// Ids a file can choose freely within the counters: spread far apart, in
// steps that would pile them into one bucket of a table keyed by the id
// itself, backwards, and repeated. Each car must find the last model with
// the id it names.
TEST(DatabaseFile, AnyChoiceOfIdsResolvesToTheLastRecordWithThatId)
{
    constexpr int32_t kModels = 3000;
    // The model counter is 2147483647, so 2147483646 is the highest id allowed. The largest
    // products stay below it: 2999 * 715827 is 2146765173. In "each twice", models 0 and 1 share
    // id 0, models 2 and 3 share id 1000, and so on.
    const struct {
        const char* name;
        int32_t (*idOf)(int32_t);
    } schemes[] = {
        {"in order", [](int32_t m) { return m; }},
        {"backwards", [](int32_t m) { return kModels - 1 - m; }},
        {"multiples of 2^17", [](int32_t m) { return m * (1 << 17); }},
        {"multiples of a prime", [](int32_t m) { return m * 715827; }},
        {"near the limit", [](int32_t m) { return 2147483646 - m; }},
        {"each twice", [](int32_t m) { return m / 2 * 1000; }},
    };
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(scheme.name);
        Bytes b;
        b.Int(1).Int(2147483647).Int(0).Int(1).Int(0).Str(u"B");
        b.Int(kModels);
        for (int32_t m = 0; m < kModels; ++m) b.Int(scheme.idOf(m)).Int(0).Str(u"M").Int(m);
        b.Int(2 * kModels);
        // 7 and 3000 have no common factor, so the 6000 cars pass over each model position exactly
        // twice. The car's id is its loop number, which lets the check below work out again which
        // model id it named.
        for (int32_t c = 0; c < 2 * kModels; ++c) b.Int(c).Int(scheme.idOf(c * 7 % kModels)).Str(u"P").Int(c);
        Database db;
        Load(db, b.data);
        ASSERT_EQ(db.cars.size(), size_t{2 * kModels});
        std::map<int32_t, const CarModel*> lastWithId;
        // Models are visited in file order and a later one overwrites an earlier one, so the map
        // ends up with the last holder of each id. In "each twice", id 0 leads to model 1.
        for (const auto& model : db.models) lastWithId[model->id] = model.get();
        for (const auto& car : db.cars) ASSERT_EQ(car->model, lastWithId[scheme.idOf(car->id * 7 % kModels)]);
        size_t linked = 0;
        for (const auto& model : db.models) {
            for (const Car* car : model->cars) ASSERT_EQ(car->model, model.get());
            linked += model->cars.size();
        }
        // Together with the check above, an equal total shows that no car is missing from its
        // model's list. With repeated ids, the earlier model's list stays empty and the later one
        // gets four cars.
        EXPECT_EQ(linked, db.cars.size());
    }
}

}  // namespace
