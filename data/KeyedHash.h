#pragma once

#include <cstddef>
#include <cstdint>

// Hashes that a file cannot steer: keyed with a secret drawn once per
// process, so no choice of ids or plates made in advance can pile them into
// one bucket and turn a look-up table's linear work quadratic.
namespace KeyedHash {

// SipHash-1-3 of the bytes.
uint64_t OfBytes(const void* data, size_t size);

// SipHash-1-3 under a chosen key, its 16 bytes read as two little-endian
// halves: OfBytes is this under the secret key. Only for checking against
// the published vectors; everything else must take OfBytes.
uint64_t SipHash13(uint64_t k0, uint64_t k1, const void* data, size_t size);

// A keyed mix of one integer, all 64 bits of the result usable.
uint64_t OfInt(uint64_t value);

}  // namespace KeyedHash
