#pragma once

#include "data/ByteDevice.h"

#include <cstdint>
#include <functional>

// Passes every call through to another device and tells `moved` how many
// bytes have been read or written through it so far, each time another
// megabyte or so has gone by: a long load or save shows its progress
// through it, as a DeviceFilter (see DatabaseFile.h).
class CountingDevice : public ByteDevice {
public:
    using Moved = std::function<void(uint64_t bytes)>;
    CountingDevice(ByteDevice& device, Moved moved);

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override;
    std::optional<std::span<const uint8_t>> MapRemaining() override;
    std::optional<std::span<const uint8_t>> LendNext() override;

private:
    void Count(size_t bytes);

    ByteDevice& device_;
    Moved moved_;
    uint64_t bytes_ = 0;
    uint64_t nextTelling_;
};
