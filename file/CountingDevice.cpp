#include "file/CountingDevice.h"

#include <utility>

namespace {

// Seldom enough that the clock a progress line reads costs nothing.
constexpr uint64_t kBytesPerTelling = uint64_t{1} << 20;

}  // namespace

CountingDevice::CountingDevice(ByteDevice& device, Moved moved)
    : device_(device), moved_(std::move(moved)), nextTelling_(kBytesPerTelling)
{
}

void CountingDevice::Count(size_t bytes)
{
    bytes_ += bytes;
    if (bytes_ < nextTelling_) return;
    nextTelling_ = bytes_ + kBytesPerTelling;
    moved_(bytes_);
}

size_t CountingDevice::Read(void* buffer, size_t size)
{
    const size_t read = device_.Read(buffer, size);
    Count(read);
    return read;
}

void CountingDevice::Write(const void* buffer, size_t size)
{
    device_.Write(buffer, size);
    Count(size);
}

std::optional<uint64_t> CountingDevice::BytesLeft() const { return device_.BytesLeft(); }

std::optional<std::span<const uint8_t>> CountingDevice::MapRemaining()
{
    const auto mapped = device_.MapRemaining();
    if (mapped) Count(mapped->size());
    return mapped;
}

std::optional<std::span<const uint8_t>> CountingDevice::LendNext()
{
    const auto lent = device_.LendNext();
    if (lent) Count(lent->size());
    return lent;
}
