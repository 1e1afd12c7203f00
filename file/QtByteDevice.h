#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "data/ByteDevice.h"

class QIODevice;

// Lets an Archive read and write an open QFile or QSaveFile. A failure of
// the device throws DeviceFailure with the device's own words.
//
// Reading asks the device for large blocks and hands them out in the
// archive's small ones: a read from the system costs far more than copying
// its bytes, and the archive's own blocks (where a failure is reported,
// what a test device sees) stay as they are.
class QtByteDevice : public ByteDevice {
public:
    explicit QtByteDevice(QIODevice& device);

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override;

private:
    size_t ReadFromDevice(char* buffer, size_t size);

    QIODevice& device_;
    std::optional<uint64_t> size_;  // taken once: asking the file system each time is slow
    std::vector<char> ahead_;       // read from the device, not yet handed out
    size_t aheadAt_ = 0;            // the next byte of ahead_ to hand out
    size_t aheadEnd_ = 0;           // the bytes of ahead_ that hold data
};
