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
    // The heap form keeps a pointer where the inline units would be, and
    // the length in front of the units it points to.
    static_assert(InlineUnits * sizeof(char16_t) >= sizeof(char16_t*), "room for the heap form");

public:
    using value_type = char16_t;
    using const_iterator = const char16_t*;
    using iterator = const_iterator;

    CompactText() = default;
    explicit CompactText(std::u16string_view text) { AssignUtf16(text.data(), text.size()); }
    CompactText(const CompactText& other) { AssignUtf16(other.data(), other.size()); }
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

    const char16_t* data() const { return OnHeap() ? Heap() + kLengthUnits : units_; }
    size_t size() const
    {
        if (!OnHeap()) return tag_;
        uint32_t length;
        std::memcpy(&length, Heap(), sizeof length);
        return length;
    }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    char16_t operator[](size_t i) const { return data()[i]; }

    std::u16string_view view() const { return {data(), size()}; }
    operator std::u16string_view() const { return view(); }
    operator std::u16string() const { return std::u16string(view()); }

    friend bool operator==(const CompactText& a, const CompactText& b) { return a.view() == b.view(); }
    friend bool operator==(const CompactText& a, std::u16string_view b) { return a.view() == b; }

    // Replaces the text by `count` code units stored as UTF-16LE at `bytes`,
    // which need not be aligned: the archive hands over its buffer.
    void AssignUtf16Le(const uint8_t* bytes, size_t count)
    {
        char16_t* to = Prepare(count);
        if constexpr (std::endian::native == std::endian::little) {
            if (count != 0) std::memcpy(to, bytes, count * sizeof(char16_t));
        } else {
            for (size_t i = 0; i < count; ++i) to[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    }

    // Replaces the text by `count` code units that the caller then fills
    // in (an archive reading a long text in slices); returns where they go.
    char16_t* AssignUnfilled(size_t count) { return Prepare(count); }

private:
    static constexpr uint16_t kOnHeap = UINT16_MAX;
    static constexpr size_t kLengthUnits = sizeof(uint32_t) / sizeof(char16_t);

    bool OnHeap() const { return tag_ == kOnHeap; }
    char16_t* Heap() const
    {
        char16_t* block;
        std::memcpy(&block, units_, sizeof block);
        return block;
    }

    void AssignUtf16(const char16_t* units, size_t count)
    {
        char16_t* to = Prepare(count);
        if (count != 0) std::memcpy(to, units, count * sizeof(char16_t));
    }

    // Makes room for `count` units, in place or on the heap, and returns
    // where they go; the old text is released only once that succeeded.
    char16_t* Prepare(size_t count)
    {
        if (count <= InlineUnits) {
            Release();
            tag_ = static_cast<uint16_t>(count);
            return units_;
        }
        if (count > UINT32_MAX) throw std::length_error("a text too long to be held");
        char16_t* block = new char16_t[kLengthUnits + count];
        const auto length = static_cast<uint32_t>(count);
        std::memcpy(block, &length, sizeof length);
        Release();
        std::memcpy(units_, &block, sizeof block);
        tag_ = kOnHeap;
        return block + kLengthUnits;
    }
    void TakeFrom(CompactText& other) noexcept
    {
        std::memcpy(units_, other.units_, sizeof units_);
        tag_ = other.tag_;
        other.tag_ = 0;
    }
    void Release() noexcept
    {
        if (OnHeap()) delete[] Heap();
        tag_ = 0;
    }

    char16_t units_[InlineUnits] = {};
    uint16_t tag_ = 0;  // the inline length, or kOnHeap
};
