#pragma once

#include "data/ByteDevice.h"

#include <cstdint>
#include <vector>

// A byte device over memory: reads the bytes it was given, from the first
// on, and appends what is written.
class MemoryDevice : public ByteDevice {
public:
    MemoryDevice() = default;
    explicit MemoryDevice(std::vector<uint8_t> contents) : bytes_(std::move(contents)) {}

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override { return bytes_.size() - readPos_; }
    std::optional<std::span<const uint8_t>> MapRemaining() override;

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t readPos_ = 0;
};
