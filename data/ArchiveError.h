#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

enum class ArchiveCause {
    EndOfFile,    // the file ends inside a field
    BadFormat,    // a field holds a value no loadable file has (a broken limit)
    Overflow,     // a length does not fit what can be held
    DeviceError,  // the device underneath failed (read or write)
};

// Every failure of loading or storing. what() is a complete sentence for
// the user, naming the fault and, where known, the byte offset.
class ArchiveError : public std::runtime_error {
public:
    ArchiveError(ArchiveCause cause, const std::string& detail, std::optional<uint64_t> offset);

    ArchiveCause cause() const { return cause_; }
    const std::string& detail() const { return detail_; }
    std::optional<uint64_t> offset() const { return offset_; }

private:
    ArchiveCause cause_;
    std::string detail_;
    std::optional<uint64_t> offset_;
};
