#pragma once

#include "data/internal/CompactText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// UTF-16 code units, compared exactly; lengths count code units.
using Text = std::u16string;

// The texts the records hold, inline when short: names up to 5 code units,
// plates up to 11, which covers nearly every plate in use. The sizes fill
// the records' padding exactly: a brand takes 40 bytes, a model 56, a car
// 40, which ten million cars in the window feel.
using NameText = CompactText<5>;
using PlateText = CompactText<11>;

struct CarModel;
struct Car;

struct Brand {
    int32_t id = 0;
    NameText name;
    std::vector<CarModel*> models;  // not owned
};

struct CarModel {
    int32_t id = 0;
    Brand* brand = nullptr;  // not owned, never null once linked
    NameText name;
    int32_t doorCount = 0;
    std::vector<Car*> cars;  // not owned
};

struct Car {
    int32_t id = 0;
    int32_t year = 0;           // beside the id, so that no padding follows either
    CarModel* model = nullptr;  // not owned, never null once linked
    PlateText plate;
};

// Ends a record's life; its memory stays with the pool of the Database it
// came from (RecordPool).
struct EndRecord {
    template <class Record>
    void operator()(Record* record) const noexcept
    {
        std::destroy_at(record);
    }
};

// An owning reference to a record of a Database.
template <class Record>
using Owned = std::unique_ptr<Record, EndRecord>;

// Where a pointer takes 8 bytes and a vector three pointers (not in checked
// debug builds of other libraries).
static_assert(sizeof(void*) != 8 || sizeof(std::vector<Car*>) != 24 ||
                  (sizeof(Brand) == 40 && sizeof(CarModel) == 56 && sizeof(Car) == 40),
              "the records keep their size: memory per record of a loaded file depends on it");
