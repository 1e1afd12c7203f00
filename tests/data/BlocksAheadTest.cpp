#include "data/internal/BlocksAhead.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr size_t kElements = 4096;

// Asks for more blocks than were planned, making those it is given none
// for, at a pace that lets the thread run ahead or that overtakes it: no
// block is given out twice, each is whole (the sanitized build sees a write
// past one), and the thread makes no more than were planned.
TEST(BlocksAhead, EveryBlockComesOnceWhoeverMakesIt)
{
    using namespace std::chrono_literals;
    for (const auto pace : {0ms, 1ms}) {
        SCOPED_TRACE(pace.count());
        constexpr size_t kBlocks = 64;
        BlocksAhead<uint64_t> ahead(kBlocks, kElements);
        std::vector<std::unique_ptr<uint64_t[]>> taken;
        std::set<const uint64_t*> starts;
        size_t fromThread = 0;
        for (size_t b = 0; b < 2 * kBlocks; ++b) {
            std::this_thread::sleep_for(pace);
            std::unique_ptr<uint64_t[]> block = ahead.Next();
            if (block)
                ++fromThread;
            else
                block.reset(new uint64_t[kElements]);
            std::fill(block.get(), block.get() + kElements, b + 1);  // the whole block is the caller's
            starts.insert(block.get());
            taken.push_back(std::move(block));
        }
        EXPECT_EQ(starts.size(), taken.size());
        for (size_t b = 0; b < taken.size(); ++b) EXPECT_EQ(taken[b][kElements - 1], b + 1);
        EXPECT_LE(fromThread, kBlocks);
        if (pace > 0ms && std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(fromThread, 0u);
        }
    }
}

// A load that ends early stops the thread wherever it is; what it made and
// was not taken is freed (the leak checker of the sanitized build sees it).
TEST(BlocksAhead, EndingEarlyStopsTheThreadAndFreesTheRest)
{
    for (const size_t take : {0, 3}) {
        BlocksAhead<uint64_t> ahead(100000, kElements);
        for (size_t b = 0; b < take; ++b) ahead.Next();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace
