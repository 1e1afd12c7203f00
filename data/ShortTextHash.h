#pragma once

#include <cstdint>
#include <string_view>

// A keyed 64-bit hash of a text, a few times faster than SipHash for the
// short texts of plates and names, which an import or a check hashes by the
// million: two multilinear sums over the length and the 32-bit chunks of the text,
// k[0]·length + k[1]·m[1] + ... mod 2^64, with keys drawn once per process.
// The upper half of such a sum is strongly universal (Lemire and Kaser,
// "Strongly universal string hashing is fast"), so no file can choose texts
// that collide. A text beyond 32 code units is hashed with SipHash.
uint64_t ShortTextHash(std::u16string_view text);
