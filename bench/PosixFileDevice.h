#pragma once

#include <string>

#include "ByteDevice.h"

// A file opened with open(2), for the benchmarks: nothing between the
// archive and the system calls.
class PosixFileDevice : public ByteDevice {
public:
    enum class Mode { Read, Overwrite };

    PosixFileDevice(const std::string& path, Mode mode);
    ~PosixFileDevice() override;
    PosixFileDevice(const PosixFileDevice&) = delete;
    PosixFileDevice& operator=(const PosixFileDevice&) = delete;

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override { return size_ - position_; }

private:
    int fd_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};
