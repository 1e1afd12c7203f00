/*
 * Serves reads from a byte vector through a position that never passes its end, and appends writes
 * to the same vector. A span from MapRemaining points into that vector, so a later Write may
 * invalidate it.
 */
#include "data/MemoryDevice.h"

#include <algorithm>
#include <cstring>

size_t MemoryDevice::Read(void* buffer, size_t size)
{
    const size_t step = std::min(size, bytes_.size() - readPos_);
    if (step != 0) std::memcpy(buffer, bytes_.data() + readPos_, step);
    readPos_ += step;
    return step;
}

void MemoryDevice::Write(const void* buffer, size_t size)
{
    const auto* from = static_cast<const uint8_t*>(buffer);
    bytes_.insert(bytes_.end(), from, from + size);
}

std::optional<std::span<const uint8_t>> MemoryDevice::MapRemaining()
{
    const std::span<const uint8_t> rest(bytes_.data() + readPos_, bytes_.size() - readPos_);
    readPos_ = bytes_.size();
    return rest;
}
