/*
 * Computes SipHash-1-3 over bytes and a cheaper mix for integers, both under one random key that
 * SecretKey draws on first use and keeps until the process ends. Results differ from run to run,
 * so they must not be stored or compared across processes.
 */
#include "data/KeyedHash.h"

#include <cstring>
#include <random>

namespace {

struct Key {
    uint64_t k0, k1, mix;
};

const Key& SecretKey()
{
    static const Key key = [] {
        std::random_device device;
        auto word = [&device] { return (uint64_t{device()} << 32) ^ device(); };
        Key k{word(), word(), word()};
        return k;
    }();
    return key;
}

// `bits` must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
uint64_t Rotate(uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

struct SipState {
    uint64_t v0, v1, v2, v3;
    void Round()
    {
        v0 += v1;
        v1 = Rotate(v1, 13) ^ v0;
        v0 = Rotate(v0, 32);
        v2 += v3;
        v3 = Rotate(v3, 16) ^ v2;
        v0 += v3;
        v3 = Rotate(v3, 21) ^ v0;
        v2 += v1;
        v1 = Rotate(v1, 17) ^ v2;
        v2 = Rotate(v2, 32);
    }
    void Absorb(uint64_t m)
    {
        v3 ^= m;
        Round();
        v0 ^= m;
    }
};

uint64_t LittleEndian64(const uint8_t* p)
{
    // Built byte by byte, so neither alignment nor the machine's byte order affects the hash.
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= uint64_t{p[i]} << (8 * i);
    return value;
}

}  // namespace

uint64_t KeyedHash::OfBytes(const void* data, size_t size)
{
    const Key& key = SecretKey();
    return SipHash13(key.k0, key.k1, data, size);
}

uint64_t KeyedHash::SipHash13(uint64_t k0, uint64_t k1, const void* data, size_t size)
{
    SipState s{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
               k1 ^ 0x7465646279746573ull};
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t whole = size - size % 8;
    for (size_t at = 0; at < whole; at += 8) s.Absorb(LittleEndian64(bytes + at));
    // The last word carries the length in its top byte and the 0 to 7 left-over bytes below it.
    // For 11 bytes, `whole` is 8, three bytes fill bits 0 to 23 and 11 sits in bits 56 to 63.
    uint64_t last = uint64_t{size & 0xFF} << 56;
    for (size_t i = 0; i < size % 8; ++i) last |= uint64_t{bytes[whole + i]} << (8 * i);
    s.Absorb(last);
    s.v2 ^= 0xFF;
    s.Round();
    s.Round();
    s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// Each step can be reversed, so under one key two different values never share a 64-bit result.
uint64_t KeyedHash::OfInt(uint64_t value)
{
    // Multiply-shift with a secret odd multiplier is universal; the final
    // xor-shifts spread the high bits down for tables indexed by low bits.
    uint64_t x = (value + SecretKey().k0) * (SecretKey().mix | 1);
    x ^= x >> 29;
    x *= 0xbf58476d1ce4e5b9ull;
    return x ^ (x >> 32);
}
