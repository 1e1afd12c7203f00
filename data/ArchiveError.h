#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Numbered as the framework's archive exception numbered its causes, so a
// cause shown as a number means what it meant there; the framework
// reported the causes from 8 on through exceptions of other kinds.
enum class ArchiveCause : int {
    EndOfFile = 3,         // endOfFile: the file ends inside a field
    BadFormat = 5,         // badIndex, "invalid file format": a field holds a value no loadable file has
    Overflow = 8,          // a length does not fit what can be held
    DeviceError = 9,       // the device underneath failed (read or write)
    NotEnoughMemory = 10,  // the records the file holds would not fit the memory available
};

// Every failure of loading or storing. what() is a complete sentence for
// the user, naming the fault and, where known, the byte offset.
class ArchiveError : public std::runtime_error {
public:
    // `claimedLength`: for a text that the file ends inside, the characters
    // its length prefix claims, which may be far more than any file holds.
    ArchiveError(ArchiveCause cause, const std::string& detail, std::optional<uint64_t> offset,
                 std::optional<uint64_t> claimedLength = std::nullopt);

    // A load refused before its records are read: they would need `needed`
    // bytes of memory, and `available` are there.
    static ArchiveError NotEnoughMemory(uint64_t needed, uint64_t available, uint64_t offset);

    ArchiveCause cause() const { return cause_; }
    const std::string& detail() const { return detail_; }
    std::optional<uint64_t> offset() const { return offset_; }
    std::optional<uint64_t> claimedLength() const { return claimedLength_; }

private:
    ArchiveError(ArchiveCause cause, const std::string& sentence, const std::string& detail,
                 std::optional<uint64_t> offset);

    ArchiveCause cause_;
    std::string detail_;
    std::optional<uint64_t> offset_;
    std::optional<uint64_t> claimedLength_;
};
