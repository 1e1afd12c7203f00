/*
 * Loads the same bytes from three kinds of device and requires the same outcome from each, down to
 * the failure message. The database from the memory device is then checked for its links and, if
 * its load completed, stored, reloaded and stored again. The first broken rule ends the check and
 * is returned as text.
 */
#include "tests/support/LoadOracle.h"

#include "tests/support/Bytes.h"
#include "tests/support/Devices.h"
#include "tests/support/ThrownArchiveError.h"

#include <optional>
#include <unordered_set>

namespace {

// The message of the load's failure, or nothing when it completed.
std::optional<std::string> LoadReporting(Database& db, ByteDevice& device)
{
    // The archive lives inside the lambda, so it is gone before the result is looked at, while
    // `db` keeps whatever a failed load left in it.
    const ThrownArchiveError error = ArchiveErrorThrownBy([&] {
        Archive ar(device, Archive::Direction::Load);
        db.Serialize(ar);
    });
    if (!error) return std::nullopt;
    return error.message;
}

// No record points at one that is not in the inventory: also after a failed
// load, whatever it left.
std::string CheckParents(const Database& db)
{
    // Parent pointers are only looked up in these sets, never followed, so one left dangling by a
    // failed load is reported instead of read.
    std::unordered_set<const Brand*> brands;
    std::unordered_set<const CarModel*> models;
    for (const auto& brand : db.brands) brands.insert(brand.get());
    for (const auto& model : db.models) models.insert(model.get());
    for (const auto& model : db.models)
        if (!brands.count(model->brand)) return "a model's brand is not in the inventory";
    for (const auto& car : db.cars)
        if (!models.count(car->model)) return "a car's model is not in the inventory";
    return {};
}

// Each brand lists exactly its models and each model exactly its cars.
std::string CheckLists(const Database& db)
{
    size_t listedModels = 0, listedCars = 0;
    for (const auto& brand : db.brands) {
        listedModels += brand->models.size();
        // A listed child must point back to its lister, which rules out one record under two
        // parents.
        for (const CarModel* model : brand->models)
            if (model->brand != brand.get()) return "a brand lists a model of another brand";
    }
    for (const auto& model : db.models) {
        listedCars += model->cars.size();
        for (const Car* car : model->cars)
            if (car->model != model.get()) return "a model lists a car of another model";
    }
    if (listedModels != db.models.size()) return "the brands' lists do not hold every model once";
    if (listedCars != db.cars.size()) return "the models' lists do not hold every car once";
    return {};
}

}  // namespace

std::string CheckLoad(const std::vector<uint8_t>& bytes)
{
    Database db;
    MemoryDevice memory(bytes);
    const std::optional<std::string> failure = LoadReporting(db, memory);

    Database blind;
    // The odd step puts block ends at both odd and even offsets: 4093, 8186, 12279.
    TrickleDevice pipe(bytes, 4093);
    if (LoadReporting(blind, pipe) != failure) return "the load ends differently when the size is unknown";
    Database lent;
    LendingDevice file(bytes, 4093);
    if (LoadReporting(lent, file) != failure) return "the load ends differently from blocks parsed in place";
    // After a failed load the check stops here, with an empty result if the parents hold; the
    // child lists are judged only when the load completed.
    if (std::string broken = CheckParents(db); !broken.empty() || failure) return broken;
    if (std::string broken = CheckLists(db); !broken.empty()) return broken;
    const std::vector<uint8_t> stored = Store(db);
    Database again;
    MemoryDevice storedDevice(stored);
    if (const auto reloadFailure = LoadReporting(again, storedDevice))
        return "what a load stored does not load: " + *reloadFailure;
    // Compared with the first stored bytes, not with the input, which may differ from what storing
    // writes.
    if (Store(again) != stored) return "what a load stored loads back different";
    return {};
}
