#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One small inventory file, named as the fuzzer's seed folder has it.
struct NamedBytes {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The generated seeds of the fuzzers: small files stored by the program's
// own code, and a few made by hand in forms the program never writes (8-bit
// text, long length prefixes, negative counts). The tests take the same
// files, so what seeds the fuzzing is checked by the normal tests as well.
std::vector<NamedBytes> SeedInventories();
