#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

// A text held inside the record when it has at most `InlineUnits` code
// units, on the heap only when longer: most plates and names are short, and
// a million cars must not make a million small allocations. It reads as a
// std::u16string_view and converts to the inventory's Text; assigning a new
// value either succeeds or leaves the old one (std::bad_alloc).
template <size_t InlineUnits>
class CompactText {
    static_assert((InlineUnits + 1) * sizeof(char16_t) % 8 == 0, "the inline units and the tag fill whole words");
    static_assert(InlineUnits * sizeof(char16_t) >= sizeof(char16_t*) + sizeof(uint32_t), "room for the heap form");

public:
    using value_type = char16_t;
    using const_iterator = const char16_t*;
    using iterator = const_iterator;

    CompactText() = default;
    explicit CompactText(std::u16string_view text) { Assign(text); }
    CompactText(const CompactText& other) { Assign(other.view()); }
    CompactText(CompactText&& other) noexcept { TakeFrom(other); }
    CompactText& operator=(const CompactText& other)
    {
        if (this != &other) *this = other.view();
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept
    {
        if (this != &other) {
            Release();
            TakeFrom(other);
        }
        return *this;
    }
    CompactText& operator=(std::u16string_view text)
    {
        CompactText replacement(text);  // may throw; *this is untouched until then
        return *this = std::move(replacement);
    }
    ~CompactText() { Release(); }

    const char16_t* data() const { return OnHeap() ? HeapData() : units_; }
    size_t size() const { return OnHeap() ? HeapSize() : tag_; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    char16_t operator[](size_t i) const { return data()[i]; }

    std::u16string_view view() const { return {data(), size()}; }
    operator std::u16string_view() const { return view(); }
    operator std::u16string() const { return std::u16string(view()); }

    friend bool operator==(const CompactText& a, const CompactText& b) { return a.view() == b.view(); }
    friend bool operator==(const CompactText& a, std::u16string_view b) { return a.view() == b; }

private:
    static constexpr uint16_t kOnHeap = UINT16_MAX;

    bool OnHeap() const { return tag_ == kOnHeap; }
    char16_t* HeapData() const
    {
        char16_t* pointer;
        std::memcpy(&pointer, units_, sizeof pointer);
        return pointer;
    }
    uint32_t HeapSize() const
    {
        uint32_t size;
        std::memcpy(&size, reinterpret_cast<const unsigned char*>(units_) + sizeof(char16_t*), sizeof size);
        return size;
    }

public:
    // Replaces the text by `count` code units stored as UTF-16LE at `bytes`,
    // which need not be aligned: the archive hands over its buffer.
    void AssignUtf16Le(const uint8_t* bytes, size_t count)
    {
        if (count <= InlineUnits) {
            Release();
            CopyUtf16Le(units_, bytes, count);
            tag_ = static_cast<uint16_t>(count);
            return;
        }
        char16_t* heap = Allocate(count);
        CopyUtf16Le(heap, bytes, count);
        Release();
        Adopt(heap, count);
    }

private:
    static void CopyUtf16Le(char16_t* to, const uint8_t* from, size_t count)
    {
        if constexpr (std::endian::native == std::endian::little) {
            if (count != 0) std::memcpy(to, from, count * sizeof(char16_t));
        } else {
            for (size_t i = 0; i < count; ++i) to[i] = static_cast<char16_t>(from[2 * i] | (from[2 * i + 1] << 8));
        }
    }
    static char16_t* Allocate(size_t count)
    {
        if (count > UINT32_MAX) throw std::length_error("a text too long to be held");
        return new char16_t[count];
    }
    void Adopt(char16_t* heap, size_t count) noexcept
    {
        const auto size = static_cast<uint32_t>(count);
        std::memcpy(units_, &heap, sizeof heap);
        std::memcpy(reinterpret_cast<unsigned char*>(units_) + sizeof heap, &size, sizeof size);
        tag_ = kOnHeap;
    }

    // On an empty text only.
    void Assign(std::u16string_view text)
    {
        if (text.size() <= InlineUnits) {
            if (!text.empty()) std::memcpy(units_, text.data(), text.size() * sizeof(char16_t));
            tag_ = static_cast<uint16_t>(text.size());
            return;
        }
        char16_t* heap = Allocate(text.size());
        std::memcpy(heap, text.data(), text.size() * sizeof(char16_t));
        Adopt(heap, text.size());
    }
    void TakeFrom(CompactText& other) noexcept
    {
        std::memcpy(units_, other.units_, sizeof units_);
        tag_ = other.tag_;
        other.tag_ = 0;
    }
    void Release() noexcept
    {
        if (OnHeap()) delete[] HeapData();
        tag_ = 0;
    }

    alignas(8) char16_t units_[InlineUnits] = {};
    uint16_t tag_ = 0;  // the inline length, or kOnHeap
};
