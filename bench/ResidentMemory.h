#pragma once

#include <cstdint>
#include <optional>

// The resident memory of this process, where the system tells it (Linux).
std::optional<int64_t> ResidentBytes();

// Hands the memory freed by earlier work back to the system, where the C
// library can (glibc), so it does not count as resident.
void ReturnFreedMemory();
