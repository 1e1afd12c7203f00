#include "tool/StartKeepingDevice.h"

#include <algorithm>

StartKeepingDevice::StartKeepingDevice(ByteDevice& device, qsizetype limit) : device_(device), limit_(limit) {}

void StartKeepingDevice::Keep(const void* bytes, size_t size)
{
    const qsizetype room = limit_ - start_.size();
    if (room > 0) start_.append(static_cast<const char*>(bytes), std::min(room, static_cast<qsizetype>(size)));
}

size_t StartKeepingDevice::Read(void* buffer, size_t size)
{
    const size_t read = device_.Read(buffer, size);
    Keep(buffer, read);
    return read;
}

void StartKeepingDevice::Write(const void* buffer, size_t size) { device_.Write(buffer, size); }

std::optional<uint64_t> StartKeepingDevice::BytesLeft() const { return device_.BytesLeft(); }

std::optional<std::span<const uint8_t>> StartKeepingDevice::MapRemaining()
{
    const auto mapped = device_.MapRemaining();
    if (mapped) Keep(mapped->data(), mapped->size());
    return mapped;
}

std::optional<std::span<const uint8_t>> StartKeepingDevice::LendNext()
{
    const auto lent = device_.LendNext();
    if (lent) Keep(lent->data(), lent->size());
    return lent;
}
