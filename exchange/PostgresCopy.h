#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// PostgreSQL's binary COPY format: network-order integers and UTF-8 texts,
// each field with its length, so nothing needs escaping either way.

// How many rows a connection's copies have moved so far, either way: a
// progress line hooks in here.
using CopyProgress = std::function<void(uint64_t rows)>;

// Writes rows and hands them on in blocks of about a megabyte, each with
// the count of rows it ends.
class CopyWriter {
public:
    using Send = std::function<void(std::string_view block, uint64_t rows)>;
    explicit CopyWriter(Send send);

    void BeginRow(int16_t fieldCount);
    void Integer(int32_t value);
    // The text must be exact in UTF-8 (no lone surrogate): checked before.
    void Text(std::u16string_view text);
    // The end of the rows; sends what is left.
    void Finish();

private:
    void Put(uint32_t value, int bytes);
    void SendIfFull();

    Send send_;
    std::string buffer_;
    uint64_t rows_ = 0;  // begun since the last block was sent
};

// One field of a row read: its bytes, or none for NULL.
struct CopyField {
    std::string_view bytes;
    bool null = false;
};

// Reads the fields of one message of a COPY TO into `fields`. Returns
// false for a message without a row (the header, the end mark). Throws
// std::runtime_error when the message is not in the binary format.
bool ReadCopyRow(std::string_view message, std::vector<CopyField>& fields);

// Whether a message of a COPY TO holds a row: every one does but the end
// mark, which may come after the header.
bool HoldsCopyRow(std::string_view message);

// A field as a 32-bit integer; false when it is NULL or not four bytes.
bool CopyInteger(const CopyField& field, int32_t& value);
