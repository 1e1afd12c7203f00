#pragma once

#include "data/Records.h"
#include "data/internal/NameIndex.h"
#include "data/internal/PlateIndex.h"
#include "data/internal/RecordPool.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class Archive;

// Where a car stands in the inventory: its place in Database::cars and in
// its model's cars, and how many cars with its plate come before it in list
// order (only a loaded file can hold a plate twice).
struct CarPlace {
    size_t inCars = 0;
    size_t inModel = 0;
    size_t plateRank = 0;
};

// A car taken out of the inventory, kept to be put back where it stood.
struct TakenCar {
    Owned<Car> car;
    CarPlace place;
};

// A car's values as an edit may change them, with the plate's rank.
struct CarValues {
    PlateText plate;
    int32_t year = 0;
    size_t plateRank = 0;
};

// The brand and the model that one AddModel made (either may be missing),
// taken out again.
struct TakenModel {
    Owned<Brand> brand;
    Owned<CarModel> model;
};

// Whether AddCar puts the car at the end of its model's cars at once or
// leaves that to ListCarsFrom.
enum class ModelListing { Now, Later };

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
    // The bytes storing it gives, counted without storing: what a save's
    // progress goes up to.
    uint64_t StoredSize() const;

    // The edit operations take the texts exactly as typed, untrimmed. An id
    // counter at the int32 limit (only a loaded file can put it there) makes
    // the edit that needs another id throw std::overflow_error instead.
    // Each either completes or, when memory runs out (std::bad_alloc),
    // changes nothing but what its result codes would leave too.
    AddResult AddModel(std::u16string_view brandText, std::u16string_view doorCountText, std::u16string_view nameText);
    AddResult AddCar(Brand* brand, CarModel* model, std::u16string_view yearText, std::u16string_view plateText,
                     ModelListing listing = ModelListing::Now);
    // Puts every car from `first` on in `cars`, all added with
    // ModelListing::Later, at the end of its model's cars in list order.
    // Done for many cars at once (an import), the random writes into the
    // models' lists overlap instead of each waiting for memory among the
    // other work of its row. Until then the inventory is not whole: no
    // other edit comes between. Should memory run out, the cars not yet
    // listed leave the inventory again, the car counter as it was before
    // them, and std::bad_alloc is thrown.
    void ListCarsFrom(size_t first);
    // Makes room for `count` more cars in the list and in the index of
    // plates, so that adding that many one by one (an import) never regrows
    // them. Only spares work: where memory runs short it does what it can
    // and the lists grow as cars arrive.
    void ReserveCars(size_t count) noexcept;
    // A hint that AddCar comes soon with each of these plate texts (at most
    // PlateIndex::kPrefetchedAtOnce): what it will look up is fetched
    // meanwhile, so that other work hides the wait for memory.
    void PrefetchPlates(std::span<const std::u16string_view> plateTexts) const;
    AddResult UpdateCar(Car& car, const Text& plateText, const Text& yearText);
    void DeleteCar(Car* car);

    // Taking edits back and doing them again. Each step reverses one edit
    // while the inventory is as that edit left it (the edits after it taken
    // back first), and restores every list and index exactly, the same
    // records in the same places; the id counters never go back. Putting
    // back may throw std::bad_alloc before anything changes; taking out and
    // discarding cannot fail, but for building the plate index.

    // Takes `car` out of every list; `hint`, where it stood before, saves a
    // search when it still stands there. Without it, the search starts from
    // the end, where a car just added stands.
    TakenCar TakeCar(Car* car, const CarPlace* hint = nullptr);
    // Where `car` stands in `cars`: at `hint` when it is still there, else
    // found by a search from the end.
    size_t PlaceOf(const Car* car, size_t hint) const;
    // Puts the car back where it stood and returns it; `taken` keeps the place.
    Car* PutBack(TakenCar& taken);
    // Ends a car taken out for good; its memory goes to the next car.
    void Discard(TakenCar&& taken) noexcept;

    // A car's plate and year, for SetValues to restore.
    CarValues ValuesOf(Car& car);
    void SetValues(Car& car, const CarValues& values);

    // Takes out `brand` and `model`, which one AddModel made and which are
    // the last of their lists, the model without cars; either may be null.
    TakenModel TakeModel(Brand* brand, CarModel* model);
    void PutBack(TakenModel& taken);
    void Discard(TakenModel&& taken) noexcept;

    // Readers of other formats build an inventory as loading a file does:
    // records made in this inventory's pools, put into the lists and linked
    // by the reader, which then calls ListsRebuilt so that duplicate tests
    // and look-ups by name look at the new records.
    Owned<Brand> NewBrand() { return brandPool_.New(); }
    Owned<CarModel> NewModel() { return modelPool_.New(); }
    Owned<Car> NewCar() { return carPool_.New(); }
    // A reader that expects `count` cars has the memory for their records
    // made ahead while it reads (see RecordPool::MakeAhead).
    void MakeCarsAhead(size_t count) noexcept { carPool_.MakeAhead(count); }
    void StopMakingCarsAhead() noexcept { carPool_.StopMakingAhead(); }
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
    // Builds the plate index if a load left it unbuilt.
    void BuildPlateIndex();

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
