#include "file/internal/AvailableMemory.h"

#if defined(_WIN32)
// mingw's libstdc++ defines it already; MSVC's does not.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#elif defined(__linux__)
#include <cstdio>
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

std::optional<uint64_t> AvailableMemory()
{
#if defined(_WIN32)
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    // A 32-bit process cannot use more than its own address space, however
    // much the machine has free.
    if (GlobalMemoryStatusEx(&status)) return std::min(status.ullAvailPhys, status.ullAvailVirtual);
#elif defined(__linux__)
    // MemAvailable counts the page cache the kernel would give up too;
    // the free pages alone would refuse files that fit.
    if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kilobytes = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, meminfo))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
        std::fclose(meminfo);
        if (found) return uint64_t{kilobytes} * 1024;
    }
#elif defined(_SC_AVPHYS_PAGES)
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return uint64_t(pages) * uint64_t(pageSize);
#endif
    return std::nullopt;
}
