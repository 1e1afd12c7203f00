#pragma once

#include "data/ByteDevice.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QIODevice;
class ReadAhead;

// Lets an Archive read and write an open QFile or QSaveFile. A failure of
// the device throws DeviceFailure with the device's own words.
//
// Reading asks the device for large blocks, since a read from the system
// costs far more than copying its bytes: an archive parses them in place
// (LendNext), Read hands them out in pieces of any size. A large file (not
// a pipe) is read ahead on a thread of its own, so that the parsing does
// not wait for the reads; the device is then the reader's until this one
// is gone.
class QtByteDevice : public ByteDevice {
public:
    explicit QtByteDevice(QIODevice& device);
    ~QtByteDevice() override;
    QtByteDevice(const QtByteDevice&) = delete;
    QtByteDevice& operator=(const QtByteDevice&) = delete;

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override;
    std::optional<std::span<const uint8_t>> LendNext() override;

private:
    size_t ReadFromDevice(char* buffer, size_t size);
    // The next bytes to hand out, empty at the end.
    std::span<const char> NextBlock();

    QIODevice& device_;
    std::optional<uint64_t> size_;  // taken once: asking the file system each time is slow
    uint64_t start_ = 0;            // where the device stood when it was handed over
    uint64_t handedOut_ = 0;        // counted here: a reader thread moves the device on ahead
    bool readsAhead_ = false;       // whether a first read starts the reader
    std::unique_ptr<ReadAhead> readAhead_;
    std::vector<char> block_;      // read from the device without a reader
    std::span<const char> ahead_;  // read, not yet handed out
};
