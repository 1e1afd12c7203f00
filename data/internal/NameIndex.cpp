/*
 * Mixes the name's hash with that of the owner's address, then folds 64 bits into 32.
 */
#include "data/internal/NameIndex.h"

#include "data/KeyedHash.h"
#include "data/ShortTextHash.h"

#include <cstdint>

uint32_t NameHash(const void* owner, std::u16string_view name)
{
    const uint64_t hash = ShortTextHash(name) ^ KeyedHash::OfInt(reinterpret_cast<uintptr_t>(owner));
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}
