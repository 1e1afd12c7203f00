/*
 * Takes this process's memory figures from /proc/self and trims the C library's heap; outside
 * Linux the readings are empty, the reset returns false and the trim does nothing.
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
    // Both counts are in pages; the first, the total program size, is read only to reach the
    // second.
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    if (!read) return std::nullopt;
    return static_cast<int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
#else
    return std::nullopt;
#endif
}

std::optional<int64_t> PeakResidentBytes()
{
#if defined(__linux__)
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return std::nullopt;
    std::optional<int64_t> peak;
    char line[256];
    long kibibytes = 0;
    // Stops at the first match; without one the peak stays empty. A value of 2048 kB gives
    // 2,097,152 bytes.
    while (!peak && std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kibibytes) == 1) peak = int64_t{kibibytes} * 1024;
    std::fclose(status);
    return peak;
#else
    return std::nullopt;
#endif
}

bool ResetPeakResident()
{
#if defined(__linux__)
    FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (clear == nullptr) return false;
    const bool written = std::fputs("5", clear) >= 0;
    // The text may sit in the stream's buffer until fclose, so a refusal by the kernel can show
    // only there; closing comes first so that it happens even after a failed fputs.
    return std::fclose(clear) == 0 && written;
#else
    return false;
#endif
}

void ReturnFreedMemory()
{
#if defined(__linux__)
    ::malloc_trim(0);
#endif
}
