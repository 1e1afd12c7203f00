#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

// Blocks of fresh memory made on a thread of its own ahead of the one
// caller that takes them. The thread writes to every page of each block,
// so the caller does not wait while the system maps the pages one by one:
// in a large load that mapping takes longer than reading the records. The
// caller never waits for the thread: a block the thread has not made yet
// is the caller's to make, and one the thread is still making is taken at
// a later turn. On one core, or where no thread can be had, the caller
// makes every block itself.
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
        stop_ = true;
        if (maker_.joinable()) maker_.join();
        if (passed_ != kNone && states_[passed_] == kMade) delete[] made_[passed_];
        for (size_t i = next_; i < blocks_; ++i)
            if (states_[i] == kMade) delete[] made_[i];
    }
    BlocksAhead(const BlocksAhead&) = delete;
    BlocksAhead& operator=(const BlocksAhead&) = delete;

    // A block of `elements` elements, or null where the caller is to make
    // the next one itself. Every block asked for is given out once, made by
    // one of the two, unless the thread could not make it.
    std::unique_ptr<Element[]> Next()
    {
        // The thread makes one block at a time: the one passed is done
        // once it is on another.
        if (passed_ != kNone && states_[passed_] != kClaimed) return TakePassed();
        if (next_ == blocks_) return nullptr;
        const size_t i = next_++;
        uint8_t state = kFree;
        if (states_[i].compare_exchange_strong(state, kClaimed)) return nullptr;
        if (state == kMade) return std::unique_ptr<Element[]>(made_[i]);
        if (state == kClaimed) {
            std::unique_ptr<Element[]> done = passed_ != kNone ? TakePassed() : nullptr;
            passed_ = i;
            return done;
        }
        return nullptr;  // the thread could not make it
    }

private:
    enum : uint8_t { kFree, kClaimed, kMade, kNotMade };
    static constexpr size_t kNone = ~size_t{0};

    std::unique_ptr<Element[]> TakePassed()
    {
        const size_t i = std::exchange(passed_, kNone);
        return std::unique_ptr<Element[]>(states_[i] == kMade ? made_[i] : nullptr);
    }

    void MakeBlocks() noexcept
    {
        for (size_t i = 0; i < blocks_ && !stop_; ++i) {
            uint8_t state = kFree;
            if (!states_[i].compare_exchange_strong(state, kClaimed)) continue;
            Element* block = new (std::nothrow) Element[elements_];
            if (block != nullptr) TouchPages(block);
            made_[i] = block;
            states_[i] = block != nullptr ? kMade : kNotMade;
            if (block == nullptr) return;  // memory is short: the caller makes the rest as it goes
        }
    }

    // One byte written in each page maps it; writing all of them would
    // only cost the caller the memory's bandwidth where the pages are
    // mapped already, as when the heap reuses freed memory.
    void TouchPages(Element* block) const noexcept
    {
        constexpr size_t kPage = 4096;  // the smallest in use: larger pages are touched more than once
        auto* bytes = reinterpret_cast<volatile unsigned char*>(block);
        for (size_t at = 0; at < elements_ * sizeof(Element); at += kPage) bytes[at] = 0;
    }

    const size_t elements_;
    const size_t blocks_;
    // kFree until one of the two claims the block; every change of state is
    // sequentially consistent, so that a block the caller sees made, and
    // the one passed once the thread claims another, are whole.
    std::unique_ptr<std::atomic<uint8_t>[]> states_;
    std::unique_ptr<Element*[]> made_;  // each written before its state says kMade
    size_t next_ = 0;                   // the caller's next block
    size_t passed_ = kNone;             // one the thread was making when the caller came to it
    std::atomic<bool> stop_{false};
    std::thread maker_;  // last: starts once the rest is set
};
