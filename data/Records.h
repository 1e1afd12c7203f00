#pragma once

#include <cstdint>
#include <string>
#include <vector>

// UTF-16 code units, compared exactly; lengths count code units.
using Text = std::u16string;

struct CarModel;
struct Car;

struct Brand {
    int32_t id = 0;
    Text name;
    std::vector<CarModel*> models;  // not owned
};

struct CarModel {
    int32_t id = 0;
    Brand* brand = nullptr;  // not owned, never null once linked
    Text name;
    int32_t doorCount = 0;
    std::vector<Car*> cars;  // not owned
};

struct Car {
    int32_t id = 0;
    CarModel* model = nullptr;  // not owned, never null once linked
    Text plate;
    int32_t year = 0;
};
