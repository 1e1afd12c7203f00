#include "data/ArchiveError.h"

namespace {

std::string AtByte(std::optional<uint64_t> offset)
{
    return offset ? " at byte " + std::to_string(*offset) : std::string();
}

// One sentence per cause, so the user can tell a cut-off file from a damaged
// one and both from a failing disk.
std::string Sentence(ArchiveCause cause, const std::string& detail, std::optional<uint64_t> offset,
                     std::optional<uint64_t> claimedLength)
{
    switch (cause) {
        case ArchiveCause::EndOfFile:
            // A length prefix that claims more than the file holds reads
            // like a file cut short; the claim tells the two apart.
            if (claimedLength)
                return "The file ends inside " + detail + " that claims " + std::to_string(*claimedLength) +
                       (*claimedLength == 1 ? " character," : " characters,") + AtByte(offset) + ".";
            return "The file ends inside " + detail + AtByte(offset) + ".";
        case ArchiveCause::BadFormat:
            return "The file is not a valid inventory: " + detail + AtByte(offset) + ".";
        case ArchiveCause::Overflow:
            return "Too large to be held: " + detail + AtByte(offset) + ".";
        case ArchiveCause::DeviceError:
            return "The file " + detail + AtByte(offset) + ".";
        case ArchiveCause::NotEnoughMemory:
            break;
    }
    return detail + AtByte(offset) + ".";
}

constexpr uint64_t kMegabyte = uint64_t{1} << 20;
constexpr uint64_t kGigabyte = uint64_t{1} << 30;

// "21 GB" or "512 MB", rounded up or down to whole units.
std::string Amount(uint64_t bytes, bool roundUp)
{
    const uint64_t unit = bytes >= kGigabyte ? kGigabyte : kMegabyte;
    const uint64_t count = roundUp ? (bytes + unit - 1) / unit : bytes / unit;
    return std::to_string(count) + (unit == kGigabyte ? " GB" : " MB");
}

}  // namespace

ArchiveError::ArchiveError(ArchiveCause cause, const std::string& detail, std::optional<uint64_t> offset,
                           std::optional<uint64_t> claimedLength)
    : ArchiveError(cause, Sentence(cause, detail, offset, claimedLength), detail, offset)
{
    claimedLength_ = claimedLength;
}

ArchiveError::ArchiveError(ArchiveCause cause, const std::string& sentence, const std::string& detail,
                           std::optional<uint64_t> offset)
    : std::runtime_error(sentence), cause_(cause), detail_(detail), offset_(offset)
{
}

ArchiveError ArchiveError::NotEnoughMemory(uint64_t needed, uint64_t available, uint64_t offset)
{
    // The need rounded up and what is there rounded down, so the two never
    // read as the same amount.
    const std::string need = Amount(needed, true);
    const std::string have = Amount(available, false);
    const char* verb = have.rfind("1 ", 0) == 0 ? " is" : " are";
    return ArchiveError(ArchiveCause::NotEnoughMemory,
                        "This file would need about " + need + " of memory; " + have + verb + " available.",
                        need + " needed, " + have + " available", offset);
}
