#pragma once

#include "data/Database.h"

#include <cstdint>
#include <string>

// Adds a car through the edit operations, creating its brand and model
// (4 doors) on the way when they are new. Returns the car, or nullptr when
// the edit refuses it.
Car* AddTestCar(Database& db, const std::u16string& brand, const std::u16string& model, int32_t year,
                const std::u16string& plate);

// Adds `count` cars of `brand` through the edit operations, spread over
// seven models, with distinct plates.
void AddTestCars(Database& db, int count, const std::u16string& brand);
