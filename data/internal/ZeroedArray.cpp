#include "data/internal/ZeroedArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// From this size on, the C library maps a fresh, zeroed block from the
// system for a calloc, so the table needs no clearing pass of its own.
constexpr size_t kFromTheSystem = size_t{4} << 20;

}  // namespace

void* AllocateZeroed(size_t bytes)
{
    if (bytes == 0) return nullptr;
    if (bytes >= kFromTheSystem) {
        void* block = std::calloc(bytes, 1);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    // Through operator new, as every other allocation of the inventory.
    void* block = ::operator new(bytes);
    std::memset(block, 0, bytes);
    return block;
}

void FreeZeroed(void* block, size_t bytes) noexcept
{
    if (block == nullptr) return;
    if (bytes >= kFromTheSystem) {
        std::free(block);
        return;
    }
    ::operator delete(block);
}
