#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Records.h"

class Archive;

enum class AddResult : int32_t {
    Added = 0,
    MissingField = 1,
    Duplicate = 2,
};

// The whole inventory. Owns every record; the per-parent lists only refer.
class Database {
public:
    std::vector<std::unique_ptr<Car>> cars;
    int32_t nextCarId = 0;
    std::vector<std::unique_ptr<Brand>> brands;
    int32_t nextBrandId = 0;
    std::vector<std::unique_ptr<CarModel>> models;
    int32_t nextModelId = 0;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // Destroys every record and resets the three id counters to 0.
    void Clear();

    // Stores the inventory, or replaces it by the one the archive holds,
    // depending on the archive's direction. Failures throw ArchiveError.
    void Serialize(Archive& ar);

    // The edit operations take the texts exactly as typed, untrimmed. An id
    // counter at the int32 limit (only a loaded file can put it there) makes
    // the edit that needs another id throw std::overflow_error instead.
    AddResult AddModel(const Text& brandText, const Text& doorCountText, const Text& nameText);
    AddResult AddCar(Brand* brand, CarModel* model, const Text& yearText, const Text& plateText);
    AddResult UpdateCar(Car& car, const Text& plateText, const Text& yearText);
    void DeleteCar(Car* car);

    // AddCar with the duplicate-plate test answered by the caller instead of
    // a scan over every car: bulk imports keep an index of their own. It must
    // answer exactly what the scan would for the trimmed plate.
    using PlateTaken = std::function<bool(const Text& trimmedPlate)>;
    AddResult AddCar(Brand* brand, CarModel* model, const Text& yearText, const Text& plateText,
                     const PlateTaken& plateTaken);
};

extern Database theDatabase;
