#pragma once

#include <cstdint>
#include <optional>

// The resident memory of this process, where the system tells it (Linux).
std::optional<int64_t> ResidentBytes();

// The most memory this process has held resident since it began or since
// the last ResetPeakResident (Linux: VmHWM).
std::optional<int64_t> PeakResidentBytes();
// Starts the peak over from the memory resident now; false where the
// system cannot (before Linux 4.0).
bool ResetPeakResident();

// Hands the memory freed by earlier work back to the system, where the C
// library can (glibc), so it does not count as resident.
void ReturnFreedMemory();
