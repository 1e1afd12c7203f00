#include "data/Archive.h"

#include <algorithm>
#include <bit>

#include "data/Windows1252.h"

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
    return *onDevice + (end_ - pos_);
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

size_t Archive::FillFromDevice()
{
    if (mapped_) return 0;  // everything was there from the start
    size_t got = 0;
    try {
        got = device_.Read(buffer_.data() + end_, buffer_.size() - end_);
    } catch (const DeviceFailure& failure) {
        ThrowDeviceFailure(failure);
    }
    end_ += got;
    return got;
}

void Archive::Refill(size_t needed)
{
    if (mapped_) ThrowEndOfFile("a number");
    const size_t unread = end_ - pos_;
    std::memmove(buffer_.data(), buffer_.data() + pos_, unread);
    base_ += pos_;
    pos_ = 0;
    end_ = unread;
    while (end_ < needed) {
        if (FillFromDevice() == 0) ThrowEndOfFile("a number");
    }
}

size_t Archive::Read(void* data, size_t size)
{
    auto* to = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        if (pos_ == end_) {
            base_ += end_;
            pos_ = end_ = 0;
            if (FillFromDevice() == 0) break;
        }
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

Text Archive::ReadString()
{
    const uint64_t prefixAt = Position();
    int charSize = 1;
    const uint64_t length = ReadStringLength(charSize);
    return ReadCharacters(prefixAt, length, charSize);
}

Text Archive::ReadCharacters(uint64_t prefixAt, uint64_t length, int charSize)
{
    const auto tooLong = [&] {
        return ArchiveError(ArchiveCause::Overflow, "a text length of " + std::to_string(length) + " characters",
                            prefixAt);
    };
    if (length > 0xFFFFFFFFull / charSize) throw tooLong();
    const size_t bytes = static_cast<size_t>(length) * charSize;

    if (end_ - pos_ >= bytes) {
        // Sized once, so the text holds exactly its characters: a million
        // plates must not each carry spare capacity.
        Text text(static_cast<size_t>(length), u'\0');
        Decode(text.data(), data_ + pos_, bytes, charSize);
        pos_ += bytes;
        return text;
    }
    Text text;
    const std::optional<uint64_t> left = BytesLeft();
    if (left && *left < bytes) {
        // Report where the file really ends without reading up to it.
        throw ArchiveError(ArchiveCause::EndOfFile, "a text", Position() + *left, length);
    }
    // The file holds the text, but a text here cannot (a 32-bit system
    // holds 2^29 - 1 code units): refused before its bytes are read. From a
    // device of unknown size the bytes come first, as for the end of file.
    if (left && length > text.max_size()) throw tooLong();
    // Nor is one read that would not fit the memory budget.
    const uint64_t memory = length * sizeof(char16_t);
    if (memoryBudget_ && memory > *memoryBudget_) throw ArchiveError::NotEnoughMemory(memory, *memoryBudget_, prefixAt);
    // Where the file holds it all, the text is sized once: grown slice by
    // slice it would take up to twice its size on the way.
    if (left) text.reserve(static_cast<size_t>(length));
    std::vector<uint8_t> slice(std::min(bytes, kTextSlice));
    for (size_t remaining = bytes; remaining > 0;) {
        const size_t step = std::min(remaining, slice.size());
        if (Read(slice.data(), step) != step)
            throw ArchiveError(ArchiveCause::EndOfFile, "a text", base_ + end_, length);
        const size_t old = text.size();
        text.resize(old + step / charSize);
        Decode(text.data() + old, slice.data(), step, charSize);
        remaining -= step;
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
    throw ArchiveError(ArchiveCause::DeviceError, std::string(verb) + " (" + failure.reason + ")", at);
}
