// Storing and loading large inventories through files on disk, against the
// floors of writing and reading the same bytes in the same 4096-byte blocks.

#include <benchmark/benchmark.h>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#if defined(__linux__)
#include <malloc.h>
#endif

#include "bench/ResidentMemory.h"
#include "data/Archive.h"
#include "data/Database.h"
#include "data/MemoryDevice.h"
#include "tests/support/FileDevice.h"
#include "tests/support/InventoryGenerator.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr size_t kBlock = 4096;

// One scratch folder per run, removed at exit.
ScratchFolder& Scratch()
{
    static ScratchFolder folder;
    return folder;
}

const Database& Inventory(int32_t carCount) { return GeneratedInventory(carCount); }

void StoreTo(const std::string& path, const Database& db)
{
    FileDevice file(path, FileDevice::Mode::Overwrite);
    Archive ar(file, Archive::Direction::Store);
    const_cast<Database&>(db).Serialize(ar);  // storing changes nothing
    ar.Close();
}

// The stored inventory of `carCount` cars, written once per run.
const std::string& StoredFile(int32_t carCount)
{
    static std::map<int32_t, std::string> files;
    auto& path = files[carCount];
    if (path.empty()) {
        path = Scratch().File("inventory-" + std::to_string(carCount) + ".dat");
        // Made and dropped here: an inventory kept for the whole run would
        // weigh on every load measured after it.
        Database db;
        GenerateInventory(db, carCount);
        StoreTo(path, db);
    }
    return path;
}

int64_t FileSize(const std::string& path) { return static_cast<int64_t>(std::filesystem::file_size(path)); }

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(FileSize(path)));
    FileDevice file(path, FileDevice::Mode::Read);
    for (size_t at = 0; at < bytes.size();) at += file.Read(bytes.data() + at, std::min(kBlock, bytes.size() - at));
    return bytes;
}

// From here on, memory that is freed stays with this process for the next
// iteration, at every size, so that no timed load pays for the first touch
// of its pages (bench/fresh-process-load.sh measures those). By default
// glibc keeps what a 1,000,000-car inventory frees but hands a
// 10,000,000-car one's memory back to the system (chunks above its mmap
// limit, a trimmed heap top): only the larger load took its pages fresh,
// and the two sizes did not measure the same thing. Only ReturnFreedMemory
// gives memory back then.
void KeepFreedMemory()
{
#if defined(__GLIBC__)
    static const bool kept = ::mallopt(M_MMAP_MAX, 0) == 1 && ::mallopt(M_TRIM_THRESHOLD, INT_MAX) == 1;
    (void)kept;
#endif
}

void LoadFrom(const std::string& path, Database& db)
{
    FileDevice file(path, FileDevice::Mode::Read);
    Archive ar(file, Archive::Direction::Load);
    db.Serialize(ar);
}

void BM_StoreInventory(benchmark::State& state)
{
    const auto carCount = static_cast<int32_t>(state.range(0));
    const Database& db = Inventory(carCount);
    const std::string path = Scratch().File("store.dat");
    for (auto _ : state) StoreTo(path, db);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_WriteFloor(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ReadWhole(StoredFile(static_cast<int32_t>(state.range(0))));
    const std::string path = Scratch().File("floor.dat");
    for (auto _ : state) {
        FileDevice file(path, FileDevice::Mode::Overwrite);
        for (size_t at = 0; at < bytes.size(); at += kBlock)
            file.Write(bytes.data() + at, std::min(kBlock, bytes.size() - at));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_LoadInventory(benchmark::State& state)
{
    const auto carCount = static_cast<int32_t>(state.range(0));
    const std::string& path = StoredFile(carCount);
    KeepFreedMemory();

    for (auto _ : state) {
        auto db = std::make_unique<Database>();
        LoadFrom(path, *db);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));

    // Resident memory of one loaded inventory, where it can be measured;
    // what the load freed again (its temporary lists) does not count.
    // Measured after the timed loads: its trims would leave them pages to
    // touch afresh.
    ReturnFreedMemory();
    const std::optional<int64_t> before = ResidentBytes();
    auto measured = std::make_unique<Database>();
    LoadFrom(path, *measured);
    ReturnFreedMemory();
    const std::optional<int64_t> after = ResidentBytes();
    measured.reset();
    if (before && after) state.counters["bytes_per_car"] = static_cast<double>(*after - *before) / carCount;
}

// Emptying a loaded inventory, as New does; the load is not timed.
void BM_ClearInventory(benchmark::State& state)
{
    const std::string& path = StoredFile(static_cast<int32_t>(state.range(0)));
    Database db;
    for (auto _ : state) {
        state.PauseTiming();
        LoadFrom(path, db);
        state.ResumeTiming();
        db.Clear();
    }
}

void BM_ReadFloor(benchmark::State& state)
{
    const std::string& path = StoredFile(static_cast<int32_t>(state.range(0)));
    std::vector<uint8_t> bytes(static_cast<size_t>(FileSize(path)));
    for (auto _ : state) {
        FileDevice file(path, FileDevice::Mode::Read);
        for (size_t at = 0; at < bytes.size();) at += file.Read(bytes.data() + at, std::min(kBlock, bytes.size() - at));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The same shape of file (one brand, 40,000 models, a million cars) with
// ordinary ids and with ids a file could choose to hurt a table keyed by
// the id: multiples of 2^16 up to the int32 limit. The two should cost
// about the same.
const std::vector<uint8_t>& IdShapeFile(bool spread)
{
    static std::map<bool, std::vector<uint8_t>> files;
    auto& bytes = files[spread];
    if (bytes.empty()) {
        constexpr int32_t kModels = 40000;
        constexpr int32_t kCars = 1000000;
        auto idOf = [spread](int32_t m) { return spread ? m * 53687 : m; };
        MemoryDevice device;
        Archive ar(device, Archive::Direction::Store);
        ar.WriteInt32(1);
        ar.WriteInt32(spread ? 2147483647 : kModels);
        ar.WriteInt32(kCars);
        ar.WriteInt32(1);
        ar.WriteInt32(0);
        ar.WriteString(u"Brand");
        ar.WriteInt32(kModels);
        for (int32_t m = 0; m < kModels; ++m) {
            ar.WriteInt32(idOf(m));
            ar.WriteInt32(0);
            ar.WriteString(u"Model");
            ar.WriteInt32(4);
        }
        ar.WriteInt32(kCars);
        for (int32_t c = 0; c < kCars; ++c) {
            ar.WriteInt32(c);
            ar.WriteInt32(idOf(static_cast<int32_t>(c * 7919ll % kModels)));
            ar.WriteString(u"AB" + Text(1, char16_t(u'0' + c % 10)) + u"-" + Text(1, char16_t(u'A' + c % 26)));
            ar.WriteInt32(2000);
        }
        ar.Close();
        bytes = device.bytes();
    }
    return bytes;
}

void BM_LoadIdShape(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = IdShapeFile(state.range(0) != 0);
    for (auto _ : state) {
        auto db = std::make_unique<Database>();
        MemoryDevice device(bytes);
        Archive ar(device, Archive::Direction::Load);
        db->Serialize(ar);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) != 0 ? "spread ids" : "ordinary ids");
}

// Adding cars one at a time through the edit operation, the duplicate test
// included, as the file tool's import does.
void BM_AddCarsOneByOne(benchmark::State& state)
{
    const auto carCount = static_cast<int32_t>(state.range(0));
    std::vector<Text> plates;
    plates.reserve(static_cast<size_t>(carCount));
    for (int32_t c = 0; c < carCount; ++c) {
        Text plate = u"P-";
        for (char digit : std::to_string(c)) plate += char16_t(digit);
        plates.push_back(std::move(plate));
    }
    for (auto _ : state) {
        Database db;
        db.AddModel(u"Brand", u"4", u"Model");
        for (const Text& plate : plates) db.AddCar(db.brands[0].get(), db.models[0].get(), u"2000", plate);
        benchmark::DoNotOptimize(db.cars.size());
        state.PauseTiming();
        db.Clear();
        state.ResumeTiming();
    }
}

// Adding models one at a time through the edit operation, the look-ups of
// brand and model included, as the file tool's import does: `brands`
// brands with `models` models each, every name new.
void BM_AddModelsOneByOne(benchmark::State& state)
{
    const auto brandCount = static_cast<int32_t>(state.range(0));
    const auto modelCount = static_cast<int32_t>(state.range(1));
    auto numbered = [](const char16_t* prefix, int32_t n) {
        Text text = prefix;
        for (char digit : std::to_string(n)) text += char16_t(digit);
        return text;
    };
    std::vector<Text> brandNames, modelNames;
    for (int32_t b = 0; b < brandCount; ++b) brandNames.push_back(numbered(u"Brand ", b));
    for (int32_t m = 0; m < modelCount; ++m) modelNames.push_back(numbered(u"Model ", m));
    for (auto _ : state) {
        Database db;
        for (const Text& brand : brandNames)
            for (const Text& model : modelNames) db.AddModel(brand, u"4", model);
        benchmark::DoNotOptimize(db.models.size());
        state.PauseTiming();
        db.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * brandCount * modelCount);
}

// The first AddCar after a load, which builds the plate index that every
// later duplicate test uses: what the first OK after Open costs.
void BM_FirstAddCarAfterLoad(benchmark::State& state)
{
    const std::string& path = StoredFile(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        LoadFrom(path, *db);
        CarModel* model = db->models[0].get();
        state.ResumeTiming();
        if (db->AddCar(model->brand, model, u"2001", u"NEW PLATE") != AddResult::Added)
            state.SkipWithError("the car was not added");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstAddCarAfterLoad)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIdShape)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddCarsOneByOne)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddModelsOneByOne)->Args({80000, 1})->Args({1, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreInventory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadInventory)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearInventory)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
