#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

class QIODevice;

// Reads a device through, from where it stands, on a thread of its own into
// a few blocks that are handed out in order: the system's reads overlap the
// work on the blocks before them. The device is the reader's alone from
// construction until the ReadAhead is gone.
class ReadAhead {
public:
    static constexpr size_t kBlockSize = 256 * 1024;

    explicit ReadAhead(QIODevice& device);
    ~ReadAhead();  // stops the reader wherever it is and waits for it
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block, waiting only while the reader is behind; empty at the
    // end. Gives the block handed out before back to the reader. Throws
    // DeviceFailure, with the device's own words, where the device failed.
    std::span<const char> Next();

private:
    // Enough to read the next blocks while one is worked on; each more
    // would only leave the cache.
    static constexpr size_t kBlocks = 4;

    void ReadThrough();

    QIODevice& device_;
    std::array<std::vector<char>, kBlocks> blocks_;
    std::array<size_t, kBlocks> filled_{};  // the bytes of each block that hold data
    std::mutex mutex_;
    std::condition_variable readerWaits_;  // for a block given back, or a stop
    std::condition_variable parserWaits_;  // for a block filled, or the end
    uint64_t blocksRead_ = 0;              // filled by the reader, in order
    uint64_t blocksDone_ = 0;              // given back after their turn
    bool holding_ = false;                 // a block is handed out and not yet given back
    bool ended_ = false;                   // the reader met the end or a failure
    bool stopping_ = false;
    std::optional<std::string> failure_;  // the device's words, when it failed
    std::thread reader_;                  // last: starts once the rest is set
};
