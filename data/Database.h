#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/NameIndex.h"
#include "data/PlateIndex.h"
#include "data/RecordPool.h"
#include "data/Records.h"

class Archive;

enum class AddResult : int32_t {
    Added = 0,
    MissingField = 1,
    Duplicate = 2,
};

// The whole inventory. Owns every record; the per-parent lists only refer.
// The records live in pools of blocks that the Database keeps: a record
// never moves once made, and emptying the inventory keeps the blocks for
// the records that come next.
class Database {
public:
    std::vector<Owned<Car>> cars;
    int32_t nextCarId = 0;
    std::vector<Owned<Brand>> brands;
    int32_t nextBrandId = 0;
    std::vector<Owned<CarModel>> models;
    int32_t nextModelId = 0;

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // Moving keeps every record where it is; only the lists change hands.
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // Destroys every record and resets the three id counters to 0.
    void Clear();

    // For a process that is about to end, called once by its main (not
    // thread-safe): from then on an inventory that ends is not taken apart
    // record by record, which a large one takes long to do for nothing: its
    // records and lists are kept, still reachable, for the system to take
    // back with the rest of the process. A few are kept; any more end as
    // usual, as all do under AddressSanitizer. May throw std::bad_alloc,
    // and then changes nothing.
    static void KeepMemoryUntilExit();

    // Stores the inventory, or replaces it by the one the archive holds,
    // depending on the archive's direction. Failures throw ArchiveError.
    void Serialize(Archive& ar);

    // The edit operations take the texts exactly as typed, untrimmed. An id
    // counter at the int32 limit (only a loaded file can put it there) makes
    // the edit that needs another id throw std::overflow_error instead.
    // Each either completes or, when memory runs out (std::bad_alloc),
    // changes nothing but what its result codes would leave too.
    AddResult AddModel(const Text& brandText, const Text& doorCountText, const Text& nameText);
    AddResult AddCar(Brand* brand, CarModel* model, const Text& yearText, const Text& plateText);
    // Makes room for `count` more cars in the list and in the index of
    // plates, so that adding that many one by one (an import) never regrows
    // them. Only spares work: where memory runs short it does what it can
    // and the lists grow as cars arrive.
    void ReserveCars(size_t count) noexcept;
    // A hint that AddCar comes soon with this plate text: what it will look
    // up is fetched meanwhile, so that other work hides the wait for memory.
    void PrefetchPlate(std::u16string_view plateText) const;
    AddResult UpdateCar(Car& car, const Text& plateText, const Text& yearText);
    void DeleteCar(Car* car);

    // Readers of other formats build an inventory as loading a file does:
    // records made in this inventory's pools, put into the lists and linked
    // by the reader, which then calls ListsRebuilt so that duplicate tests
    // and look-ups by name look at the new records.
    Owned<Brand> NewBrand() { return brandPool_.New(); }
    Owned<CarModel> NewModel() { return modelPool_.New(); }
    Owned<Car> NewCar() { return carPool_.New(); }
    void ListsRebuilt();

    // The model that AddModel's duplicate test finds for these trimmed
    // names: under the first brand with that name, the first model with
    // that name; null if there is none. May throw std::bad_alloc.
    CarModel* FindModel(std::u16string_view brandName, std::u16string_view modelName);

private:
    // The first car in list order with this plate, or null: what a scan of
    // `cars` finds, from an index built on first use after a load.
    Car* FirstCarWithPlate(std::u16string_view plate);
    // The first brand in `brands` with this name, and the first model in
    // `brand.models` with this name, or null: what the scans of the lists
    // find, from indexes built on first use after a load.
    Brand* FirstBrandNamed(std::u16string_view name);
    CarModel* FirstModelNamed(const Brand& brand, std::u16string_view name);

    PlateIndex plates_;
    BrandIndex brandNames_;
    ModelIndex modelNames_;
    // After the lists, so that a move assignment ends the old records
    // before their blocks go; the destructor empties the lists first.
    RecordPool<Car> carPool_;
    RecordPool<Brand> brandPool_;
    RecordPool<CarModel> modelPool_;
};

extern Database theDatabase;
