/*
 * Forwards each call to the wrapped device first, then shows Passed the bytes that call dealt
 * with.
 */
#include "data/PassingDevice.h"

size_t PassingDevice::Read(void* buffer, size_t size)
{
    const size_t read = device_.Read(buffer, size);
    // `read`, not `size`: after a short read the rest of the buffer holds nothing new.
    Passed(buffer, read, Way::Read);
    return read;
}

void PassingDevice::Write(const void* buffer, size_t size)
{
    device_.Write(buffer, size);
    Passed(buffer, size, Way::Written);
}

std::optional<std::span<const uint8_t>> PassingDevice::MapRemaining()
{
    const auto mapped = device_.MapRemaining();
    if (mapped) Passed(mapped->data(), mapped->size(), Way::Read);
    return mapped;
}

std::optional<std::span<const uint8_t>> PassingDevice::LendNext()
{
    const auto lent = device_.LendNext();
    if (lent) Passed(lent->data(), lent->size(), Way::Read);
    return lent;
}
