#pragma once

#include "data/ByteDevice.h"

#include <cstdio>
#include <string>

// A file through the C library with its buffering off, for tests and
// benchmarks: nothing between the archive and the system's reads and writes
// but one call, and every failure thrown as DeviceFailure. Read, it can map
// the file, as loading prefers; nothing else writes the benchmarks' files
// meanwhile, which a mapping needs.
class FileDevice : public ByteDevice {
public:
    enum class Mode { Read, Overwrite };

    FileDevice(const std::string& path, Mode mode);
    ~FileDevice() override;
    FileDevice(const FileDevice&) = delete;
    FileDevice& operator=(const FileDevice&) = delete;

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override { return size_ - position_; }
    // The rest of the file mapped into memory, where the system can.
    std::optional<std::span<const uint8_t>> MapRemaining() override;

private:
    std::FILE* file_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    void* mapping_ = nullptr;
};
