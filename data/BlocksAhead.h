#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>

// Blocks of fresh memory made on a thread of its own ahead of the one
// caller that takes them in order. The thread writes every page of each
// block, so the caller does not wait while the system maps the pages one
// by one: in a large load that mapping takes longer than reading the
// records. Whichever of the two reaches a block first makes it, so the
// caller never waits for more than the block the thread is on. On one core,
// or where no thread can be had, the caller makes every block itself.
template <class Element>
class BlocksAhead {
    static_assert(std::is_trivially_default_constructible_v<Element> && std::is_trivially_destructible_v<Element>,
                  "a block's elements are its bytes");

public:
    // Throws std::bad_alloc.
    BlocksAhead(size_t blocks, size_t elements)
        : elements_(elements),
          blocks_(blocks),
          states_(std::make_unique<std::atomic<uint8_t>[]>(blocks)),
          made_(std::make_unique<Element*[]>(blocks))
    {
        if (std::thread::hardware_concurrency() < 2) return;
        try {
            maker_ = std::thread([this] { MakeBlocks(); });
        } catch (const std::system_error&) {
        }
    }
    // Stops the thread after its block, and frees the blocks not taken.
    ~BlocksAhead()
    {
        stop_.store(true, std::memory_order_relaxed);
        if (maker_.joinable()) maker_.join();
        for (size_t i = next_; i < blocks_; ++i)
            if (states_[i].load(std::memory_order_acquire) == kMade) delete[] made_[i];
    }
    BlocksAhead(const BlocksAhead&) = delete;
    BlocksAhead& operator=(const BlocksAhead&) = delete;

    // The next block of `elements` elements, or null where the caller is to
    // make it: the thread has not reached it, could not make it, or the
    // blocks asked for are all taken.
    std::unique_ptr<Element[]> Next()
    {
        if (next_ == blocks_) return nullptr;
        const size_t i = next_++;
        uint8_t state = kFree;
        if (states_[i].compare_exchange_strong(state, kClaimed, std::memory_order_acquire)) return nullptr;
        while ((state = states_[i].load(std::memory_order_acquire)) == kClaimed) std::this_thread::yield();
        return std::unique_ptr<Element[]>(state == kMade ? made_[i] : nullptr);
    }

private:
    enum : uint8_t { kFree, kClaimed, kMade, kNotMade };

    void MakeBlocks() noexcept
    {
        for (size_t i = 0; i < blocks_ && !stop_.load(std::memory_order_relaxed); ++i) {
            uint8_t state = kFree;
            if (!states_[i].compare_exchange_strong(state, kClaimed, std::memory_order_relaxed)) continue;
            Element* block = new (std::nothrow) Element[elements_];
            if (block != nullptr) std::memset(static_cast<void*>(block), 0, elements_ * sizeof(Element));
            made_[i] = block;
            states_[i].store(block != nullptr ? kMade : kNotMade, std::memory_order_release);
            if (block == nullptr) return;  // memory is short: the caller makes the rest as it goes
        }
    }

    const size_t elements_;
    const size_t blocks_;
    std::unique_ptr<std::atomic<uint8_t>[]> states_;  // kFree until one of the two claims the block
    std::unique_ptr<Element*[]> made_;                // each written before its state says kMade
    size_t next_ = 0;                                 // the caller's next block
    std::atomic<bool> stop_{false};
    std::thread maker_;  // last: starts once the rest is set
};
