/*
 * Passes a device's data through a ring of blocks from one reader thread to one consumer. Two
 * growing counters, guarded by the mutex, decide whose turn a block is, while the device read
 * itself runs unlocked. A span from Next holds good only until the following Next call or
 * destruction.
 */
#include "file/internal/ReadAhead.h"

#include "data/ByteDevice.h"

#include <QIODevice>

ReadAhead::ReadAhead(QIODevice& device) : device_(device)
{
    for (std::vector<char>& block : blocks_) block.resize(kBlockSize);
    reader_ = std::thread([this] { ReadThrough(); });
}

ReadAhead::~ReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // A device read under way must still return before the join can finish.
    readerWaits_.notify_one();
    reader_.join();
}

void ReadAhead::ReadThrough()
{
    for (uint64_t next = 0;; ++next) {
        {
            std::unique_lock lock(mutex_);
            // With four blocks, 0 to 3 fill without waiting; block 4 reuses slot 0, so it waits
            // until blocksDone_ is 1.
            readerWaits_.wait(lock, [&] { return stopping_ || next - blocksDone_ < kBlocks; });
            if (stopping_) return;
        }
        // The block is the reader's alone: the parser has given it back.
        std::vector<char>& block = blocks_[next % kBlocks];
        const qint64 read = device_.read(block.data(), static_cast<qint64>(block.size()));
        {
            const std::lock_guard lock(mutex_);
            if (read > 0) {
                filled_[next % kBlocks] = static_cast<size_t>(read);
                ++blocksRead_;
            } else {
                if (read < 0) failure_ = device_.errorString().toStdString();
                ended_ = true;
            }
        }
        parserWaits_.notify_one();
        if (read <= 0) return;
    }
}

std::span<const char> ReadAhead::Next()
{
    std::unique_lock lock(mutex_);
    if (holding_) {
        holding_ = false;
        ++blocksDone_;
        readerWaits_.notify_one();
    }
    parserWaits_.wait(lock, [&] { return blocksRead_ > blocksDone_ || ended_; });
    if (blocksRead_ > blocksDone_) {
        holding_ = true;
        const size_t slot = blocksDone_ % kBlocks;
        return {blocks_[slot].data(), filled_[slot]};
    }
    // Reached once every filled block is handed out, so data read before a failure still arrives
    // first.
    if (failure_) throw DeviceFailure{*failure_};
    return {};
}
