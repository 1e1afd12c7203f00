#pragma once

#include <cstddef>

// The largest single allocation made since the last Reset, through the
// replaced global operator new of this test program.
namespace AllocationProbe {
void Reset();
size_t Largest();
}  // namespace AllocationProbe
