#pragma once

#include "data/ByteDevice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Hands every call on to another device and shows each run of bytes that
// went through to Passed: the base of the devices that watch a load or a
// save go by (its progress, its first bytes) without changing it.
class PassingDevice : public ByteDevice {
public:
    explicit PassingDevice(ByteDevice& device) : device_(device) {}

    size_t Read(void* buffer, size_t size) final;
    void Write(const void* buffer, size_t size) final;
    std::optional<uint64_t> BytesLeft() const final { return device_.BytesLeft(); }
    std::optional<std::span<const uint8_t>> MapRemaining() final;
    std::optional<std::span<const uint8_t>> LendNext() final;

protected:
    enum class Way { Read, Written };
    // `size` bytes at `bytes` went through, read (mapped and lent included)
    // or written.
    virtual void Passed(const void* bytes, size_t size, Way way) = 0;

private:
    ByteDevice& device_;
};
