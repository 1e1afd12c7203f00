/*
 * Mixes a name's keyed hash with its owner's address, so equal names under different owners
 * usually hash apart.
 */
#include "data/NameIndex.h"

#include <cstdint>

#include "data/KeyedHash.h"

uint32_t NameHash(const void* owner, std::u16string_view name)
{
    const uint64_t hash = KeyedHash::OfBytes(name.data(), name.size() * sizeof(char16_t)) ^
                          KeyedHash::OfInt(reinterpret_cast<uintptr_t>(owner));
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}
