#pragma once

#include "data/Archive.h"
#include "data/Database.h"
#include "data/MemoryDevice.h"

#include <cstdint>
#include <vector>

// Builds file contents by hand, field by field, little-endian.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& Int(int32_t value) { return Raw(static_cast<uint32_t>(value), 4); }
    Bytes& Raw(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& List(std::initializer_list<uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
    // The Unicode prefix for lengths below 255, then the code units.
    Bytes& Str(const Text& text)
    {
        List({0xFF, 0xFE, 0xFF, static_cast<uint8_t>(text.size())});
        for (char16_t unit : text) Raw(unit, 2);
        return *this;
    }
};

inline std::vector<uint8_t> Store(Database& db)
{
    MemoryDevice device;
    Archive ar(device, Archive::Direction::Store);
    db.Serialize(ar);
    ar.Close();
    return device.bytes();
}

// Loads into `db`; rethrows what the load throws.
inline void Load(Database& db, const std::vector<uint8_t>& bytes)
{
    MemoryDevice device(bytes);
    Archive ar(device, Archive::Direction::Load);
    db.Serialize(ar);
}
