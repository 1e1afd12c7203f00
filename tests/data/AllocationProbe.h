#pragma once

#include <cstddef>

// What the replaced global operator new of the allocation test program
// sees: the largest single allocation and the peak of the bytes held at
// once since the last Reset, and, when armed, a failure of one chosen
// allocation. Only that program links it, so every other test keeps the
// sanitizer's own checks of new and delete.
namespace AllocationProbe {
void Reset();
size_t Largest();
// The most bytes held at once since Reset, beyond those held at Reset.
size_t PeakGrowth();

// The k-th allocation from now (counted from 1) throws std::bad_alloc;
// every later one succeeds again.
void FailAllocation(int k);
// Whether the armed failure struck; disarms it.
bool Struck();
}  // namespace AllocationProbe
