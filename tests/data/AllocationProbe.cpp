#include "tests/data/AllocationProbe.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// A large load makes its records' blocks on a thread of its own too.
std::atomic<size_t> largest = 0;
std::atomic<size_t> held = 0;
std::atomic<size_t> heldAtReset = 0;
std::atomic<size_t> peak = 0;
std::atomic<int> countdown = 0;  // 0: not armed
std::atomic<bool> struck = false;

void AtLeast(std::atomic<size_t>& most, size_t value)
{
    size_t was = most.load();
    while (value > was && !most.compare_exchange_weak(was, value)) {}
}

// Each block carries its size in front, so that delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);
}  // namespace

void AllocationProbe::Reset()
{
    largest = 0;
    heldAtReset = peak = held.load();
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
    int armed = countdown.load();
    while (armed > 0 && !countdown.compare_exchange_weak(armed, armed - 1)) {}
    if (armed == 1) {
        struck = true;
        throw std::bad_alloc();
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    AtLeast(largest, size);
    AtLeast(peak, held += size);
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

// And the forms that give null instead of throwing: the blocks a large load
// makes ahead come from them.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }
