#pragma once

#include <cstdint>
#include <optional>

// The physical memory the system could give this program now without
// swapping, where the platform tells; loading refuses a file whose records
// would not fit it rather than have the system kill the program.
std::optional<uint64_t> AvailableMemory();
