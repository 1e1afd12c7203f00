#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ArchiveError.h"
#include "ByteDevice.h"
#include "Records.h"

// A buffered, one-direction stream of little-endian fields over a ByteDevice,
// byte-compatible with the archive files of the Windows edition.
class Archive {
public:
    enum class Direction { Load, Store };

    Archive(ByteDevice& device, Direction direction, size_t bufferSize = 4096);
    ~Archive();  // does not flush: call Close() to complete a store
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const;
    bool IsStoring() const;

    // Bytes consumed (load) or produced (store) so far.
    uint64_t Position() const;

    void WriteInt32(int32_t value);
    int32_t ReadInt32();  // throws EndOfFile when cut short

    void Write(const void* data, size_t size);
    size_t Read(void* data, size_t size);  // returns bytes read, fewer at the end

    // The length prefix of archive strings. Writing with unicode=true emits
    // FF FE FF and then the length; reading reports the character size (1 or 2).
    void WriteStringLength(uint64_t length, bool unicode);
    uint64_t ReadStringLength(int& charSize);

    // Prefix plus UTF-16LE code units; reading also accepts the 8-bit form.
    void WriteString(const Text& text);
    Text ReadString();

    // Store: writes out what is buffered. Load: nothing to do.
    void Close();
};
