#include "data/Archive.h"

#include "data/Windows1252.h"

#include <algorithm>
#include <bit>

namespace {

// The widest field (a 64-bit length) must fit in the buffer.
constexpr size_t kMinBufferSize = 8;
// Long texts are read in slices of this many bytes, so a length prefix that
// claims more than the file holds never gets its memory before the bytes exist.
constexpr size_t kTextSlice = 64 * 1024;

void CopyUtf16Le(char16_t* to, const uint8_t* from, size_t count)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, from, count * 2);
    } else {
        for (size_t i = 0; i < count; ++i) to[i] = static_cast<char16_t>(from[2 * i] | (from[2 * i + 1] << 8));
    }
}

// `bytes` bytes of text in the given character size, to UTF-16.
void Decode(char16_t* to, const uint8_t* from, size_t bytes, int charSize)
{
    if (charSize == 1) {
        for (size_t i = 0; i < bytes; ++i) to[i] = WidenWindows1252(from[i]);
    } else {
        CopyUtf16Le(to, from, bytes / 2);
    }
}

}  // namespace

Archive::Archive(ByteDevice& device, Direction direction, size_t bufferSize) : device_(device), direction_(direction)
{
    // A device that holds the whole file in memory is parsed in place: no
    // block is copied through the buffer.
    if (direction == Direction::Load) {
        if (const std::optional<std::span<const uint8_t>> bytes = device.MapRemaining()) {
            data_ = bytes->data();
            end_ = bytes->size();
            mapped_ = true;
            lends_ = false;
            return;
        }
    }
    buffer_.resize(std::max(bufferSize, kMinBufferSize));
    data_ = buffer_.data();
}

Archive::~Archive() = default;

std::optional<uint64_t> Archive::BytesLeft() const
{
    const std::optional<uint64_t> onDevice = device_.BytesLeft();
    if (!onDevice) return std::nullopt;
    return *onDevice + (end_ - pos_) + rest_.size();
}

void Archive::WriteUnsigned(uint64_t value, int width)
{
    if (buffer_.size() - pos_ < static_cast<size_t>(width)) Flush();
    StoreLittleEndian(buffer_.data() + pos_, value, width);
    pos_ += width;
}

void Archive::WriteSlow(const uint8_t* data, size_t size)
{
    while (size > 0) {
        if (pos_ == buffer_.size()) Flush();
        const size_t step = std::min(size, buffer_.size() - pos_);
        std::memcpy(buffer_.data() + pos_, data, step);
        pos_ += step;
        data += step;
        size -= step;
    }
}

void Archive::Flush()
{
    if (pos_ == 0) return;
    try {
        device_.Write(buffer_.data(), pos_);
    } catch (const DeviceFailure& failure) {
        ThrowDeviceFailure(failure);
    }
    base_ += pos_;
    pos_ = 0;
}

bool Archive::LendFromDevice()
{
    if (!lends_) return false;
    std::optional<std::span<const uint8_t>> lent;
    try {
        lent = device_.LendNext();
    } catch (const DeviceFailure& failure) {
        ThrowDeviceFailure(failure);
    }
    lends_ = lent.has_value();
    if (lent) rest_ = *lent;
    return lends_;
}

size_t Archive::FillFromDevice(size_t wanted)
{
    if (mapped_) return 0;  // everything was there from the start
    if (!rest_.empty() || LendFromDevice()) {
        const size_t step = std::min(wanted, rest_.size());
        if (step != 0) std::memcpy(buffer_.data() + end_, rest_.data(), step);
        rest_ = rest_.subspan(step);
        end_ += step;
        return step;
    }
    size_t got = 0;
    try {
        got = device_.Read(buffer_.data() + end_, buffer_.size() - end_);
    } catch (const DeviceFailure& failure) {
        ThrowDeviceFailure(failure);
    }
    end_ += got;
    return got;
}

bool Archive::NextData()
{
    base_ += end_;
    pos_ = end_ = 0;
    if (rest_.empty() && !LendFromDevice()) {
        data_ = buffer_.data();
        return FillFromDevice(buffer_.size()) != 0;
    }
    data_ = rest_.data();
    end_ = rest_.size();
    rest_ = {};
    return end_ != 0;
}

void Archive::Refill(size_t needed)
{
    if (mapped_) ThrowEndOfFile("a number");
    if (pos_ == end_) {
        // The next block most often holds the whole field.
        if (!NextData()) ThrowEndOfFile("a number");
        if (end_ >= needed) return;
    }
    // The field crosses a block's end: its bytes meet in the buffer.
    const size_t unread = end_ - pos_;
    std::memmove(buffer_.data(), data_ + pos_, unread);
    base_ += pos_;
    pos_ = 0;
    end_ = unread;
    data_ = buffer_.data();
    while (end_ < needed) {
        if (FillFromDevice(needed - end_) == 0) ThrowEndOfFile("a number");
    }
}

size_t Archive::Read(void* data, size_t size)
{
    auto* to = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        if (pos_ == end_ && !NextData()) break;
        const size_t step = std::min(size - done, end_ - pos_);
        std::memcpy(to + done, data_ + pos_, step);
        pos_ += step;
        done += step;
    }
    return done;
}

void Archive::WriteStringLength(uint64_t length, bool unicode)
{
    if (unicode) {
        WriteUnsigned(0xFF, 1);
        WriteUnsigned(0xFFFE, 2);
    }
    if (length < 0xFF) {
        WriteUnsigned(length, 1);
        return;
    }
    WriteUnsigned(0xFF, 1);
    if (length < 0xFFFE) {
        WriteUnsigned(length, 2);
        return;
    }
    WriteUnsigned(0xFFFF, 2);
    if (length < 0xFFFFFFFF) {
        WriteUnsigned(length, 4);
        return;
    }
    WriteUnsigned(0xFFFFFFFF, 4);
    WriteUnsigned(length, 8);
}

uint64_t Archive::ReadStringLength(int& charSize)
{
    charSize = 1;
    uint64_t length = ReadUnsigned(1);
    if (length < 0xFF) return length;
    length = ReadUnsigned(2);
    if (length == 0xFFFE) {
        // The Unicode marker: the length starts over.
        charSize = 2;
        length = ReadUnsigned(1);
        if (length < 0xFF) return length;
        length = ReadUnsigned(2);
    }
    if (length < 0xFFFF) return length;
    length = ReadUnsigned(4);
    if (length < 0xFFFFFFFF) return length;
    return ReadUnsigned(8);
}

void Archive::WriteString(std::u16string_view text)
{
    WriteStringLength(text.size(), true);
    if constexpr (std::endian::native == std::endian::little) {
        Write(text.data(), text.size() * 2);
    } else {
        for (char16_t unit : text) WriteUnsigned(unit, 2);
    }
}

uint64_t Archive::StoredStringSize(uint64_t length)
{
    // FF FE FF, then the length in the first width that holds it.
    const uint64_t lengthBytes = length < 0xFF ? 1 : length < 0xFFFE ? 3 : length < 0xFFFFFFFF ? 7 : 15;
    return 3 + lengthBytes + 2 * length;
}

Text Archive::ReadString()
{
    const uint64_t prefixAt = Position();
    int charSize = 1;
    const uint64_t length = ReadStringLength(charSize);
    return ReadCharacters(prefixAt, length, charSize, true);
}

void Archive::ChargeText(uint64_t prefixAt, uint64_t length)
{
    const uint64_t memory = textMemory_ + length * sizeof(char16_t);
    if (memoryBudget_ && memory > *memoryBudget_) throw ArchiveError::NotEnoughMemory(memory, *memoryBudget_, prefixAt);
    textMemory_ = memory;
}

bool Archive::CheckText(uint64_t prefixAt, uint64_t length, int charSize, bool charged)
{
    const auto tooLong = [&] {
        return ArchiveError(ArchiveCause::Overflow, "a text length of " + std::to_string(length) + " characters",
                            prefixAt);
    };
    if (length > 0xFFFFFFFFull / charSize) throw tooLong();
    const size_t bytes = static_cast<size_t>(length) * charSize;
    const bool buffered = end_ - pos_ >= bytes;
    const std::optional<uint64_t> left = BytesLeft();
    if (!buffered && left && *left < bytes) {
        // Report where the file really ends without reading up to it.
        throw ArchiveError(ArchiveCause::EndOfFile, "a text", Position() + *left, length);
    }
    // The file holds the text, but a text here cannot (a 32-bit system
    // holds 2^29 - 1 code units): refused before its bytes are read. From a
    // device of unknown size the bytes come first, as for the end of file.
    if (!buffered && left && length > Text().max_size()) throw tooLong();
    // Nor is one that would not fit the memory budget beside the texts
    // before it.
    if (charged) ChargeText(prefixAt, length);
    return buffered || left;
}

void Archive::ReadCharactersInto(char16_t* to, uint64_t units, int charSize, uint64_t textLength)
{
    const size_t bytes = static_cast<size_t>(units) * charSize;
    if (end_ - pos_ >= bytes) {
        Decode(to, data_ + pos_, bytes, charSize);
        pos_ += bytes;
        return;
    }
    std::vector<uint8_t> slice(std::min(bytes, kTextSlice));
    for (size_t remaining = bytes; remaining > 0;) {
        const size_t step = std::min(remaining, slice.size());
        if (Read(slice.data(), step) != step)
            throw ArchiveError(ArchiveCause::EndOfFile, "a text", base_ + end_, textLength);
        Decode(to, slice.data(), step, charSize);
        to += step / charSize;
        remaining -= step;
    }
}

Text Archive::ReadCharacters(uint64_t prefixAt, uint64_t length, int charSize, bool charged)
{
    Text text;
    if (CheckText(prefixAt, length, charSize, charged)) {
        // Sized once, so the text holds exactly its characters: a million
        // plates must not each carry spare capacity.
        text.resize(static_cast<size_t>(length));
        ReadCharactersInto(text.data(), length, charSize, length);
        return text;
    }
    // From a device of unknown size the text grows as its slices come: one
    // that claims more than ever comes takes only what came.
    for (uint64_t remaining = length; remaining > 0;) {
        const auto units = static_cast<size_t>(std::min<uint64_t>(remaining, kTextSlice / charSize));
        const size_t old = text.size();
        text.resize(old + units);
        ReadCharactersInto(text.data() + old, units, charSize, length);
        remaining -= units;
    }
    return text;
}

void Archive::Close()
{
    if (IsStoring()) Flush();
}

void Archive::ThrowEndOfFile(const char* what) const
{
    throw ArchiveError(ArchiveCause::EndOfFile, what, base_ + end_);
}

void Archive::ThrowDeviceFailure(const DeviceFailure& failure) const
{
    const char* verb = IsStoring() ? "could not be written" : "could not be read";
    // A store fails flushing the buffer that starts at base_; a load fails
    // asking for the bytes after those already buffered.
    const uint64_t at = IsStoring() ? base_ : base_ + end_;
    throw ArchiveError(ArchiveCause::DeviceError, std::string(verb) + " (" + failure.what() + ")", at);
}
