#include "ArchiveError.h"

namespace {

std::string AtByte(std::optional<uint64_t> offset)
{
    return offset ? " at byte " + std::to_string(*offset) : std::string();
}

// One sentence per cause, so the user can tell a cut-off file from a damaged
// one and both from a failing disk.
std::string Sentence(ArchiveCause cause, const std::string& detail, std::optional<uint64_t> offset)
{
    switch (cause) {
        case ArchiveCause::EndOfFile:
            return "The file ends inside " + detail + AtByte(offset) + ".";
        case ArchiveCause::BadFormat:
            return "The file is not a valid inventory: " + detail + AtByte(offset) + ".";
        case ArchiveCause::Overflow:
            return "Too large to be held: " + detail + AtByte(offset) + ".";
        case ArchiveCause::DeviceError:
            return "The file " + detail + AtByte(offset) + ".";
    }
    return detail + AtByte(offset) + ".";
}

}  // namespace

ArchiveError::ArchiveError(ArchiveCause cause, const std::string& detail, std::optional<uint64_t> offset)
    : std::runtime_error(Sentence(cause, detail, offset)), cause_(cause), detail_(detail), offset_(offset)
{
}
