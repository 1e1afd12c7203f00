/*
 * Measures resident memory through /proc/self/statm and trims the glibc heap, so callers can
 * compare readings before and after a load.
 */
#include "bench/ResidentMemory.h"

#include <cstdio>

#if defined(__linux__)
#include <malloc.h>
#include <unistd.h>
#endif

std::optional<int64_t> ResidentBytes()
{
#if defined(__linux__)
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return std::nullopt;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    if (!read) return std::nullopt;
    // statm counts pages: 1000 resident pages of 4096 bytes give 4,096,000.
    return static_cast<int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
#else
    return std::nullopt;
#endif
}

void ReturnFreedMemory()
{
#if defined(__linux__)
    ::malloc_trim(0);
#endif
}
