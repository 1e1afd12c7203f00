#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "ByteDevice.h"

// Hands out at most `step` bytes per read and does not know its size, like
// a pipe: exercises every refill path of the archive.
class TrickleDevice : public ByteDevice {
public:
    TrickleDevice(std::vector<uint8_t> bytes, size_t step) : bytes_(std::move(bytes)), step_(step) {}
    size_t Read(void* buffer, size_t size) override
    {
        const size_t n = std::min({size, step_, bytes_.size() - pos_});
        if (n != 0) std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    void Write(const void*, size_t) override { throw DeviceFailure{"read-only"}; }

private:
    std::vector<uint8_t> bytes_;
    size_t step_;
    size_t pos_ = 0;
};

// Accepts `capacity` bytes, then fails like a full disk; reading fails at once.
class FullDevice : public ByteDevice {
public:
    explicit FullDevice(size_t capacity) : capacity_(capacity) {}
    size_t Read(void*, size_t) override { throw DeviceFailure{"Input/output error"}; }
    void Write(const void*, size_t size) override
    {
        if (size > capacity_) throw DeviceFailure{"No space left on device"};
        capacity_ -= size;
    }

private:
    size_t capacity_;
};
