#include "data/Archive.h"
#include "data/Database.h"
#include "data/IdTable.h"
#include "data/internal/RoomForOne.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// The smallest records a file can hold (ids, an empty string's one-byte
// prefix, numbers): a stored count cannot ask for more records than the
// remaining bytes could hold.
constexpr uint64_t kMinBrandBytes = 4 + 1;
constexpr uint64_t kMinModelBytes = 4 + 4 + 1 + 4;
constexpr uint64_t kMinCarBytes = 4 + 4 + 1 + 4;
// Every car looks up its model, so the model table keeps the ids beside the
// positions; the twelve bytes per model that takes stay within a model's
// thirteen on disk. Brands, at five bytes, keep positions only.
using ModelTable = IdTable<CarModel, IdSlots::WithIds>;
// Up-front reservation when the device does not know its size; the lists
// grow past it as records actually arrive.
constexpr uint64_t kBlindReserve = 64 * 1024;

size_t ReserveFor(int32_t count, const Archive& ar, uint64_t minRecordBytes)
{
    if (count <= 0) return 0;
    const std::optional<uint64_t> left = ar.BytesLeft();
    const uint64_t bound = left ? *left / minRecordBytes : kBlindReserve;
    return static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(count), bound));
}

// A reservation only spares the lists their regrowing. Where the system
// cannot give what a huge file's bytes could hold (a 32-bit one refuses a
// few hundred million records), the lists grow as records arrive instead,
// and the load reaches the file's own fault or its end.
template <typename List>
void Reserve(List& list, size_t count)
{
    try {
        list.reserve(count);
    } catch (const std::length_error&) {
    } catch (const std::bad_alloc&) {
    }
}

// The memory one record of each kind takes once loaded: the record, its
// place in the owning list and its place in its parent's list.
constexpr uint64_t kBrandMemory = sizeof(Brand) + sizeof(void*);
constexpr uint64_t kModelMemory = sizeof(CarModel) + 2 * sizeof(void*);
constexpr uint64_t kCarMemory = sizeof(Car) + 2 * sizeof(void*);

// Refuses, before any of them is read, records that together with those
// already loaded would not fit the caller's memory budget. Only a device
// that knows its size bounds a stored count; without it, memory grows only
// as records actually arrive.
void CheckMemory(const Database& db, const Archive& ar, int32_t count, uint64_t minRecordBytes, uint64_t recordMemory,
                 uint64_t countAt)
{
    const std::optional<uint64_t> budget = ar.MemoryBudget();
    const std::optional<uint64_t> left = ar.BytesLeft();
    if (!budget || !left || count <= 0) return;
    const uint64_t records = std::min<uint64_t>(static_cast<uint64_t>(count), *left / minRecordBytes);
    const uint64_t needed = db.brands.size() * kBrandMemory + db.models.size() * kModelMemory +
                            db.cars.size() * kCarMemory + ar.TextMemory() + records * recordMemory;
    if (needed > *budget) throw ArchiveError::NotEnoughMemory(needed, *budget, countAt);
}

// From a device of unknown size (a pipe) records are weighed as they
// arrive instead, every this many, so that a stream that claims more than
// it could ever send is refused once what it sent would not fit.
constexpr int32_t kWeighEvery = 4096;

void Weigh(const Database& db, const Archive& ar, uint64_t recordMemory)
{
    const std::optional<uint64_t> budget = ar.MemoryBudget();
    if (!budget || ar.BytesLeft()) return;
    const uint64_t needed = db.brands.size() * kBrandMemory + db.models.size() * kModelMemory +
                            db.cars.size() * kCarMemory + ar.TextMemory() + kWeighEvery * recordMemory;
    if (needed > *budget) throw ArchiveError::NotEnoughMemory(needed, *budget, ar.Position());
}

// Once per record: only the count is looked at inline.
inline void WeighArriving(const Database& db, const Archive& ar, int32_t index, uint64_t recordMemory)
{
    if (index % kWeighEvery == 0) Weigh(db, ar, recordMemory);
}

// The archive knows only that a number or a text was cut short; the user
// needs to hear which field of which record it was.
ArchiveError Named(const ArchiveError& error, const char* field)
{
    switch (error.cause()) {
        case ArchiveCause::EndOfFile:
            return ArchiveError(error.cause(), field, error.offset(), error.claimedLength());
        case ArchiveCause::Overflow:
            return ArchiveError(error.cause(), std::string(field) + " has " + error.detail(), error.offset());
        default:
            return error;
    }
}

// Rethrows the exception being handled, an ArchiveError named for `field`.
// Kept out of line, so that the readers below stay small enough to inline.
[[noreturn]] void RethrowNamed(const char* field)
{
    try {
        throw;
    } catch (const ArchiveError& error) {
        throw Named(error, field);
    }
}

inline int32_t ReadInt(Archive& ar, const char* field)
{
    try {
        return ar.ReadInt32();
    } catch (...) {
        RethrowNamed(field);
    }
}

template <class Into>
inline void ReadText(Archive& ar, Into& text, const char* field)
{
    try {
        ar.ReadString(text);
    } catch (...) {
        RethrowNamed(field);
    }
}

[[noreturn]] void ThrowBadFormat(const std::string& what, uint64_t offset)
{
    throw ArchiveError(ArchiveCause::BadFormat, what, offset);
}

void CheckCounter(int32_t counter, const char* name, uint64_t offset)
{
    if (counter < 0)
        ThrowBadFormat(std::string("the ") + name + " counter is negative (" + std::to_string(counter) + ")", offset);
}

// `field` names the id for a cut-off file; `kind` words the broken limit.
template <class Record, IdSlots kSlots>
int32_t ReadId(Archive& ar, const IdTable<Record, kSlots>& table, const char* field, const char* kind, int32_t counter)
{
    const uint64_t at = ar.Position();
    const int32_t id = ReadInt(ar, field);
    if (!table.Contains(id))
        ThrowBadFormat(std::string("the ") + kind + " id " + std::to_string(id) + " is out of range (the " + kind +
                           " counter is " + std::to_string(counter) + ")",
                       at);
    return id;
}

[[noreturn]] void ThrowParentOutOfRange(const char* child, const char* parent, int32_t id, int32_t counter, uint64_t at)
{
    ThrowBadFormat(std::string("a ") + child + " refers to " + parent + " " + std::to_string(id) +
                       ", outside the range of " + parent + " ids (the " + parent + " counter is " +
                       std::to_string(counter) + ")",
                   at);
}

[[noreturn]] void ThrowParentNotBefore(const char* child, const char* parent, int32_t id, uint64_t at)
{
    ThrowBadFormat(std::string("a ") + child + " refers to " + parent + " " + std::to_string(id) + ", but no " +
                       parent + " with that id comes before it",
                   at);
}

// The position of the parent record in its owning list. Read once per
// record: the faults are worded out of line.
template <class Record, IdSlots kSlots>
inline uint32_t ReadParent(Archive& ar, const IdTable<Record, kSlots>& table, const char* field, const char* child,
                           const char* parent, int32_t counter)
{
    const uint64_t at = ar.Position();
    const int32_t id = ReadInt(ar, field);
    if (!table.Contains(id)) ThrowParentOutOfRange(child, parent, id, counter, at);
    const std::optional<uint32_t> found = table.Find(id);
    if (!found) ThrowParentNotBefore(child, parent, id, at);
    return *found;
}

void LoadBrands(Database& db, Archive& ar, IdTable<Brand>& brandTable)
{
    const uint64_t countAt = ar.Position();
    const int32_t count = ReadInt(ar, "the brand count");
    CheckMemory(db, ar, count, kMinBrandBytes, kBrandMemory, countAt);
    CheckCounter(db.nextBrandId, "brand", 0);
    brandTable = IdTable<Brand>(db.nextBrandId);
    Reserve(db.brands, ReserveFor(count, ar, kMinBrandBytes));
    for (int32_t i = 0; i < count; ++i) {
        WeighArriving(db, ar, i, kBrandMemory);
        auto brand = db.NewBrand();
        brand->id = ReadId(ar, brandTable, "a brand's id", "brand", db.nextBrandId);
        ReadText(ar, brand->name, "a brand's name");
        MakeRoomForOne(db.brands);
        db.brands.push_back(std::move(brand));
    }
    brandTable.Build(db.brands);
}

void LoadModels(Database& db, Archive& ar, const IdTable<Brand>& brandTable, ModelTable& modelTable)
{
    const uint64_t countAt = ar.Position();
    const int32_t count = ReadInt(ar, "the model count");
    CheckMemory(db, ar, count, kMinModelBytes, kModelMemory, countAt);
    CheckCounter(db.nextModelId, "model", 4);
    modelTable = ModelTable(db.nextModelId);
    Reserve(db.models, ReserveFor(count, ar, kMinModelBytes));
    for (int32_t i = 0; i < count; ++i) {
        WeighArriving(db, ar, i, kModelMemory);
        auto model = db.NewModel();
        model->id = ReadId(ar, modelTable, "a model's id", "model", db.nextModelId);
        Brand* brand =
            db.brands[ReadParent(ar, brandTable, "a model's brand id", "model", "brand", db.nextBrandId)].get();
        ReadText(ar, model->name, "a model's name");
        model->doorCount = ReadInt(ar, "a model's door count");
        model->brand = brand;
        // The owning list grows first: a model in a brand's list is always
        // one the inventory owns.
        MakeRoomForOne(db.models);
        MakeRoomForOne(brand->models);
        brand->models.push_back(model.get());
        db.models.push_back(std::move(model));
    }
    modelTable.Build(db.models);
}

// Writes cars [0, count) into their models' lists, each at its model's next
// place, in file order. With many cars per model every list spans pages of
// its own, and writes taken in file order would each go to a page far from
// the one before: the address translations, not the memory, would set the
// pace. So each block of cars is first sorted, stably, by ranges of models,
// and each range then writes into a few pages at a time. Where the block's
// order cannot be had, the cars are written one by one as they come.
template <class Position>
void WriteLists(Database& db, const std::vector<Position>& modelOfCar, size_t count, std::vector<Car**>& next)
{
    constexpr size_t kBlock = size_t{1} << 16;
    constexpr size_t kRanges = 256;
    std::vector<uint32_t> order;
    try {
        order.resize(std::min(count, kBlock));
    } catch (const std::bad_alloc&) {
        for (size_t i = 0; i < count; ++i) *next[modelOfCar[i]]++ = db.cars[i].get();
        return;
    }
    unsigned shift = 0;
    while (next.size() > (kRanges << shift)) ++shift;
    std::array<uint32_t, kRanges + 1> start{};
    for (size_t from = 0; from < count; from += kBlock) {
        const size_t size = std::min(kBlock, count - from);
        const Position* models = modelOfCar.data() + from;
        start.fill(0);
        for (size_t i = 0; i < size; ++i) ++start[(models[i] >> shift) + 1];
        for (size_t r = 1; r < kRanges; ++r) start[r] += start[r - 1];
        for (size_t i = 0; i < size; ++i) order[start[models[i] >> shift]++] = static_cast<uint32_t>(i);
        for (size_t k = 0; k < size; ++k) {
            const uint32_t i = order[k];
            *next[models[i]]++ = db.cars[from + i].get();
        }
    }
}

// Puts every car read into its model's list, in file order, each list
// made at its exact size (`counts`, per model) first. The cars are visited in file order and
// their models at random, so each model's next free place is kept in one
// small array rather than read from the model. Making a list can run out
// of memory; the cars from the first one whose list could not be made are
// then discarded, so that the inventory holds a linked prefix of the file,
// as after any other failure. Returns whether every car was linked.
template <class Position>
bool LinkCars(Database& db, const std::vector<Position>& modelOfCar, const std::vector<uint32_t>& counts)
{
    const size_t modelCount = db.models.size();
    size_t made = 0;  // models whose list is there
    std::vector<Car**> next;
    try {
        next.resize(modelCount);
        for (; made < modelCount; ++made) {
            auto& list = db.models[made]->cars;
            list.resize(counts[made]);
            next[made] = list.data();
        }
    } catch (const std::bad_alloc&) {
        if (next.size() != modelCount) made = 0;
    }
    // With every list made every car is linked, else those before the
    // first whose list is missing.
    size_t linked = made == modelCount ? modelOfCar.size() : 0;
    while (linked < modelOfCar.size() && modelOfCar[linked] < made) ++linked;
    WriteLists(db, modelOfCar, linked, next);
    if (linked == db.cars.size()) return true;
    // No allocation below: lists and cars only shrink.
    db.cars.resize(linked);
    for (size_t m = 0; m < made; ++m) {
        auto& list = db.models[m]->cars;
        list.resize(static_cast<size_t>(next[m] - list.data()));
    }
    return false;
}

// Reads `count` cars, keeping each one's model position as a Position
// until they are linked.
template <class Position>
void ReadCars(Database& db, Archive& ar, const ModelTable& modelTable, int32_t count, size_t expected)
{
    std::vector<Position> modelOfCar;  // position in db.models, per car
    Reserve(modelOfCar, expected);
    // Counted as they are read: a pass over modelOfCar less.
    std::vector<uint32_t> carsOfModel(db.models.size(), 0);
    db.MakeCarsAhead(expected);
    try {
        for (int32_t i = 0; i < count; ++i) {
            WeighArriving(db, ar, i, kCarMemory);
            auto car = db.NewCar();
            car->id = ReadInt(ar, "a car's id");
            const uint32_t model = ReadParent(ar, modelTable, "a car's model id", "car", "model", db.nextModelId);
            ReadText(ar, car->plate, "a car's plate number");
            car->year = ReadInt(ar, "a car's year");
            car->model = db.models[model].get();
            // Both lists grow first, so they always stay the same length.
            MakeRoomForOne(db.cars);
            MakeRoomForOne(modelOfCar);
            db.cars.push_back(std::move(car));
            modelOfCar.push_back(static_cast<Position>(model));
            ++carsOfModel[model];
        }
    } catch (...) {
        db.StopMakingCarsAhead();
        // The cars completed before the fault stay, linked.
        LinkCars(db, modelOfCar, carsOfModel);
        throw;
    }
    db.StopMakingCarsAhead();
    if (!LinkCars(db, modelOfCar, carsOfModel)) throw std::bad_alloc();
}

void LoadCars(Database& db, Archive& ar, const ModelTable& modelTable)
{
    const uint64_t countAt = ar.Position();
    const int32_t count = ReadInt(ar, "the car count");
    CheckMemory(db, ar, count, kMinCarBytes, kCarMemory, countAt);
    const size_t expected = ReserveFor(count, ar, kMinCarBytes);
    Reserve(db.cars, expected);
    // The positions kept per car are fresh memory the load pays for page
    // by page: two bytes each wherever the models allow.
    if (db.models.size() <= size_t{UINT16_MAX} + 1)
        ReadCars<uint16_t>(db, ar, modelTable, count, expected);
    else
        ReadCars<uint32_t>(db, ar, modelTable, count, expected);
}

void Load(Database& db, Archive& ar)
{
    db.Clear();
    db.nextBrandId = ReadInt(ar, "the brand counter");
    db.nextModelId = ReadInt(ar, "the model counter");
    db.nextCarId = ReadInt(ar, "the car counter");
    IdTable<Brand> brandTable(0);
    ModelTable modelTable(0);
    LoadBrands(db, ar, brandTable);
    LoadModels(db, ar, brandTable, modelTable);
    LoadCars(db, ar, modelTable);
}

template <typename List>
int32_t CountOf(const List& list, const char* what)
{
    if (list.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArchiveError(ArchiveCause::Overflow, std::string("the number of ") + what, std::nullopt);
    return static_cast<int32_t>(list.size());
}

void Store(const Database& db, Archive& ar)
{
    ar.WriteInt32(db.nextBrandId);
    ar.WriteInt32(db.nextModelId);
    ar.WriteInt32(db.nextCarId);

    ar.WriteInt32(CountOf(db.brands, "brands"));
    for (const auto& brand : db.brands) {
        ar.WriteInt32(brand->id);
        ar.WriteString(brand->name);
    }
    ar.WriteInt32(CountOf(db.models, "models"));
    for (const auto& model : db.models) {
        ar.WriteInt32(model->id);
        ar.WriteInt32(model->brand->id);
        ar.WriteString(model->name);
        ar.WriteInt32(model->doorCount);
    }
    ar.WriteInt32(CountOf(db.cars, "cars"));
    for (const auto& car : db.cars) {
        ar.WriteInt32(car->id);
        ar.WriteInt32(car->model->id);
        ar.WriteString(car->plate);
        ar.WriteInt32(car->year);
    }
}

}  // namespace

uint64_t Database::StoredSize() const
{
    // The three counters and the three counts, then each record as Store
    // writes it: its numbers of four bytes each and its text.
    uint64_t size = 6 * 4;
    for (const auto& brand : brands) size += 4 + Archive::StoredStringSize(brand->name.size());
    for (const auto& model : models) size += 3 * 4 + Archive::StoredStringSize(model->name.size());
    for (const auto& car : cars) size += 3 * 4 + Archive::StoredStringSize(car->plate.size());
    return size;
}

void Database::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        Store(*this, ar);
        return;
    }
    // The records a load brings, all of them or those before a fault, are
    // indexed when an edit first asks: most loads never need it.
    struct ForgetIndexes {
        Database& db;
        ~ForgetIndexes() { db.ListsRebuilt(); }
    } forget{*this};
    Load(*this, ar);
}
