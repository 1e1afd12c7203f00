#include "tests/data/AllocationProbe.h"
#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/ThrownArchiveError.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <set>

namespace {

// Every list consistent with the references, every reference to a record
// the inventory owns, every id within its counter: what must hold after
// any failure, whatever it interrupted.
void ExpectWhole(const Database& db)
{
    std::set<const Brand*> brands;
    std::set<const CarModel*> models;
    for (const auto& brand : db.brands) {
        brands.insert(brand.get());
        EXPECT_TRUE(brand->id >= 0 && brand->id < db.nextBrandId);
    }
    size_t listedModels = 0, listedCars = 0;
    for (const auto& model : db.models) {
        models.insert(model.get());
        EXPECT_TRUE(model->id >= 0 && model->id < db.nextModelId);
        ASSERT_TRUE(brands.count(model->brand));
    }
    for (const auto& brand : db.brands)
        for (const CarModel* model : brand->models) {
            ASSERT_TRUE(models.count(model));
            EXPECT_EQ(model->brand, brand.get());
            ++listedModels;
        }
    std::set<const Car*> cars;
    for (const auto& car : db.cars) {
        cars.insert(car.get());
        ASSERT_TRUE(models.count(car->model));
    }
    for (const auto& model : db.models)
        for (const Car* car : model->cars) {
            ASSERT_TRUE(cars.count(car));
            EXPECT_EQ(car->model, model.get());
            ++listedCars;
        }
    EXPECT_EQ(listedModels, db.models.size());
    EXPECT_EQ(listedCars, db.cars.size());
}

// Three brands, models with and without cars, a dozen cars; the plate
// index built.
Database Sample()
{
    Database db;
    for (const char16_t* brand : {u"Audi", u"BMW", u"Lada"})
        for (const char16_t* model : {u"One", u"Two"}) EXPECT_EQ(db.AddModel(brand, u"4", model), AddResult::Added);
    for (int c = 0; c < 12; ++c) {
        CarModel* model = db.models[c % 5].get();
        const Text plate = u"PLATE NUMBER " + Text(1, char16_t(u'A' + c));
        EXPECT_EQ(db.AddCar(model->brand, model, u"2000", plate), AddResult::Added);
    }
    return db;
}

// Runs `operation` on a fresh `setup()` with its k-th allocation failing,
// for k = 1, 2, ... until it completes without meeting the failure. After
// each failure the inventory must be whole and be what `allowed` accepts;
// the same operation then completes and leaves what it leaves on an
// inventory that never failed.
void ForEveryFailingAllocation(const std::function<Database()>& setup,
                               const std::function<AddResult(Database&)>& operation,
                               const std::function<bool(const Database& before, const Database& after)>& allowed)
{
    Database reference = setup();
    const AddResult expected = operation(reference);
    int failures = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        Database db = setup();
        const Database untouched = setup();
        AllocationProbe::FailAllocation(k);
        try {
            const AddResult result = operation(db);
            ASSERT_FALSE(AllocationProbe::Struck());
            EXPECT_EQ(result, expected);
            EXPECT_EQ(Store(db), Store(reference));
            break;
        } catch (const std::bad_alloc&) {
            ASSERT_TRUE(AllocationProbe::Struck());
            ++failures;
        }
        ExpectWhole(db);
        EXPECT_TRUE(allowed(untouched, db));
        EXPECT_EQ(operation(db), expected);
        ExpectWhole(db);
        EXPECT_EQ(Store(db), Store(reference));
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(failures, 0) << "the operation allocated nothing";
}

bool Unchanged(const Database& before, const Database& after)
{
    return Store(const_cast<Database&>(before)) == Store(const_cast<Database&>(after));
}

Database LoadedSample()
{
    Database sample = Sample();
    Database db;
    Load(db, Store(sample));
    return db;
}

// Twelve brands of one model each: the brand and model indexes are full,
// and the next new brand and model make both of them grow.
Database FullIndexes()
{
    Database db;
    for (char16_t c = u'A'; c < u'A' + 12; ++c) EXPECT_EQ(db.AddModel(Text(1, c), u"4", u"Model"), AddResult::Added);
    return db;
}

TEST(AllocationFailure, EveryEditCompletesOrChangesNothing)
{
    const struct {
        const char* name;
        std::function<Database()> setup;
        std::function<AddResult(Database&)> operation;
    } cases[] = {
        {"AddModel under an existing brand", Sample,
         [](Database& db) { return db.AddModel(u"BMW", u"2", u"A model name held on the heap"); }},
        {"AddModel under an existing brand right after a load", LoadedSample,
         [](Database& db) { return db.AddModel(u"BMW", u"2", u"A model name held on the heap"); }},
        {"AddModel with a taken name right after a load", LoadedSample,
         [](Database& db) { return db.AddModel(u"Lada", u"4", u"Two"); }},
        {"AddCar", Sample,
         [](Database& db) {
             return db.AddCar(db.brands[0].get(), db.models[0].get(), u"1999", u"A PLATE TOO LONG TO BE HELD INLINE");
         }},
        {"AddCar right after a load", LoadedSample,
         [](Database& db) {
             return db.AddCar(db.brands[0].get(), db.models[5].get(), u"1999", u"A PLATE TOO LONG TO BE HELD INLINE");
         }},
        {"AddCar listed later, as an import lists it, right after a load", LoadedSample,
         [](Database& db) {
             // A loaded model's list has no spare room: listing the car grows it.
             const size_t first = db.cars.size();
             CarModel* model = db.models[0].get();
             AddResult result;
             try {
                 result = db.AddCar(model->brand, model, u"1999", u"A PLATE TOO LONG TO BE HELD INLINE",
                                    ModelListing::Later);
             } catch (const std::bad_alloc&) {
                 db.ListCarsFrom(first);
                 throw;
             }
             db.ListCarsFrom(first);
             return result;
         }},
        {"AddCar with a taken plate right after a load", LoadedSample,
         [](Database& db) { return db.AddCar(db.brands[0].get(), db.models[5].get(), u"1", u"PLATE NUMBER C"); }},
        {"UpdateCar", Sample,
         [](Database& db) { return db.UpdateCar(*db.cars[3], u"A PLATE TOO LONG TO BE HELD INLINE", u"2001"); }},
        {"UpdateCar right after a load", LoadedSample,
         [](Database& db) { return db.UpdateCar(*db.cars[3], u"A PLATE TOO LONG TO BE HELD INLINE", u"2001"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForEveryFailingAllocation(c.setup, c.operation, Unchanged);
    }
}

// A new brand is made before the model's fields are tested, and stays
// whatever follows; memory running out after it is no different.
TEST(AllocationFailure, AddModelLeavesAtMostTheNewBrand)
{
    const struct {
        const char* name;
        std::function<Database()> setup;
    } cases[] = {
        {"indexes with room", Sample},
        {"indexes not built yet", LoadedSample},
        {"indexes that must grow", FullIndexes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForEveryFailingAllocation(
            c.setup, [](Database& db) { return db.AddModel(u"Skoda", u"5", u"Octavia"); },
            [&](const Database& before, const Database& after) {
                if (Unchanged(before, after)) return true;
                Database withBrand = c.setup();
                withBrand.AddModel(u"Skoda", u"", u"");
                return Unchanged(withBrand, after);
            });
    }
}

// The state a failed load leaves: the counters and a prefix of each list
// of the complete load, linked.
bool IsPrefixOf(const Database& whole, const Database& part)
{
    auto prefix = [](const auto& all, const auto& some, auto same) {
        if (some.size() > all.size()) return false;
        for (size_t i = 0; i < some.size(); ++i)
            if (!same(*all[i], *some[i])) return false;
        return true;
    };
    return prefix(whole.brands, part.brands,
                  [](const Brand& a, const Brand& b) { return a.id == b.id && a.name == b.name; }) &&
           prefix(whole.models, part.models,
                  [](const CarModel& a, const CarModel& b) {
                      return a.id == b.id && a.name == b.name && a.brand->id == b.brand->id;
                  }) &&
           prefix(whole.cars, part.cars, [](const Car& a, const Car& b) {
               return a.id == b.id && a.plate == b.plate && a.model->id == b.model->id;
           });
}

TEST(AllocationFailure, EveryLoadCompletesOrLeavesALinkedPrefix)
{
    Database sample = Sample();
    sample.DeleteCar(sample.cars[4].get());
    ASSERT_EQ(sample.UpdateCar(*sample.cars[0], u"PLATE NUMBER \U0001F697", u"1"), AddResult::Added);
    const std::vector<uint8_t> bytes = Store(sample);
    for (bool sizeKnown : {true, false}) {
        SCOPED_TRACE(sizeKnown ? "size known" : "size unknown");
        int failures = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k));
            Database db = Sample();  // a load replaces whatever was there
            MemoryDevice memory(bytes);
            TrickleDevice pipe(bytes, 5);
            Archive ar(sizeKnown ? static_cast<ByteDevice&>(memory) : pipe, Archive::Direction::Load, 16);
            AllocationProbe::FailAllocation(k);
            try {
                db.Serialize(ar);
                EXPECT_EQ(Store(db), bytes);
                // A refused reservation only costs the lists their regrowing.
                if (AllocationProbe::Struck()) continue;
                break;
            } catch (const std::bad_alloc&) {
                ASSERT_TRUE(AllocationProbe::Struck());
                ++failures;
            }
            ExpectWhole(db);
            EXPECT_TRUE(IsPrefixOf(sample, db));
            // What the failed load left takes edits as any inventory does.
            if (!db.models.empty()) {
                CarModel* model = db.models.back().get();
                EXPECT_EQ(db.AddCar(model->brand, model, u"1", u"PLATE NUMBER B"),
                          db.cars.size() > 1 ? AddResult::Duplicate : AddResult::Added);
                ExpectWhole(db);
            }
            if (HasFailure()) return;
        }
        EXPECT_GT(failures, 3);
    }
}

// A load large enough to have its cars' blocks made on a thread of their
// own: wherever memory runs out, on that thread or on the reader's, the load
// completes or leaves a linked prefix, and never waits for a block for good.
TEST(AllocationFailure, ALargeLoadCompletesOrLeavesALinkedPrefixOnEitherThread)
{
    Database sample;
    ASSERT_EQ(sample.AddModel(u"Tatra", u"4", u"603"), AddResult::Added);
    CarModel* model = sample.models[0].get();
    for (int c = 0; c < 100000; ++c) {
        const std::string plate = std::to_string(c);
        ASSERT_EQ(sample.AddCar(model->brand, model, u"1962", Text(plate.begin(), plate.end())), AddResult::Added);
    }
    const std::vector<uint8_t> bytes = Store(sample);
    for (const int k : {4, 6, 8, 12, 16, 24}) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        Database db;
        MemoryDevice memory(bytes);
        Archive ar(memory, Archive::Direction::Load);
        AllocationProbe::FailAllocation(k);
        try {
            db.Serialize(ar);
            EXPECT_EQ(Store(db), bytes);
        } catch (const std::bad_alloc&) {
            ExpectWhole(db);
            EXPECT_TRUE(IsPrefixOf(sample, db));
        }
        AllocationProbe::Struck();
    }
}

TEST(AllocationFailure, HostileCountsAndLengthsCostNoMemory)
{
    const int32_t max = 2147483647;
    const struct {
        const char* name;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"huge counters", Bytes().Int(max).Int(max).Int(max).Int(0).Int(0).Int(0), true},
        {"huge counters, ids near them",
         Bytes()
             .Int(max)
             .Int(max)
             .Int(0)
             .Int(1)
             .Int(max - 1)
             .Str(u"B")
             .Int(1)
             .Int(max - 2)
             .Int(max - 1)
             .Str(u"M")
             .Int(4)
             .Int(1)
             .Int(5)
             .Int(max - 2)
             .Str(u"P")
             .Int(1999),
         true},
        {"huge brand count", Bytes().Int(max).Int(0).Int(0).Int(max), false},
        {"huge model count", Bytes().Int(0).Int(max).Int(0).Int(0).Int(max), false},
        {"huge car count", Bytes().Int(0).Int(0).Int(0).Int(0).Int(0).Int(max), false},
        {"huge name",
         Bytes().Int(1).Int(0).Int(0).Int(1).Int(0).List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F}),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database db;
        AllocationProbe::Reset();
        if (c.loads) {
            Load(db, c.bytes.data);
            EXPECT_EQ(db.nextBrandId, max);
            EXPECT_EQ(db.nextModelId, max);
        } else {
            EXPECT_EQ(ArchiveErrorThrownBy([&] { Load(db, c.bytes.data); }).cause, ArchiveCause::EndOfFile);
        }
        EXPECT_LT(AllocationProbe::Largest(), 64u * 1024);
    }
}

// `count` brands of five zero bytes each (id 0, an empty 8-bit name), the
// smallest records a file can hold, and no models or cars.
std::vector<uint8_t> EmptyBrands(int32_t count)
{
    std::vector<uint8_t> bytes = Bytes().Int(1).Int(0).Int(0).Int(count).data;
    bytes.resize(bytes.size() + 5 * static_cast<size_t>(count) + 8, 0);
    return bytes;
}

TEST(AllocationFailure, AFileTooLargeForTheMemoryBudgetIsRefusedBeforeAnythingIsAllocated)
{
    const std::vector<uint8_t> bytes = EmptyBrands(100000);
    for (uint64_t budget : {uint64_t{0}, uint64_t{1} << 20}) {
        SCOPED_TRACE(budget);
        Database db;
        MemoryDevice device(bytes);
        Archive ar(device, Archive::Direction::Load);
        ar.SetMemoryBudget(budget);
        AllocationProbe::Reset();
        const ThrownArchiveError error = ArchiveErrorThrownBy([&] { db.Serialize(ar); });
        EXPECT_EQ(error.cause, ArchiveCause::NotEnoughMemory);
        EXPECT_EQ(error.offset, 12u);
        EXPECT_EQ(error.message.rfind("This file would need about ", 0), 0u) << error.message;
        EXPECT_NE(error.message.find(" MB of memory; " + std::to_string(budget >> 20) + " MB "), std::string::npos)
            << error.message;
        EXPECT_LT(AllocationProbe::PeakGrowth(), 1024u);
        EXPECT_TRUE(db.brands.empty());
    }
    // With room enough the same file loads.
    Database db;
    MemoryDevice device(bytes);
    Archive ar(device, Archive::Direction::Load);
    ar.SetMemoryBudget(uint64_t{1} << 30);
    db.Serialize(ar);
    EXPECT_EQ(db.brands.size(), 100000u);
}

// A pipe does not tell its size, so its records are weighed as they come:
// a stream of brands that claims two billion is refused once what it sent
// would not fit, and a text is weighed before its characters are read.
TEST(AllocationFailure, StreamsAndLongTextsAreWeighedAgainstTheBudget)
{
    constexpr uint64_t kBudget = uint64_t{1} << 20;
    constexpr uint64_t kLength = 10000000;
    std::vector<uint8_t> longName =
        Bytes().Int(1).Int(0).Int(0).Int(1).Int(0).List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).Raw(kLength, 4).data;
    const uint64_t longNameSize = longName.size() + 2 * kLength + 64;
    TrickleDevice stream(EmptyBrands(std::numeric_limits<int32_t>::max() / 1000), 1 << 16);
    ZeroTailDevice file(std::move(longName), longNameSize);
    for (ByteDevice* device : std::initializer_list<ByteDevice*>{&stream, &file}) {
        SCOPED_TRACE(device == &stream ? "stream" : "long text");
        Database db;
        Archive ar(*device, Archive::Direction::Load);
        ar.SetMemoryBudget(kBudget);
        AllocationProbe::Reset();
        try {
            db.Serialize(ar);
            ADD_FAILURE() << "the load succeeded";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.cause(), ArchiveCause::NotEnoughMemory) << error.what();
        }
        EXPECT_LT(AllocationProbe::PeakGrowth(), 4 * kBudget);
    }
    // With room enough a stream loads.
    TrickleDevice enough(EmptyBrands(100000), 1 << 16);
    Database db;
    Archive ar(enough, Archive::Direction::Load);
    ar.SetMemoryBudget(uint64_t{1} << 30);
    db.Serialize(ar);
    EXPECT_EQ(db.brands.size(), 100000u);
}

// Texts that each fit the budget but together do not: the one that would
// overrun it is refused before its characters are read, whether the file
// is mapped and every text is at hand or the texts come in slices.
TEST(AllocationFailure, TextsAreWeighedTogether)
{
    constexpr uint64_t kBudget = uint64_t{1} << 20;
    constexpr uint32_t kUnits = 200000;  // 400 kB each: two fit, three do not
    Bytes file;
    file.Int(3).Int(0).Int(0).Int(3);
    uint64_t thirdNameAt = 0;
    for (int32_t id = 0; id < 3; ++id) {
        file.Int(id);
        thirdNameAt = file.data.size();
        file.List({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).Raw(kUnits, 4);
        file.data.resize(file.data.size() + 2 * kUnits, 0);
    }
    file.Int(0).Int(0);
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "in slices");
        MemoryDevice memory(file.data);
        TrickleDevice slices(file.data, 1 << 16);
        Database db;
        Archive ar(mapped ? static_cast<ByteDevice&>(memory) : slices, Archive::Direction::Load);
        ar.SetMemoryBudget(kBudget);
        AllocationProbe::Reset();
        const ThrownArchiveError error = ArchiveErrorThrownBy([&] { db.Serialize(ar); });
        EXPECT_EQ(error.cause, ArchiveCause::NotEnoughMemory) << error.message;
        EXPECT_EQ(error.offset, thirdNameAt);
        // A text of unknown size grows as it comes, up to twice its size.
        EXPECT_LT(AllocationProbe::PeakGrowth(), (mapped ? 1 : 2) * kBudget);
    }
    // With room for all three the same file loads, each text read straight
    // into its place: through a copy it would take twice its size.
    ZeroTailDevice device(file.data, file.data.size());
    Database db;
    Archive ar(device, Archive::Direction::Load);
    ar.SetMemoryBudget(2 * kBudget);
    AllocationProbe::Reset();
    db.Serialize(ar);
    EXPECT_EQ(db.brands.size(), 3u);
    EXPECT_LT(AllocationProbe::PeakGrowth(), 3 * 2 * kUnits + 128 * 1024);
}

// Files of the smallest records of each kind, where memory outgrows the
// file the most: at most twelve bytes held at once for each byte of file.
TEST(AllocationFailure, ALoadHoldsAtMostTwelveBytesPerByteOfFile)
{
    constexpr int32_t kCount = 200000;
    const struct {
        const char* name;
        std::function<void(Bytes&, int32_t)> record;  // writes record i
        int kind;                                     // 0 brands, 1 models, 2 cars
    } shapes[] = {
        {"empty brands, all id 0", [](Bytes& b, int32_t) { b.Int(0).List({0}); }, 0},
        {"empty brands, ids in order", [](Bytes& b, int32_t i) { b.Int(i).List({0}); }, 0},
        {"empty brands, ids spread", [](Bytes& b, int32_t i) { b.Int(i * 10000).List({0}); }, 0},
        {"nameless models", [](Bytes& b, int32_t i) { b.Int(i).Int(0).List({0}).Int(4); }, 1},
        {"nameless models, ids spread", [](Bytes& b, int32_t i) { b.Int(i * 10000).Int(0).List({0}).Int(4); }, 1},
        {"cars without plates", [](Bytes& b, int32_t i) { b.Int(i).Int(0).List({0}).Int(2000); }, 2},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Bytes b;
        b.Int(2147483647).Int(2147483647).Int(0);
        b.Int(shape.kind == 0 ? kCount : 1);
        if (shape.kind == 0)
            for (int32_t i = 0; i < kCount; ++i) shape.record(b, i);
        else
            b.Int(0).List({0});
        b.Int(shape.kind == 1 ? kCount : shape.kind == 2 ? 1 : 0);
        if (shape.kind == 1)
            for (int32_t i = 0; i < kCount; ++i) shape.record(b, i);
        else if (shape.kind == 2)
            b.Int(0).Int(0).List({0}).Int(4);
        b.Int(shape.kind == 2 ? kCount : 0);
        if (shape.kind == 2)
            for (int32_t i = 0; i < kCount; ++i) shape.record(b, i);

        Database db;
        MemoryDevice device(b.data);
        Archive ar(device, Archive::Direction::Load);
        AllocationProbe::Reset();
        db.Serialize(ar);
        const double perByte = static_cast<double>(AllocationProbe::PeakGrowth()) / b.data.size();
        EXPECT_LE(perByte, 12.0);
    }
}

}  // namespace
