#pragma once

#include "data/ByteDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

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

protected:
    std::vector<uint8_t> bytes_;
    size_t step_;
    size_t pos_ = 0;
};

// Lends at most `step` bytes at a time in memory of its own and knows its
// size, as a file read in blocks does: exercises every way a field crosses
// from one lent block to the next. A block is scribbled over and freed at
// the next call, so that bytes used after it show.
class LendingDevice : public TrickleDevice {
public:
    using TrickleDevice::TrickleDevice;
    std::optional<std::span<const uint8_t>> LendNext() override
    {
        std::fill(lent_.begin(), lent_.end(), uint8_t{0xEE});
        const size_t n = std::min(step_, bytes_.size() - pos_);
        lent_ = std::vector<uint8_t>(bytes_.begin() + pos_, bytes_.begin() + pos_ + n);
        pos_ += n;
        return std::span<const uint8_t>(lent_);
    }
    std::optional<uint64_t> BytesLeft() const override { return bytes_.size() - pos_; }

private:
    std::vector<uint8_t> lent_;
};

// `size` bytes held nowhere, like a sparse file: `head`, then zeros. Loads
// past 4 GB cost no memory for the file itself.
class ZeroTailDevice : public ByteDevice {
public:
    ZeroTailDevice(std::vector<uint8_t> head, uint64_t size) : head_(std::move(head)), size_(size) {}
    size_t Read(void* buffer, size_t size) override
    {
        const auto n = static_cast<size_t>(std::min<uint64_t>(size, size_ - pos_));
        auto* to = static_cast<uint8_t*>(buffer);
        const size_t fromHead = pos_ < head_.size() ? std::min(n, static_cast<size_t>(head_.size() - pos_)) : 0;
        if (fromHead != 0) std::memcpy(to, head_.data() + pos_, fromHead);
        std::memset(to + fromHead, 0, n - fromHead);
        pos_ += n;
        return n;
    }
    void Write(const void*, size_t) override { throw DeviceFailure{"read-only"}; }
    std::optional<uint64_t> BytesLeft() const override { return size_ - pos_; }

private:
    std::vector<uint8_t> head_;
    uint64_t size_;
    uint64_t pos_ = 0;
};

// Accepts `capacity` bytes, then fails like a full disk; reading fails at once.
class FullDevice : public ByteDevice {
public:
    explicit FullDevice(uint64_t capacity) : capacity_(capacity) {}
    size_t Read(void*, size_t) override { throw DeviceFailure{"Input/output error"}; }
    void Write(const void*, size_t size) override
    {
        if (size > capacity_) throw DeviceFailure{"No space left on device"};
        capacity_ -= size;
    }

private:
    uint64_t capacity_;
};

// Passes reads and writes through to `inner` until the k-th read or the
// k-th write (counted from 1, each on its own), where the fault strikes: a
// failing disk, or data that ends there. Tests try every k until the
// operation completes without meeting it.
class FaultDevice : public ByteDevice {
public:
    enum class Fault { FailRead, EndRead, FailWrite };
    static constexpr const char* kReadReason = "Input/output error";
    static constexpr const char* kWriteReason = "No space left on device";

    FaultDevice(ByteDevice& inner, Fault fault, int at) : inner_(inner), fault_(fault), at_(at) {}

    size_t Read(void* buffer, size_t size) override
    {
        if (fault_ != Fault::FailWrite && ++reads_ == at_) {
            struck_ = true;
            if (fault_ == Fault::FailRead) throw DeviceFailure{kReadReason};
        }
        if (struck_) return 0;
        const size_t n = inner_.Read(buffer, size);
        delivered_ += n;
        return n;
    }
    void Write(const void* buffer, size_t size) override
    {
        if (fault_ == Fault::FailWrite && ++writes_ == at_) {
            struck_ = true;
            throw DeviceFailure{kWriteReason};
        }
        inner_.Write(buffer, size);
        delivered_ += size;
    }

    bool struck() const { return struck_; }
    // Bytes that went through before the fault: where it is reported.
    uint64_t delivered() const { return delivered_; }

private:
    ByteDevice& inner_;
    Fault fault_;
    int at_;
    int reads_ = 0;
    int writes_ = 0;
    bool struck_ = false;
    uint64_t delivered_ = 0;
};
