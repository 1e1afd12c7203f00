#pragma once

#include "data/ArchiveError.h"
#include "data/ByteDevice.h"
#include "data/Records.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

// A buffered, one-direction stream of little-endian fields over a ByteDevice,
// byte-compatible with the archive files of the Windows edition.
class Archive {
public:
    enum class Direction { Load, Store };

    Archive(ByteDevice& device, Direction direction, size_t bufferSize = 4096);
    ~Archive();  // does not flush: call Close() to complete a store
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const { return direction_ == Direction::Load; }
    bool IsStoring() const { return direction_ == Direction::Store; }

    // Bytes consumed (load) or produced (store) so far.
    uint64_t Position() const { return base_ + pos_; }

    // Load: bytes still to come, buffered ones included, when the device
    // knows its size.
    std::optional<uint64_t> BytesLeft() const;

    // Load: the memory the caller can give the records read (the file layer
    // passes the available physical memory). A file whose stored counts
    // would need more fails before its records are read. None: no limit.
    void SetMemoryBudget(std::optional<uint64_t> bytes) { memoryBudget_ = bytes; }
    std::optional<uint64_t> MemoryBudget() const { return memoryBudget_; }
    // Load: the memory the texts read so far take beside their records.
    // Each text is weighed with them before its characters are read, so
    // that texts that each fit the budget but together do not are refused.
    uint64_t TextMemory() const { return textMemory_; }

    void WriteInt32(int32_t value)
    {
        if (buffer_.size() - pos_ >= 4) {
            StoreLittleEndian(buffer_.data() + pos_, static_cast<uint32_t>(value), 4);
            pos_ += 4;
        } else {
            WriteUnsigned(static_cast<uint32_t>(value), 4);
        }
    }

    int32_t ReadInt32()  // throws EndOfFile when cut short
    {
        return static_cast<int32_t>(static_cast<uint32_t>(ReadUnsigned(4)));
    }

    void Write(const void* data, size_t size)
    {
        if (buffer_.size() - pos_ >= size) {
            if (size != 0) std::memcpy(buffer_.data() + pos_, data, size);
            pos_ += size;
        } else {
            WriteSlow(static_cast<const uint8_t*>(data), size);
        }
    }

    size_t Read(void* data, size_t size);  // returns bytes read, fewer at the end

    // The length prefix of archive strings. Writing with unicode=true emits
    // FF FE FF and then the length; reading reports the character size (1 or 2).
    void WriteStringLength(uint64_t length, bool unicode);
    uint64_t ReadStringLength(int& charSize);

    // Prefix plus UTF-16LE code units; reading also accepts the 8-bit form.
    void WriteString(std::u16string_view text);
    // The bytes WriteString stores for a text of `length` code units.
    static uint64_t StoredStringSize(uint64_t length);
    Text ReadString();

    // ReadString straight into a record's text: the characters go from the
    // buffer to their place without a temporary when they are all there.
    template <size_t InlineUnits>
    void ReadString(CompactText<InlineUnits>& text)
    {
        const uint64_t prefixAt = Position();
        uint64_t length = 0;
        int charSize = 1;
        const uint8_t* at = data_ + pos_;
        if (end_ - pos_ >= 4 && at[0] == 0xFF && at[1] == 0xFE && at[2] == 0xFF && at[3] < 0xFF) {
            // The prefix of every text this program writes below 255 units.
            length = at[3];
            charSize = 2;
            pos_ += 4;
        } else {
            length = ReadStringLength(charSize);
        }
        // Texts within the record's own room take no memory beside it.
        const bool own = length > InlineUnits;
        if (charSize == 2 && length <= (end_ - pos_) / 2) {
            if (own) ChargeText(prefixAt, length);
            text.AssignUtf16Le(data_ + pos_, static_cast<size_t>(length));
            pos_ += static_cast<size_t>(length) * 2;
            return;
        }
        // A long text the file holds goes straight to its place: read into
        // a Text first, it would take twice its memory on the way.
        if (own && CheckText(prefixAt, length, charSize, true)) {
            ReadCharactersInto(text.AssignUnfilled(static_cast<size_t>(length)), length, charSize, length);
            return;
        }
        text = ReadCharacters(prefixAt, length, charSize, false);
    }

    // Store: writes out what is buffered. Load: nothing to do.
    void Close();

private:
    static void StoreLittleEndian(uint8_t* to, uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i) to[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    static uint64_t LoadLittleEndian(const uint8_t* from, int width)
    {
        if constexpr (std::endian::native == std::endian::little) {
            // One load where the byte order allows: the widths are constants
            // where this is inlined.
            if (width == 4) {
                uint32_t value;
                std::memcpy(&value, from, 4);
                return value;
            }
        }
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) value |= uint64_t{from[i]} << (8 * i);
        return value;
    }

    uint64_t ReadUnsigned(int width)
    {
        if (end_ - pos_ < static_cast<size_t>(width)) Refill(width);
        const uint64_t value = LoadLittleEndian(data_ + pos_, width);
        pos_ += width;
        return value;
    }

    void WriteUnsigned(uint64_t value, int width);
    void WriteSlow(const uint8_t* data, size_t size);
    void Flush();
    // Makes at least `needed` bytes (at most the buffer size) available at
    // pos_, or throws EndOfFile.
    void Refill(size_t needed);
    // Load, with all of data_ consumed: makes the device's next bytes data_;
    // false at the end.
    bool NextData();
    // One device read into the free tail, 0 at the end. From a lent block
    // only the `wanted` bytes are copied: the parsing goes back to the
    // block itself as soon as the field in between is read.
    size_t FillFromDevice(size_t wanted);
    // With rest_ empty: the device's next lent block into rest_; false when
    // the device does not lend its blocks.
    bool LendFromDevice();
    // The characters after a prefix read at `prefixAt`, charged to the
    // texts' memory when `charged`.
    Text ReadCharacters(uint64_t prefixAt, uint64_t length, int charSize, bool charged);
    // Refuses, before any of its characters is read, a text the file cannot
    // hold or this system cannot, and charges it when `charged`. Returns
    // whether all its bytes are known to be there to read.
    bool CheckText(uint64_t prefixAt, uint64_t length, int charSize, bool charged);
    // Reads `units` characters into `to`, naming a text of `textLength`
    // when the device ends first.
    void ReadCharactersInto(char16_t* to, uint64_t units, int charSize, uint64_t textLength);
    // Adds a text of `length` units to the texts' memory, or throws
    // NotEnoughMemory when they would no longer fit the budget.
    void ChargeText(uint64_t prefixAt, uint64_t length);
    [[noreturn]] void ThrowEndOfFile(const char* what) const;
    [[noreturn]] void ThrowDeviceFailure(const DeviceFailure& failure) const;

    ByteDevice& device_;
    Direction direction_;
    std::vector<uint8_t> buffer_;
    // Load: what is parsed, the buffer or the device's own mapped or lent
    // bytes.
    const uint8_t* data_ = nullptr;
    bool mapped_ = false;
    bool lends_ = true;              // until the device first says it does not
    std::span<const uint8_t> rest_;  // lent, after the field the buffer holds
    size_t pos_ = 0;                 // next byte to read at data_ or to write in buffer_
    size_t end_ = 0;                 // load: bytes at data_ that hold data
    uint64_t base_ = 0;              // stream offset of data_[0] or buffer_[0]
    std::optional<uint64_t> memoryBudget_;
    uint64_t textMemory_ = 0;
};
