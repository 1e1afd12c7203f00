/*
 * Converts the whole inventory to and from its binary layout: three id counters, then brands,
 * models and cars, each list led by its count. The archive's direction picks storing or loading.
 * Records name their parent by id in the file, and loading turns those ids back into pointers
 * through tables filled as the parents arrive, so parents must precede their children. Read
 * failures pass through helpers that name the field at fault before the error reaches the caller.
 */
#include <limits>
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
// Two int32 ids, an empty plate's prefix byte and the year make 13 bytes.
constexpr uint64_t kMinCarBytes = 4 + 4 + 1 + 4;
// Up-front reservation when the device does not know its size; the lists
// grow past it as records actually arrive.
constexpr uint64_t kBlindReserve = 64 * 1024;

// Caps a claimed count by what the remaining bytes could hold, so a damaged count cannot force a
// huge allocation. With 130 bytes left and 13 per car, a count of 1,000,000 reserves 10. A count
// of zero or less reserves nothing, and the loading loops then run zero times.
size_t ReserveFor(int32_t count, const Archive& ar, uint64_t minRecordBytes)
{
    if (count <= 0) return 0;
    const std::optional<uint64_t> left = ar.BytesLeft();
    const uint64_t bound = left ? *left / minRecordBytes : kBlindReserve;
    return static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(count), bound));
}

// The archive knows only that a number or a text was cut short; the user
// needs to hear which field of which record it was.
ArchiveError Named(const ArchiveError& error, const char* field)
{
    // A cut-off field needs only its name as the detail, while an overflow keeps the archive's own
    // wording behind the name. Other causes, such as a device failure, do not depend on the field
    // and pass unchanged.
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
    if (counter < 0) ThrowBadFormat(std::string("the ") + name + " counter is negative (" + std::to_string(counter) + ")", offset);
}

// `field` names the id for a cut-off file; `kind` words the broken limit.
template <typename Record>
int32_t ReadId(Archive& ar, const IdTable<Record>& table, const char* field, const char* kind, int32_t counter)
{
    // Taken before the read, so the error points at the first byte of the id and not just past it.
    const uint64_t at = ar.Position();
    const int32_t id = ReadInt(ar, field);
    if (!table.Contains(id))
        ThrowBadFormat(std::string("the ") + kind + " id " + std::to_string(id) + " is out of range (the " + kind +
                           " counter is " + std::to_string(counter) + ")",
                       at);
    return id;
}

template <typename Parent>
Parent* ReadParent(Archive& ar, const IdTable<Parent>& table, const char* field, const char* child, const char* parent)
{
    const uint64_t at = ar.Position();
    const int32_t id = ReadInt(ar, field);
    // Only parents already put into the table can be found, which also rejects an id that is
    // within range but belongs to no record.
    Parent* found = table.Find(id);
    if (found == nullptr)
        ThrowBadFormat(std::string("a ") + child + " refers to " + parent + " " + std::to_string(id) + ", but no " +
                           parent + " with that id comes before it",
                       at);
    return found;
}

void Load(Database& db, Archive& ar)
{
    // The previous inventory is gone before the first byte is read, so a load that throws does not
    // bring it back.
    db.Clear();
    db.nextBrandId = ReadInt(ar, "the brand counter");
    db.nextModelId = ReadInt(ar, "the model counter");
    db.nextCarId = ReadInt(ar, "the car counter");

    const int32_t brandCount = ReadInt(ar, "the brand count");
    // Checked only after the brand count is read, so a file that ends earlier is reported as cut
    // short. The offset is 0 because this counter is the first int32; the model counter follows at
    // 4. The check must precede the table, which is built from the counter.
    CheckCounter(db.nextBrandId, "brand", 0);
    IdTable<Brand> brandTable(db.nextBrandId);
    db.brands.reserve(ReserveFor(brandCount, ar, kMinBrandBytes));
    for (int32_t i = 0; i < brandCount; ++i) {
        auto brand = std::make_unique<Brand>();
        brand->id = ReadId(ar, brandTable, "a brand's id", "brand", db.nextBrandId);
        brand->name = ReadText(ar, "a brand's name");
        // The raw pointer is taken before the move below empties `brand`; the record itself stays
        // where it is.
        brandTable.Put(brand->id, brand.get());
        db.brands.push_back(std::move(brand));
    }

    const int32_t modelCount = ReadInt(ar, "the model count");
    CheckCounter(db.nextModelId, "model", 4);
    IdTable<CarModel> modelTable(db.nextModelId);
    db.models.reserve(ReserveFor(modelCount, ar, kMinModelBytes));
    for (int32_t i = 0; i < modelCount; ++i) {
        auto model = std::make_unique<CarModel>();
        model->id = ReadId(ar, modelTable, "a model's id", "model", db.nextModelId);
        Brand* brand = ReadParent(ar, brandTable, "a model's brand id", "model", "brand");
        model->name = ReadText(ar, "a model's name");
        model->doorCount = ReadInt(ar, "a model's door count");
        model->brand = brand;
        modelTable.Put(model->id, model.get());
        // The file holds no per-brand list; it is rebuilt here in file order.
        brand->models.push_back(model.get());
        db.models.push_back(std::move(model));
    }

    const int32_t carCount = ReadInt(ar, "the car count");
    db.cars.reserve(ReserveFor(carCount, ar, kMinCarBytes));
    // Nothing in the file refers to a car, so cars need no id table.
    for (int32_t i = 0; i < carCount; ++i) {
        auto car = std::make_unique<Car>();
        car->id = ReadInt(ar, "a car's id");
        CarModel* model = ReadParent(ar, modelTable, "a car's model id", "car", "model");
        car->plate = ReadText(ar, "a car's plate number");
        car->year = ReadInt(ar, "a car's year");
        car->model = model;
        model->cars.push_back(car.get());
        db.cars.push_back(std::move(car));
    }
}

template <typename List>
int32_t CountOf(const List& list, const char* what)
{
    // Counts are stored as int32, so a longer list is refused before the cast could change its
    // value. No offset is given, since the fault lies in the list and not at a byte.
    if (list.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArchiveError(ArchiveCause::Overflow, std::string("the number of ") + what, std::nullopt);
    return static_cast<int32_t>(list.size());
}

// Field order and widths must match Load exactly, as nothing in the layout marks where a field
// starts.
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
