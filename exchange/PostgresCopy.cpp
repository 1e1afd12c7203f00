/*
 * Encodes rows into PostgreSQL's binary COPY stream and decodes such a stream message by message.
 * The writer gathers bytes in one buffer that starts with the stream header. It hands the buffer
 * to its callback between rows, so no row is split over two blocks, and Finish must come last to
 * send the rest. The reading functions keep no state: each recognises a header by its signature,
 * wherever it comes.
 */
#include "exchange/PostgresCopy.h"

#include "exchange/Utf8.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// The signature, then no flags and no header extension.
constexpr char kSignature[] = "PGCOPY\n\377\r\n";  // and its terminating zero, part of it
constexpr size_t kSignatureSize = sizeof kSignature;
constexpr size_t kBlock = 1 << 20;

uint32_t BigEndian(const char* bytes, int count)
{
    // Without the uint8_t cast a byte above 127 could be sign-extended where char is signed, and
    // would spoil the higher bits.
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | uint8_t(bytes[i]);
    return value;
}

[[noreturn]] void NotBinaryCopy() { throw std::runtime_error("the server's rows are not in the binary copy format"); }

// The message without the header that the first one begins with; none
// when the header is cut short.
std::optional<std::string_view> AfterHeader(std::string_view message)
{
    // A message without the signature goes back whole. No row is mistaken for it: "PG" read as a
    // field count would be 20551, far above the server's column limit.
    if (message.size() < kSignatureSize || std::memcmp(message.data(), kSignature, kSignatureSize) != 0) return message;
    if (message.size() < kSignatureSize + 8) return std::nullopt;
    const uint32_t extension = BigEndian(message.data() + kSignatureSize + 4, 4);
    // Subtracting from the size, already known to be large enough, keeps a huge extension length
    // from overflowing a sum.
    if (extension > message.size() - kSignatureSize - 8) return std::nullopt;
    return message.substr(kSignatureSize + 8 + extension);
}

bool IsEndMark(std::string_view message) { return message.size() == 2 && BigEndian(message.data(), 2) == 0xFFFF; }

}  // namespace

CopyWriter::CopyWriter(Send send) : send_(std::move(send))
{
    buffer_.reserve(kBlock + 4096);
    buffer_.append(kSignature, kSignatureSize);
    Put(0, 4);
    Put(0, 4);
}

void CopyWriter::Put(uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) buffer_.push_back(char(value >> shift));
}

void CopyWriter::SendIfFull()
{
    // Called between rows only, so a block runs past kBlock by as much as its last row needs.
    if (buffer_.size() < kBlock) return;
    send_(buffer_, rows_);
    buffer_.clear();
    rows_ = 0;
}

void CopyWriter::BeginRow(int16_t fieldCount)
{
    // Must precede the count and the increment: the row about to begin belongs to the next block.
    SendIfFull();
    Put(uint16_t(fieldCount), 2);
    ++rows_;
}

void CopyWriter::Integer(int32_t value)
{
    Put(4, 4);
    Put(uint32_t(value), 4);
}

void CopyWriter::Text(std::u16string_view text)
{
    // An offset, not a pointer, since appending may move the buffer. The length is known only
    // after the conversion, so four zero bytes hold its place: 300 bytes of UTF-8 turn them into
    // 0, 0, 1, 44.
    const size_t lengthAt = buffer_.size();
    Put(0, 4);
    AppendUtf8(buffer_, text);
    const size_t length = buffer_.size() - lengthAt - 4;
    for (int i = 0; i < 4; ++i) buffer_[lengthAt + size_t(i)] = char(length >> (8 * (3 - i)));
}

void CopyWriter::Finish()
{
    // Sent even when no row was begun: the block is then the 19-byte header and this mark, with a
    // row count of 0.
    Put(0xFFFF, 2);
    send_(buffer_, rows_);
    buffer_.clear();
    rows_ = 0;
}

bool ReadCopyRow(std::string_view message, std::vector<CopyField>& fields)
{
    // The fields are views into the message and last no longer than its memory.
    fields.clear();
    const std::optional<std::string_view> rest = AfterHeader(message);
    if (!rest) NotBinaryCopy();
    message = *rest;
    if (message.empty()) return false;
    if (message.size() < 2) NotBinaryCopy();
    const uint16_t count = uint16_t(BigEndian(message.data(), 2));
    if (count == 0xFFFF) return false;  // the end mark
    size_t at = 2;
    for (uint16_t i = 0; i < count; ++i) {
        if (message.size() - at < 4) NotBinaryCopy();
        const int32_t length = int32_t(BigEndian(message.data() + at, 4));
        at += 4;
        if (length < 0) {
            fields.push_back({{}, true});
            continue;
        }
        // The position never passes the end, so the unsigned subtraction cannot wrap.
        if (message.size() - at < size_t(length)) NotBinaryCopy();
        fields.push_back({message.substr(at, size_t(length)), false});
        at += size_t(length);
    }
    if (at != message.size()) NotBinaryCopy();
    return true;
}

bool HoldsCopyRow(std::string_view message)
{
    const std::optional<std::string_view> rest = AfterHeader(message);
    return rest && !rest->empty() && !IsEndMark(*rest);
}

bool CopyInteger(const CopyField& field, int32_t& value)
{
    if (field.null || field.bytes.size() != 4) return false;
    value = int32_t(BigEndian(field.bytes.data(), 4));
    return true;
}
