#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "Archive.h"
#include "Database.h"
#include "IdTable.h"

namespace {

// The smallest records a file can hold (ids, an empty string's one-byte
// prefix, numbers): a stored count cannot ask for more records than the
// remaining bytes could hold.
constexpr uint64_t kMinBrandBytes = 4 + 1;
constexpr uint64_t kMinModelBytes = 4 + 4 + 1 + 4;
constexpr uint64_t kMinCarBytes = 4 + 4 + 1 + 4;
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

// The archive knows only that a number or a text was cut short; the user
// needs to hear which field of which record it was.
ArchiveError Named(const ArchiveError& error, const char* field)
{
    switch (error.cause()) {
        case ArchiveCause::EndOfFile:
            return ArchiveError(error.cause(), field, error.offset());
        case ArchiveCause::Overflow:
            return ArchiveError(error.cause(), std::string(field) + " has " + error.detail(), error.offset());
        default:
            return error;
    }
}

int32_t ReadInt(Archive& ar, const char* field)
{
    try {
        return ar.ReadInt32();
    } catch (const ArchiveError& error) {
        throw Named(error, field);
    }
}

Text ReadText(Archive& ar, const char* field)
{
    try {
        return ar.ReadString();
    } catch (const ArchiveError& error) {
        throw Named(error, field);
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
int32_t ReadId(Archive& ar, const IdTable& table, const char* field, const char* kind, int32_t counter)
{
    const uint64_t at = ar.Position();
    const int32_t id = ReadInt(ar, field);
    if (!table.Contains(id))
        ThrowBadFormat(std::string("the ") + kind + " id " + std::to_string(id) + " is out of range (the " + kind +
                           " counter is " + std::to_string(counter) + ")",
                       at);
    return id;
}

// The position of the parent record in its owning list.
uint32_t ReadParent(Archive& ar, const IdTable& table, const char* field, const char* child, const char* parent)
{
    const uint64_t at = ar.Position();
    const int32_t id = ReadInt(ar, field);
    const std::optional<uint32_t> found = table.Find(id);
    if (!found)
        ThrowBadFormat(std::string("a ") + child + " refers to " + parent + " " + std::to_string(id) + ", but no " +
                           parent + " with that id comes before it",
                       at);
    return *found;
}

void LoadBrands(Database& db, Archive& ar, IdTable& brandTable)
{
    const int32_t count = ReadInt(ar, "the brand count");
    CheckCounter(db.nextBrandId, "brand", 0);
    brandTable = IdTable(db.nextBrandId);
    Reserve(db.brands, ReserveFor(count, ar, kMinBrandBytes));
    for (int32_t i = 0; i < count; ++i) {
        auto brand = std::make_unique<Brand>();
        brand->id = ReadId(ar, brandTable, "a brand's id", "brand", db.nextBrandId);
        brand->name = ReadText(ar, "a brand's name");
        db.brands.push_back(std::move(brand));
        brandTable.Put(db.brands.back()->id, static_cast<uint32_t>(db.brands.size() - 1));
    }
}

void LoadModels(Database& db, Archive& ar, const IdTable& brandTable, IdTable& modelTable)
{
    const int32_t count = ReadInt(ar, "the model count");
    CheckCounter(db.nextModelId, "model", 4);
    modelTable = IdTable(db.nextModelId);
    Reserve(db.models, ReserveFor(count, ar, kMinModelBytes));
    for (int32_t i = 0; i < count; ++i) {
        auto model = std::make_unique<CarModel>();
        model->id = ReadId(ar, modelTable, "a model's id", "model", db.nextModelId);
        Brand* brand = db.brands[ReadParent(ar, brandTable, "a model's brand id", "model", "brand")].get();
        model->name = ReadText(ar, "a model's name");
        model->doorCount = ReadInt(ar, "a model's door count");
        model->brand = brand;
        brand->models.push_back(model.get());
        db.models.push_back(std::move(model));
        modelTable.Put(db.models.back()->id, static_cast<uint32_t>(db.models.size() - 1));
    }
}

// Fills every model's list of cars, in file order, each reserved to its
// exact size. Done after the cars are read rather than car by car: the
// models are then visited in order instead of at random, which is most of
// the cost of a large load.
void LinkCars(Database& db, const std::vector<uint32_t>& modelOfCar)
{
    std::vector<size_t> counts(db.models.size(), 0);
    for (uint32_t model : modelOfCar) ++counts[model];
    std::vector<Car**> next(db.models.size());
    for (size_t m = 0; m < db.models.size(); ++m) {
        auto& list = db.models[m]->cars;
        list.resize(counts[m]);
        next[m] = list.data();
    }
    for (size_t c = 0; c < modelOfCar.size(); ++c) *next[modelOfCar[c]]++ = db.cars[c].get();
}

void LoadCars(Database& db, Archive& ar, const IdTable& modelTable)
{
    const int32_t count = ReadInt(ar, "the car count");
    const size_t expected = ReserveFor(count, ar, kMinCarBytes);
    Reserve(db.cars, expected);
    std::vector<uint32_t> modelOfCar;  // position in db.models, per car
    Reserve(modelOfCar, expected);
    try {
        for (int32_t i = 0; i < count; ++i) {
            auto car = std::make_unique<Car>();
            car->id = ReadInt(ar, "a car's id");
            const uint32_t model = ReadParent(ar, modelTable, "a car's model id", "car", "model");
            car->plate = ReadText(ar, "a car's plate number");
            car->year = ReadInt(ar, "a car's year");
            car->model = db.models[model].get();
            modelOfCar.push_back(model);
            db.cars.push_back(std::move(car));
        }
    } catch (...) {
        // The cars completed before the fault stay, linked.
        LinkCars(db, modelOfCar);
        throw;
    }
    LinkCars(db, modelOfCar);
}

void Load(Database& db, Archive& ar)
{
    db.Clear();
    db.nextBrandId = ReadInt(ar, "the brand counter");
    db.nextModelId = ReadInt(ar, "the model counter");
    db.nextCarId = ReadInt(ar, "the car counter");
    IdTable brandTable(0);
    IdTable modelTable(0);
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

void Database::Serialize(Archive& ar)
{
    if (ar.IsStoring())
        Store(*this, ar);
    else
        Load(*this, ar);
}
