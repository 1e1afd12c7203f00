#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

// A fixed number of elements whose all-zero bytes are a valid value, for a
// large table read and written at random places (a hash index): a large
// one comes zeroed from the system, where it costs no pass of its own.
// Throws std::bad_alloc when there is no memory.
void* AllocateZeroed(size_t bytes);
void FreeZeroed(void* block, size_t bytes) noexcept;

template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ZeroedArray() = default;
    explicit ZeroedArray(size_t size) : data_(static_cast<T*>(AllocateZeroed(size * sizeof(T)))), size_(size) {}
    ~ZeroedArray() { FreeZeroed(data_, size_ * sizeof(T)); }
    ZeroedArray(ZeroedArray&& other) noexcept { swap(other); }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept
    {
        ZeroedArray(std::move(other)).swap(*this);
        return *this;
    }
    void swap(ZeroedArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
};
