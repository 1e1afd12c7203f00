#include "data/ZeroedArray.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__linux__)
namespace {

// The size of a huge page on the common systems; a table of two or more
// is mapped on its own.
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr size_t kMappedFrom = 2 * kHugePage;

size_t WholePages(size_t bytes)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace
#endif

void* AllocateZeroed(size_t bytes)
{
    if (bytes == 0) return nullptr;
#if defined(__linux__)
    if (bytes >= kMappedFrom) {
        // Mapped with a huge page to spare, so that the table can begin on a
        // huge page boundary; the spare ends go back at once.
        const size_t length = WholePages(bytes);
        const size_t mapped = length + kHugePage;
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) throw std::bad_alloc();
        const auto from = reinterpret_cast<uintptr_t>(base);
        const uintptr_t start = (from + kHugePage - 1) & ~(kHugePage - 1);
        if (start != from) munmap(base, start - from);
        if (const size_t tail = mapped - (start - from) - length; tail != 0)
            munmap(reinterpret_cast<void*>(start + length), tail);
        // Only a hint: without huge pages the table works all the same.
        madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(start);
    }
#endif
    // Through operator new, as every other allocation of the inventory.
    void* block = ::operator new(bytes);
    std::memset(block, 0, bytes);
    return block;
}

void FreeZeroed(void* block, size_t bytes) noexcept
{
    if (block == nullptr) return;
#if defined(__linux__)
    if (bytes >= kMappedFrom) {
        munmap(block, WholePages(bytes));
        return;
    }
#endif
    ::operator delete(block);
}
