#pragma once

// A hint that the line at `address` is written soon: scattered writes whose
// targets are known some steps ahead then need not each wait for memory.
// Where the compiler offers no such hint it does nothing.
inline void PrefetchForWrite(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}
