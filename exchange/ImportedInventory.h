#pragma once

#include "exchange/FormatError.h"
#include "exchange/RecordKind.h"

#include "data/Database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// What an import of a whole inventory (JSON, SQLite) has read: the records
// in their lists, not yet linked, and the parent id each model and car
// names. Link checks them against the limits of a loadable file.
struct ImportedInventory {
    Database db;                        // models have no brand yet, cars no model
    std::vector<int32_t> brandOfModel;  // per model in db.models
    std::vector<int32_t> modelOfCar;    // per car in db.cars

    // A record joins the end of its list, as the document lists it.
    void AddBrand(int32_t id, std::u16string_view name);
    void AddModel(int32_t id, int32_t brandId, std::u16string_view name, int32_t doorCount);
    void AddCar(int32_t id, int32_t modelId, std::u16string_view plate, int32_t year);
};

enum class RecordPart { Counter, Id, Parent };

// How a format names a place: the counter of a kind, or the id or parent
// reference of the record at `index` in its list.
using PlaceName = std::function<QString(RecordKind kind, RecordPart part, size_t index)>;

// Checks what every file the loader accepts guarantees (counters not
// negative, brand and model ids below their counters, every parent listed)
// and links the records as loading a .dat file would: a parent id names the
// last record listed with it. Throws FormatError at the first fault.
Database Link(ImportedInventory&& imported, const PlaceName& placeName);
