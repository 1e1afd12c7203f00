#include "tests/data/AllocationProbe.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Single-threaded test program: plain counters do.
size_t largest = 0;
size_t held = 0;
size_t heldAtReset = 0;
size_t peak = 0;
int countdown = 0;  // 0: not armed
bool struck = false;

// Each block carries its size in front, so that delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);
}  // namespace

void AllocationProbe::Reset()
{
    largest = 0;
    heldAtReset = peak = held;
}
size_t AllocationProbe::Largest() { return largest; }
size_t AllocationProbe::PeakGrowth() { return peak - heldAtReset; }

void AllocationProbe::FailAllocation(int k)
{
    countdown = k;
    struck = false;
}

bool AllocationProbe::Struck()
{
    countdown = 0;
    return struck;
}

void* operator new(size_t size)
{
    if (countdown > 0 && --countdown == 0) {
        struck = true;
        throw std::bad_alloc();
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    if (size > largest) largest = size;
    held += size;
    if (held > peak) peak = held;
    return block + kHeader;
}

void operator delete(void* p) noexcept
{
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    held -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }

// The array forms too: under AddressSanitizer the default ones do not call
// the replaced operator new, so they would go unseen.
void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
