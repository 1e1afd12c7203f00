#include "data/BlocksAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr size_t kElements = 4096;

// Takes every block, making those it is given none for, at a pace that lets
// the thread run ahead or that overtakes it: each block is whole, zeroed
// where the thread made it, and no two share memory.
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
        for (size_t b = 0; b < kBlocks; ++b) {
            std::this_thread::sleep_for(pace);
            std::unique_ptr<uint64_t[]> block = ahead.Next();
            if (block) {
                ++fromThread;
                EXPECT_TRUE(std::all_of(block.get(), block.get() + kElements, [](uint64_t e) { return e == 0; }));
            } else {
                block.reset(new uint64_t[kElements]);
            }
            std::fill(block.get(), block.get() + kElements, b + 1);  // the whole block is the caller's
            starts.insert(block.get());
            taken.push_back(std::move(block));
        }
        EXPECT_EQ(ahead.Next(), nullptr);  // all asked for are taken
        EXPECT_EQ(starts.size(), kBlocks);
        for (size_t b = 0; b < kBlocks; ++b) EXPECT_EQ(taken[b][kElements - 1], b + 1);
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
