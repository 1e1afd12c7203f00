/*
 * Collects the records of an inventory with their parents named by id, then turns those ids into
 * pointers. The Add methods append each record and its parent's id in step, so the same index
 * finds both. Link checks the brand and model counters and ids first, builds a table from id to
 * position for each of the two kinds, and then joins models to brands and cars to models. Link
 * takes over the collected records, and the first fault ends it with a FormatError worded through
 * the caller's PlaceName.
 */
#include "exchange/ImportedInventory.h"

#include "data/IdTable.h"

namespace {

const char* KindWord(RecordKind kind)
{
    switch (kind) {
        case RecordKind::Brand:
            return "brand";
        case RecordKind::Model:
            return "model";
        case RecordKind::Car:
            break;
    }
    return "car";
}

[[noreturn]] void Fail(const PlaceName& placeName, RecordKind kind, RecordPart part, size_t index, const QString& what)
{
    throw FormatError{placeName(kind, part, index) + QStringLiteral(": ") + what};
}

void CheckCounter(int32_t counter, RecordKind kind, const PlaceName& placeName)
{
    if (counter < 0)
        Fail(placeName, kind, RecordPart::Counter, 0,
             QStringLiteral("the %1 counter is negative (%2)").arg(KindWord(kind)).arg(counter));
}

// The table of ids to positions of one kind, each id checked against its counter.
template <typename Record>
IdTable<Record> TableOf(const std::vector<Owned<Record>>& records, int32_t counter, RecordKind kind,
                        const PlaceName& placeName)
{
    // The table is made for the counter's range, so CheckCounter must have passed the counter
    // first.
    IdTable<Record> table(counter);
    for (size_t i = 0; i < records.size(); ++i) {
        const int32_t id = records[i]->id;
        if (!table.Contains(id))
            Fail(placeName, kind, RecordPart::Id, i,
                 QStringLiteral("the %1 id %2 is out of range (the %1 counter is %3)")
                     .arg(KindWord(kind))
                     .arg(id)
                     .arg(counter));
    }
    // Build runs only once each id is known to lie within the table.
    table.Build(records);
    return table;
}

template <typename Record>
uint32_t ParentPosition(const IdTable<Record>& table, int32_t id, RecordKind child, RecordKind parent, size_t index,
                        const PlaceName& placeName)
{
    const std::optional<uint32_t> found = table.Find(id);
    if (!found)
        Fail(placeName, child, RecordPart::Parent, index,
             QStringLiteral("no %1 has the id %2").arg(KindWord(parent)).arg(id));
    return *found;
}

// A new record with the given id joins the end of its list.
template <typename Record>
Record& Listed(std::vector<Owned<Record>>& list, Owned<Record> record, int32_t id)
{
    // The reference returned is to the record itself, not to its slot in the list, so callers can
    // fill in the other fields after the push.
    record->id = id;
    list.push_back(std::move(record));
    return *list.back();
}

}  // namespace

void ImportedInventory::AddBrand(int32_t id, std::u16string_view name)
{
    Listed(db.brands, db.NewBrand(), id).name = name;
}

void ImportedInventory::AddModel(int32_t id, int32_t brandId, std::u16string_view name, int32_t doorCount)
{
    CarModel& model = Listed(db.models, db.NewModel(), id);
    model.name = name;
    model.doorCount = doorCount;
    // Must be pushed once per model: Link reads brandOfModel[i] for db.models[i].
    brandOfModel.push_back(brandId);
}

void ImportedInventory::AddCar(int32_t id, int32_t modelId, std::u16string_view plate, int32_t year)
{
    Car& car = Listed(db.cars, db.NewCar(), id);
    car.plate = plate;
    car.year = year;
    modelOfCar.push_back(modelId);
}

Database Link(ImportedInventory&& imported, const PlaceName& placeName)
{
    Database& db = imported.db;
    CheckCounter(db.nextBrandId, RecordKind::Brand, placeName);
    CheckCounter(db.nextModelId, RecordKind::Model, placeName);
    const IdTable<Brand> brands = TableOf(db.brands, db.nextBrandId, RecordKind::Brand, placeName);
    const IdTable<CarModel> models = TableOf(db.models, db.nextModelId, RecordKind::Model, placeName);

    // Models are visited in list order, so each brand's models keep that order too. The links are
    // plain pointers; the records stay owned by the lists in db.
    for (size_t i = 0; i < db.models.size(); ++i) {
        const uint32_t at =
            ParentPosition(brands, imported.brandOfModel[i], RecordKind::Model, RecordKind::Brand, i, placeName);
        CarModel& model = *db.models[i];
        model.brand = db.brands[at].get();
        model.brand->models.push_back(&model);
    }
    // Count first, so every model's list of cars is allocated once.
    std::vector<uint32_t> modelOfCar(db.cars.size());
    std::vector<size_t> carCounts(db.models.size(), 0);
    for (size_t i = 0; i < db.cars.size(); ++i) {
        // The position is kept so that the second pass needs no further lookup. A car without a
        // listed model is thus refused before any car is linked. Cars whose models stand at 0, 2
        // and 0 give the counts 2, 0 and 1.
        modelOfCar[i] =
            ParentPosition(models, imported.modelOfCar[i], RecordKind::Car, RecordKind::Model, i, placeName);
        ++carCounts[modelOfCar[i]];
    }
    for (size_t m = 0; m < db.models.size(); ++m) db.models[m]->cars.reserve(carCounts[m]);
    for (size_t i = 0; i < db.cars.size(); ++i) {
        CarModel* model = db.models[modelOfCar[i]].get();
        db.cars[i]->model = model;
        model->cars.push_back(db.cars[i].get());
    }
    // Comes last, when the lists and the links between records are complete.
    db.ListsRebuilt();
    // db is a reference into imported, so without the move the return would ask for a copy.
    return std::move(db);
}
