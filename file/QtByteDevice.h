#pragma once

#include <optional>

#include "data/ByteDevice.h"

class QIODevice;

// Lets an Archive read and write an open QFile or QSaveFile. A failure of
// the device throws DeviceFailure with the device's own words.
class QtByteDevice : public ByteDevice {
public:
    explicit QtByteDevice(QIODevice& device);

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    std::optional<uint64_t> BytesLeft() const override;

private:
    QIODevice& device_;
    std::optional<uint64_t> size_;  // taken once: asking the file system each time is slow
};
